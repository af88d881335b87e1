#pragma once
#include "domain/charts/chartcontext.h"

// The calibration curve on screen: the context's points joined by straight lines, each with its
// marker, over a dotted grid with arrowed axes, the axis captions and both scales, copied to the
// target at plotRect's corner. The background (fill, grid, axes) is composed the first time the
// context draws this chart and only copied afterwards, with the margins and divisions in force
// then. A calibration-kind context without points shows no scales.
void DrawCalibrationCurve(ChartContext& chart, Canvas& target);
