#include "screens/measure/reactioncurveview.h"

#include "domain/charts/chartcontext.h"
#include "platform/imagecanvas.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

ReactionCurveView::ReactionCurveView(ChartContext& chart) : m_chart(chart) {
    Reset(5);
}

void ReactionCurveView::Attach(QWidget* window, const QRect& area, QPoint clientOffset) {
    m_window = window;
    m_area = area;
    m_offset = clientOffset;
    m_chart.SetPlotRect(
        Rect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    m_chart.kind = ReactionKind;
    m_chart.ClearPoints();
    m_redrawGrid = 1;
}

void ReactionCurveView::Reset(int seconds) {
    m_readingCount = 0;
    m_chart.xCaption = "(s)";
    m_chart.yCaption = "(Abs)";
    m_chart.xMin = 0.0f;
    m_chart.xMax = static_cast<float>(seconds);
    m_chart.yCentre = 0.0f;
    m_chart.yHalfRange = 0.3f;
    m_chart.ClearPoints();
    m_redrawGrid = 1;
    Refresh();
}

void ReactionCurveView::AddReading(float seconds, float absorbance) {
    constexpr float kDefaultHalfRange = 0.3f;
    if (m_readingCount == 0) {
        m_yCentre = 0.0f;
        m_yHalfRange = kDefaultHalfRange;
        m_lowest = 0.0f;
        m_highest = 0.0f;
        m_chart.yCentre = m_yCentre;
        m_chart.yHalfRange = m_yHalfRange;
        Refresh();
    }
    if (std::isfinite(absorbance)) {
        m_lowest = std::min(m_lowest, absorbance);
        m_highest = std::max(m_highest, absorbance);
        if (m_lowest < m_yCentre - m_yHalfRange || m_highest > m_yCentre + m_yHalfRange) {
            // The axis moves in whole steps, so that a rising curve changes it (and has its
            // background drawn again) only now and then: the centre on a multiple of 0.1 A,
            // the half range a multiple of 0.3 A with a quarter of the readings' span spare.
            constexpr float kCentreStep = 0.1f;
            m_yCentre = std::round((m_lowest + m_highest) / 2.0f / kCentreStep) * kCentreStep;
            const float needed = std::max({kDefaultHalfRange, (m_highest - m_lowest) * 0.75f,
                                           m_highest - m_yCentre, m_yCentre - m_lowest});
            m_yHalfRange = std::ceil(needed / kDefaultHalfRange) * kDefaultHalfRange;
            m_chart.yCentre = m_yCentre;
            m_chart.yHalfRange = m_yHalfRange;
        }
    }
    m_chart.AddPoint(seconds, absorbance);
    Refresh();
    ++m_readingCount;
}

void ReactionCurveView::Refresh() {
    if (!m_window)
        return;
    // The area is redrawn whole from the chart's own surfaces: no erase needed.
    m_window->repaint(m_area.translated(m_offset));
}

void ReactionCurveView::Paint(QPainter& painter) {
    PainterCanvas target(painter);
    m_chart.DrawReactionCurve(target, m_redrawGrid);
    m_redrawGrid = 0;
}
