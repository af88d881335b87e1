#pragma once
#include "domain/charts/calendar.h"
#include "domain/charts/canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// What a chart context draws; set by whoever creates the context, before ConfigureScreenStyle.
enum ChartKind : int { ReactionKind = 0, CalibrationKind = 1, QcKind = 2 };

struct ChartPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct QcChartPoint {
    std::int32_t date = 0; // POSIX time in seconds, shown in local calendar time
    float value = 0.0f;
};

// How MapQcPoint places a point along the x axis.
enum QcPlacement : int { PlaceByDate = 0, PlaceByIndex = 1 };

struct QcValueRange {
    float smallest = 0.0f;
    float largest = 0.0f;
};

// Everything one chart needs: its style, where it is shown, its ranges, divisions, captions and
// points, the QC statistics it shows, and two off-screen surfaces in which it is composed. The
// data members are the chart's state, read and set directly by the screens that fill the chart.
//
// Plot geometry, in the coordinates of a surface the size of plotRect: the plot area lies inside
// the margins, plot width = plotRect width - leftMargin - rightMargin, plot height = plotRect
// height - topMargin - bottomMargin, and the axes cross at originX = leftMargin, originY =
// plotRect height - bottomMargin (set at every drawing).
class ChartContext {
public:
    static constexpr int MaxPoints = 300;
    static constexpr int MaxQcPoints = 60;

    ChartContext();
    ~ChartContext();
    ChartContext(const ChartContext&) = delete;
    ChartContext& operator=(const ChartContext&) = delete;

    Colour backgroundColour = Black;
    Colour gridColour = Black;
    Colour axisColour = Black;
    Colour textColour = Black;
    Pen axisPen = Pen::none();
    Pen curvePen = Pen::none();
    Brush backgroundBrush = Brush::hollow();
    Brush markerBrush = Brush::hollow();
    int drawMarkers = 1;
    int xStep = 1; // seconds per grid division of the reaction curve
    std::array<ChartPoint, MaxPoints> points{};
    std::array<QcChartPoint, MaxQcPoints> qcPoints{};
    int pointCount = 0; // points held, in points or qcPoints depending on the kind
    Rect plotRect{};
    int leftMargin = 60;
    int rightMargin = 50;
    int topMargin = 40;
    int bottomMargin = 18;
    int originX = 0;
    int originY = 0;
    float xMin = 0.0f;
    float xMax = 5.0f;
    float yCentre = 0.5f;
    float yHalfRange = 0.5f;
    std::string xCaption = "(s)";
    std::string yCaption = "(ABS)";
    int xDivisions = 5;
    int yDivisions = 5;
    ChartKind kind = ReactionKind;
    std::int64_t startDate = 0; // first day of the QC chart, POSIX seconds
    std::int64_t endDate = 0;   // last day of the QC chart, POSIX seconds
    float sd = 0.0f;
    float mean = 0.0f;
    std::string caption;

    // The screen style: black background, dark green grid, green axes and texts, a cyan curve and
    // magenta markers; and the kind's default captions (reaction "s"/"Abs", calibration "C"/"Abs",
    // QC no x caption and "C"; other kinds keep theirs).
    void ConfigureScreenStyle();
    void SetPlotRect(const Rect& rect) { plotRect = rect; }
    void ClearPoints() { pointCount = 0; }
    // Appends a point; ignored once MaxPoints are held.
    void AddPoint(float x, float y);
    // Appends a QC point; ignored once MaxQcPoints are held.
    void AddQcPoint(std::int32_t date, float value);

    // The box of a text on the surface: (characters + 2) average character widths wide, one
    // character cell high, with its top-left corner at (0, 0). A UTF-8 text's characters are
    // counted, not its bytes.
    static Rect MeasureText(const std::string& text, const Canvas& target);
    // Sets every pixel of the segment (x1, y1) - (x2, y2) that falls three on, two off, walking
    // first the horizontal then the vertical extent; the end point is never set.
    static void DrawDottedLine(int x1, int y1, int x2, int y2, Canvas& target, Colour colour);
    // The pixel of a value pair, clamped into the ranges; a range narrower than 0.001 puts every
    // point on the origin's x or at mid-height.
    Point MapPoint(float x, float y, int plotWidth, int plotHeight) const;
    // The pixel of a dated QC value: y as MapPoint; x either by the index (a range up to 0.0001
    // puts it on the origin) or by the whole calendar days between the date and startDate, in
    // either direction (a range below 0.001 puts it on the origin).
    Point MapQcPoint(int plotWidth, int plotHeight, std::int64_t date, float value, QcPlacement placement,
                     int index) const;
    // Smallest and largest QC value held; 999999 and -999999 when none is held.
    QcValueRange GetQcValueRange() const;

    // Composes the reaction curve (absorbance against seconds; reactioncurve.cpp) and copies it
    // to the target at
    // plotRect's top-left corner. The background (fill, grid, axes) is composed anew when redraw
    // is non-zero, or when it has never been composed; otherwise the one composed last is reused,
    // with the divisions it was composed with. A chart whose every input is the same as at the
    // last composition (the screen opened again on the empty chart) is not composed again: the
    // last composition is copied, pixel for pixel what composing would give.
    void DrawReactionCurve(Canvas& target, int redraw);

    // The points held, for whoever reports them.
    std::span<const ChartPoint> heldPoints() const;
    std::span<const QcChartPoint> heldQcPoints() const;
    // The texts (and pen lines) of the last composition, in drawing order, in surface coordinates.
    const DrawLog& lastDrawing() const { return m_lastDrawing; }

    // Pieces shared by the chart kinds.
    int PlotWidth() const { return plotRect.width() - leftMargin - rightMargin; }
    int PlotHeight() const { return plotRect.height() - topMargin - bottomMargin; }
    // originX and originY from the margins and plotRect's height.
    void PlaceOrigin();
    // The composition surface, created compatible with the target, plotRect's size, at first use.
    // Whoever takes it may draw on it: the reaction curve is composed anew after that.
    Canvas& DrawSurface(const Canvas& target);
    // The background surface, created like the composition surface; created reports whether it
    // was made by this call. Taking it makes the reaction curve compose its background anew.
    Canvas& GridSurface(const Canvas& target, bool* created = nullptr);
    // Starts a composition in drawSurface: forgets the last one's texts and records the new
    // ones; text colour textColour on a transparent background.
    void BeginComposition(Canvas& surface);
    // Copies the composition surface to the target at plotRect's top-left corner and stops
    // recording.
    void PresentComposition(Canvas& target);
    // Stops recording without showing anything.
    void EndComposition();
    // Dotted lines in gridColour across the plot at each of the yDivisions levels above the x axis.
    void DrawHorizontalGrid(Canvas& surface, int plotWidth, int plotHeight) const;
    // Both axes with axisPen, each ending in a closed arrowhead.
    void DrawArrowedAxes(Canvas& surface, int plotWidth, int plotHeight) const;
    // xCaption below the tip of the x arrow, yCaption left of the y arrow.
    void DrawAxisCaptions(Canvas& surface, int plotWidth, int plotHeight) const;
    // A 4 x 4 pixel square around the point, outlined with the surface's pen and filled with
    // markerBrush.
    void DrawMarker(Canvas& surface, Point at) const;

private:
    // What the reaction curve's background is composed from, and the divisions it sets.
    struct ReactionGridInputs {
        Brush backgroundBrush;
        Colour gridColour = Black;
        Pen axisPen;
        std::uint32_t xMinBits = 0;
        std::uint32_t xMaxBits = 0;
        int width = 0;
        int height = 0;
        int originX = 0;
        int originY = 0;
        friend bool operator==(const ReactionGridInputs&, const ReactionGridInputs&) = default;
    };
    // What the reaction curve's composition is drawn from, besides its points.
    struct ReactionInputs {
        std::uint64_t gridSerial = 0;
        std::string xCaption;
        std::string yCaption;
        Colour textColour = Black;
        Pen curvePen;
        Brush markerBrush;
        std::uint32_t xMinBits = 0;
        std::uint32_t xMaxBits = 0;
        std::uint32_t yCentreBits = 0;
        std::uint32_t yHalfRangeBits = 0;
        int xStep = 0;
        int xDivisions = 0;
        int yDivisions = 0;
        int width = 0;
        int height = 0;
        int originX = 0;
        int originY = 0;
        friend bool operator==(const ReactionInputs&, const ReactionInputs&) = default;
    };
    ReactionGridInputs reactionGridInputs() const;
    ReactionInputs reactionInputs() const;
    bool samePointsAsComposed() const;
    Canvas& drawSurfaceFor(const Canvas& target);
    Canvas& gridSurfaceFor(const Canvas& target, bool* created);
    void ComposeReactionBackground(Canvas& grid, int plotWidth, int plotHeight);
    int ReactionTickX(int i, int plotWidth) const;

    std::unique_ptr<Canvas> m_gridSurface;
    std::unique_ptr<Canvas> m_drawSurface;
    DrawLog m_lastDrawing;

    // The background last composed (valid until someone else takes the grid surface), with the
    // divisions it set; the serial counts the backgrounds composed.
    bool m_gridComposed = false;
    ReactionGridInputs m_gridInputs;
    int m_gridXStep = 1;
    int m_gridXDivisions = 0;
    int m_gridYDivisions = 0;
    std::uint64_t m_gridSerial = 0;
    // The composition the draw surface holds (valid until someone else takes it).
    bool m_composed = false;
    ReactionInputs m_composedInputs;
    std::array<ChartPoint, MaxPoints> m_composedPoints{};
    int m_composedPointCount = 0;
};
