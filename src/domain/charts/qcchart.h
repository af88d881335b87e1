#pragma once
#include "domain/charts/chartcontext.h"

// The QC chart on screen: the context's QC points against their dates (or their order, when all
// lie on one day), on a y axis centred on the mean and scaled in standard deviations, with the
// "AVG" and "<n>SD" labels beside the grid lines and the statistics row ("AVG:", "SD:", "CV:" and
// the caption) above the plot.
//
// With redraw 0 and at least one point held, the chart composed last is shown again as it was.
// Otherwise the chart is composed anew in the context's composition surface (which sets the
// margins to 70, 70, 40, 30, empties both axis captions and sets the axis ranges, divisions and,
// in week mode, endDate) and copied to the target at plotRect's corner. Fewer than two points give
// the bare background. A span of more than 35 days (or one that leaves no division) draws nothing
// onto the target: it keeps what it showed.
void DrawQcChart(ChartContext& chart, Canvas& target, int redraw);
