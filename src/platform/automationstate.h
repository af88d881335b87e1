#pragma once
#include "platform/uicontext.h"

#include <QJsonObject>

class ChartContext;

// What the state request answers: the program's time and every open window, bottom first.
QJsonObject describeState(UiContext& ui);

// What the chart request answers for a chart context.
QJsonObject describeChart(const ChartContext& chart);
