#include "charts/chartcontext.h"
#include "platform/automation.h"

#include <QJsonArray>

QJsonObject describeChart(const ChartContext&) { return QJsonObject{}; }
