#include "platform/artwork.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {
QString resourcePath(const QString& name) {
    if (name.startsWith(QLatin1String(":/")))
        return name;
    return QStringLiteral(":/art/%1.svg").arg(name);
}
} // namespace

QSize artwork::naturalSize(const QString& name) {
    QSvgRenderer renderer(resourcePath(name));
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}

QPixmap artwork::pixmap(const QString& name, QSize size) {
    static QHash<QString, QPixmap> cache;
    const QString path = resourcePath(name);
    const QString key = QStringLiteral("%1@%2x%3").arg(path).arg(size.width()).arg(size.height());
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QSvgRenderer renderer(path);
    QPixmap result;
    if (renderer.isValid()) {
        const QSize target = size.isValid() && !size.isEmpty() ? size : renderer.defaultSize();
        QImage image(target, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        result = QPixmap::fromImage(image);
    }
    cache.insert(key, result);
    return result;
}
