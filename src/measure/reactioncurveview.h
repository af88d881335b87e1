#pragma once
#include <QRect>

class ChartContext;
class QPainter;
class QWidget;

// The reaction curve of the reading in progress, shown in a rectangle of the test screen and
// drawn through the program's reaction chart.
class ReactionCurveView {
public:
    explicit ReactionCurveView(ChartContext& chart);

    // area: in client coordinates; clientOffset: where the client area lies in window.
    void Attach(QWidget* window, const QRect& area, QPoint clientOffset = {});
    void Reset(int seconds);
    void AddReading(float seconds);
    void Refresh();
    void Paint(QPainter& painter);

    const ChartContext& chart() const { return m_chart; }
    int readingCount() const { return m_readingCount; }

private:
    ChartContext& m_chart;
    QWidget* m_window = nullptr;
    QRect m_area;
    QPoint m_offset;
    int m_redrawGrid = 1;
    int m_readingCount = 0;
    float m_yCentre = 0.0f;
    float m_yHalfRange = 0.3f;
};
