#pragma once
#include <QString>

class QPainter;
class QWidget;

// Caption strip height of captioned windows, in pixels.
constexpr int kCaptionHeight = 26;

// Paints a window's own caption strip (title at the left) and, when framed, its thin frame.
void paintWindowFrame(QPainter& painter, const QWidget& window, const QString& caption, int captionRight,
                      bool framed);
