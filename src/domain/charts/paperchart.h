#pragma once
#include "domain/charts/chartcontext.h"

#include <string>

// The charts of the page reports, drawn straight onto a printer page (or its preview) in the
// surface's current pen and font. xScale and yScale are the page's device pixels per
// millimetre; the context's plotRect gives the chart's place on the page in device pixels.

// The QC chart of the context's QC points: plain axes, a grey dotted grid, date (or index)
// labels below, value and SD labels beside, the curve with its markers and the statistics row
// above. Nothing is drawn with fewer than two points or a span of more than 35 days.
void PrintQcChart(ChartContext& chart, Canvas& page, float xScale, float yScale);

// The calibration curve of the context's points: a dotted grid in gridColour, arrowed axes in the
// current pen, black captions and scales, and the curve with its markers.
void PrintCalibrationCurve(ChartContext& chart, Canvas& page, float xScale, float yScale);

// How the QC chart lays out its x axis, from the dates of its first and last points.
enum class QcAxisMode { Day, Index, Week, Nothing };
// Sets xMin, xMax and xDivisions (and, in week mode, stretches endDate to whole weeks).
QcAxisMode planQcAxis(ChartContext& chart);
// Sets yCentre, yHalfRange and yDivisions: the mean plus and minus 4, 5 or 6 SDs.
void planQcScale(ChartContext& chart);

// The label of x division i: the date ("%02d-%02d-%04d") of the day or week it starts, or
// the point's number in index mode.
std::string qcAxisLabel(const ChartContext& chart, QcAxisMode mode, int i);
// A scale value in as many decimals as the spread of the values leaves room for.
std::string qcScaleLabel(double value, float spread);
// The label beside grid line j of divisions: "AVG" at the middle, "%dSD" elsewhere.
std::string qcSdLabel(int j, int divisions);
