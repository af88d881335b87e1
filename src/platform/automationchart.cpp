// The chart request: what the chart on the top screen holds and drew last.
#include "domain/charts/chartcontext.h"
#include "platform/automation.h"
#include "platform/automationstate.h"
#include "platform/dialog.h"

#include <QDateTime>
#include <QJsonArray>

// Mixes two moments: the points and axis settings are what the chart holds now, while the texts
// and their rectangles come from its last drawing. Until the chart is drawn again the two can
// differ.
QJsonObject describeChart(const ChartContext& chart) {
    QJsonArray points;
    // A QC point is a pair of date text and value, any other point a pair of numbers. The date is
    // written in local time without a zone, so the same point reads differently on machines in
    // different time zones.
    if (chart.kind == QcKind) {
        for (const QcChartPoint& p : chart.heldQcPoints())
            points.append(QJsonArray{
                QDateTime::fromSecsSinceEpoch(p.date).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                static_cast<double>(p.value)});
    } else {
        for (const ChartPoint& p : chart.heldPoints())
            points.append(QJsonArray{static_cast<double>(p.x), static_cast<double>(p.y)});
    }
    QJsonArray texts;
    for (const DrawnText& t : chart.lastDrawing().texts)
        texts.append(QJsonObject{{"text", QString::fromStdString(t.text)},
                                 {"rect", QJsonArray{t.rect.left, t.rect.top, t.rect.right, t.rect.bottom}}});
    return QJsonObject{{"kind", static_cast<int>(chart.kind)},
                       {"points", points},
                       {"xMin", static_cast<double>(chart.xMin)},
                       {"xMax", static_cast<double>(chart.xMax)},
                       {"yCentre", static_cast<double>(chart.yCentre)},
                       {"yHalfRange", static_cast<double>(chart.yHalfRange)},
                       {"xDivisions", chart.xDivisions},
                       {"yDivisions", chart.yDivisions},
                       {"texts", texts}};
}

void addChartRequest(AutomationEngine& engine) {
    engine.addRequest("chart", [](AutomationRequest& r) {
        const Dialog& dialog = r.topDialog();
        // Only a missing "id" falls back to 1136; one that is present but not a whole number is
        // refused.
        const int id = r.has("id") ? r.wholeNumber("id") : 1136;
        const ChartContext* chart = dialog.chartAt(id);
        if (!chart)
            refuse(QStringLiteral("the top window shows no chart at %1").arg(id));
        r.answer(describeChart(*chart));
    });
}
