#pragma once
// Conversions between the drawing surfaces' own types and Qt's, shared by the surfaces over
// Qt images, pages and painters.
#include "domain/charts/canvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <algorithm>
#include <string>

namespace qtdrawing {

inline QColor toQColor(Colour c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

inline QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// The nearer of black and white.
inline Colour reducedToMono(Colour c) {
    const int r = redOf(c);
    const int g = greenOf(c);
    const int b = blueOf(c);
    const int toBlack = r * r + g * g + b * b;
    const int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toWhite < toBlack ? White : Black;
}

// Qt's alignment flags for a text format.
inline int qtAlignment(TextFormat format) {
    int flags = (format & TextHCentre) ? Qt::AlignHCenter : Qt::AlignLeft;
    if (format & TextVCentre) {
        flags |= Qt::AlignVCenter | Qt::TextSingleLine;
    } else {
        flags |= Qt::AlignTop;
    }
    if ((format & TextWordWrap) && !(format & TextVCentre)) {
        flags |= Qt::TextWordWrap;
    }
    if (format & TextNoClip) {
        flags |= Qt::TextDontClip; // else Qt clips to the rectangle itself
    }
    return flags;
}

// The rectangle a text takes from rect's top-left corner, as measured by metrics.
inline Rect textRect(const QFontMetrics& metrics, const std::string& text, const Rect& rect,
                     TextFormat format) {
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (format & TextVCentre) {
        flags |= Qt::TextSingleLine;
    } else if (format & TextWordWrap) {
        flags |= Qt::TextWordWrap;
    }
    const QRect box = metrics.boundingRect(QRect(rect.left, rect.top, std::max(0, rect.width()), 1 << 20),
                                           flags, QString::fromStdString(text));
    return Rect{rect.left, rect.top, rect.left + box.width(), rect.top + box.height()};
}

} // namespace qtdrawing
