#include "platform/artwork.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <cstring>

namespace {
QString resourcePath(const QString& name) {
    if (name.startsWith(QLatin1String(":/")))
        return name;
    return QStringLiteral(":/art/%1.svg").arg(name);
}

QString sizeKey(const QString& path, QSize size) {
    return QStringLiteral("%1@%2x%3").arg(path).arg(size.width()).arg(size.height());
}

// The artwork drawn at build time, at the sizes the screens show it.
class BakedArtwork {
public:
    BakedArtwork() {
        QResource resource(QStringLiteral(":/baked/artwork.bin"));
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
            return;
        m_data = resource.data();
        m_size = resource.size();
        if (m_size < 8 || std::memcmp(m_data, "QART", 4) != 0)
            return;
        qint64 at = 4;
        const quint32 count = read32(at);
        for (quint32 i = 0; i < count && at < m_size; ++i) {
            const quint32 nameLength = read32(at);
            if (at + nameLength > m_size)
                return;
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(m_data) + at, nameLength);
            at += (nameLength + 3) / 4 * 4;
            const int w = static_cast<int>(read32(at));
            const int h = static_cast<int>(read32(at));
            const quint32 flags = read32(at);
            const quint32 offset = read32(at);
            if (offset + static_cast<qint64>(w) * h * 4 > m_size)
                continue;
            const bool opaque = flags & 2u;
            m_entries.insert(sizeKey(name, QSize(w, h)), {offset, w, h, opaque});
            if (flags & 1u)
                m_entries.insert(sizeKey(name, QSize()), {offset, w, h, opaque}); // the artwork's own size
        }
    }
    QImage find(const QString& path, QSize size) const {
        auto it = m_entries.constFind(sizeKey(path, size));
        if (it == m_entries.constEnd())
            return {};
        const uchar* bits = m_data + it->offset;
        // An opaque picture's premultiplied pixels are its RGB32 pixels: shown as they are,
        // without a copy or a search for transparent pixels.
        QImage image(bits, it->w, it->h, it->w * 4,
                     it->opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        // Pixels the resource compiler left unaligned are copied before use.
        return reinterpret_cast<quintptr>(bits) % 4 == 0 ? image : image.copy();
    }

private:
    quint32 read32(qint64& at) const {
        quint32 v = 0;
        if (at + 4 <= m_size)
            for (int i = 3; i >= 0; --i)
                v = (v << 8) | m_data[at + i];
        at += 4;
        return v;
    }
    struct Entry {
        quint32 offset;
        int w, h;
        bool opaque;
    };
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    QHash<QString, Entry> m_entries;
};

QImage renderSvg(const QString& path, QSize size, qreal ratio) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const QSize target = size.isValid() && !size.isEmpty() ? size : renderer.defaultSize();
    QImage image(target * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}
} // namespace

QPixmap artwork::pixmap(const QString& name, QSize size) {
    static QHash<QString, QPixmap> cache;
    static const BakedArtwork baked;
    const QString path = resourcePath(name);
    const QString key = sizeKey(path, size);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // A scaled display (kiosk mode) draws the artwork afresh at its own resolution.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QImage image = ratio == 1.0 ? baked.find(path, size) : QImage();
    // Baked pictures are in the form they are painted in and share the mapped resource.
    Qt::ImageConversionFlags flags = Qt::NoOpaqueDetection;
    if (image.isNull()) {
        image = renderSvg(path, size, ratio);
        flags = Qt::AutoColor;
    }
    const QPixmap result = QPixmap::fromImage(image, flags);
    cache.insert(key, result);
    return result;
}
