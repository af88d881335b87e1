/*
 * Paints a window's blue caption strip and blue outline with the caller's painter; a null caption
 * leaves out the strip, an empty one does not.
 */
#include "platform/windowframe.h"

#include <QPainter>
#include <QWidget>

void paintWindowFrame(QPainter& p, const QWidget& window, const QString& caption, int captionRight,
                      bool framed) {
    const QColor blue(0x1f, 0x5f, 0xa8);
    if (!caption.isNull()) {
        p.fillRect(QRect(0, 0, window.width(), kCaptionHeight), blue);
        p.setPen(Qt::white);
        QFont f = window.font();
        f.setBold(true);
        f.setPixelSize(13);
        p.setFont(f);
        p.drawText(QRect(10, 0, captionRight - 10, kCaptionHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   caption);
    }
    if (framed) {
        p.setPen(blue);
        // One less each way, as drawRect's outline reaches a pixel beyond the size given.
        p.drawRect(window.rect().adjusted(0, 0, -1, -1));
    }
}
