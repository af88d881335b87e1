#pragma once
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's bitmaps and icons (SVG artwork in the resources), rendered once per size.
namespace artwork {
// name: ":/art/bmp139.svg" or just "bmp139"; size: pixels, or empty for the artwork's own.
QPixmap pixmap(const QString& name, QSize size = QSize());
} // namespace artwork
