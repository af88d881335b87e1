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
    // Adds the reading at that second. The absorbance axis shows -0.3 ... 0.3 A while every
    // reading of the measurement lies within it; otherwise it is centred on the span from 0 to
    // the readings, with room of a quarter of that span on either side (never under 0.6 A).
    void AddReading(float seconds, float absorbance);
    void Refresh();
    void Paint(QPainter& painter);

    const ChartContext& chart() const { return m_chart; }

private:
    ChartContext& m_chart;
    QWidget* m_window = nullptr;
    QRect m_area;
    QPoint m_offset;
    int m_redrawGrid = 1;
    int m_readingCount = 0;
    float m_yCentre = 0.0f;
    float m_yHalfRange = 0.3f;
    float m_lowest = 0.0f; // of the finite readings of the measurement
    float m_highest = 0.0f;
};
