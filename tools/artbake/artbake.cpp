// Renders the program's artwork, at every size the screens show it, into one file of
// ready pixels that the program maps straight from its resources. Drawing the SVG artwork
// (and the text in it) at start-up would otherwise cost more than the rest of the start.
//
// Usage: quorin_artbake RES_DIR OUTPUT_FILE
//
// Pictures are shown at their artwork's own size, icons at the size their buttons ask for.
//
// File layout (all integers little-endian 32-bit): "QART", count, then per entry the name
// length, the name (padded to 4 bytes), width, height, flags (1: the artwork's own size; 2:
// every pixel opaque) and
// the offset of its pixels from the start of the file; then the pixels, premultiplied ARGB32
// rows, each entry 16-byte aligned.
#include "dialogs/alltemplates.h"
#include "ids/common.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <set>
#include <tuple>

namespace {
void put32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorin_artbake RES_DIR OUTPUT_FILE\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString resDir = QString::fromLocal8Bit(argv[1]);
    auto fileOf = [&resDir](QString name) {
        return name.replace(QLatin1String(":/"), resDir + QLatin1Char('/'));
    };
    std::set<std::tuple<QString, int, int, bool>> wanted; // name, size, own size
    for (const DialogTemplate* t : kAllTemplates)
        for (const ControlTemplate& c : t->controls)
            if (c.kind == ControlKind::Picture && c.text) {
                const QSize own = QSvgRenderer(fileOf(QString::fromUtf8(c.text))).defaultSize();
                wanted.emplace(QString::fromUtf8(c.text), own.width(), own.height(), true);
            }
    for (int icon : {art::ClockIcon, art::KeyboardIcon, art::LampIcon, art::ThermometerIcon, art::ReturnIcon,
                     art::ReturnIconGrey})
        wanted.emplace(QStringLiteral(":/art/ico%1.svg").arg(icon), 32, 32, false);

    struct Entry {
        QByteArray name;
        int w, h;
        bool own;
        bool opaque;
        QByteArray data;
    };
    std::vector<Entry> entries;
    for (const auto& [name, w, h, own] : wanted) {
        const QString path = fileOf(name);
        QSvgRenderer renderer(path);
        if (!renderer.isValid() || w <= 0 || h <= 0) {
            std::fprintf(stderr, "quorin_artbake: cannot read %s\n", qPrintable(path));
            return 1;
        }
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        QByteArray data(reinterpret_cast<const char*>(image.constBits()),
                        static_cast<int>(image.sizeInBytes()));
        bool opaque = true;
        for (int y = 0; y < h && opaque; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w && opaque; ++x)
                opaque = qAlpha(row[x]) == 255;
        }
        entries.push_back({name.toUtf8(), w, h, own, opaque, data});
    }
    // Header size first, so that the offsets are known.
    int headerSize = 8;
    for (const Entry& e : entries)
        headerSize += 4 + ((e.name.size() + 3) / 4) * 4 + 16;
    int offset = (headerSize + 15) / 16 * 16;
    QByteArray out("QART");
    put32(out, static_cast<quint32>(entries.size()));
    for (const Entry& e : entries) {
        put32(out, static_cast<quint32>(e.name.size()));
        QByteArray padded = e.name;
        padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
        out.append(padded);
        put32(out, static_cast<quint32>(e.w));
        put32(out, static_cast<quint32>(e.h));
        put32(out, (e.own ? 1u : 0u) | (e.opaque ? 2u : 0u));
        put32(out, static_cast<quint32>(offset));
        offset += (e.data.size() + 15) / 16 * 16;
    }
    out.append(QByteArray((16 - out.size() % 16) % 16, '\0'));
    for (const Entry& e : entries) {
        out.append(e.data);
        out.append(QByteArray((16 - e.data.size() % 16) % 16, '\0'));
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "quorin_artbake: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
