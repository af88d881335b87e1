// Renders the program's artwork, at every size the screens show it, into one file of
// ready pixels that the program maps straight from its resources. Drawing the SVG artwork
// (and the text in it) at start-up would otherwise cost more than the rest of the start.
//
// Usage: quorin_artbake RES_DIR OUTPUT_FILE
//
// File layout (all integers little-endian 32-bit): "QART", count, then per entry the name
// length, the name (padded to 4 bytes), width, height and the offset of its pixels from the
// start of the file; then the pixels, premultiplied ARGB32 rows, each entry 16-byte aligned.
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
    std::set<std::tuple<QString, int, int>> wanted;
    for (const DialogTemplate* t : kAllTemplates)
        for (const ControlTemplate& c : t->controls)
            if (c.kind == ControlKind::Picture && c.text) {
                const int w = duToPixelsX(c.x + c.w) - duToPixelsX(c.x);
                const int h = duToPixelsY(c.y + c.h) - duToPixelsY(c.y);
                wanted.emplace(QString::fromUtf8(c.text), w, h);
            }
    for (int icon : {art::ClockIcon, art::KeyboardIcon, art::LampIcon, art::ThermometerIcon, art::ReturnIcon,
                     art::ReturnIconGrey})
        wanted.emplace(QStringLiteral(":/art/ico%1.svg").arg(icon), 32, 32);

    struct Entry {
        QByteArray name;
        int w, h;
        QByteArray data;
    };
    std::vector<Entry> entries;
    for (const auto& [name, w, h] : wanted) {
        QString path = name;
        path.replace(QLatin1String(":/"), resDir + QLatin1Char('/'));
        QSvgRenderer renderer(path);
        if (!renderer.isValid()) {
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
        entries.push_back({name.toUtf8(), w, h, data});
    }
    // Header size first, so that the offsets are known.
    int headerSize = 8;
    for (const Entry& e : entries)
        headerSize += 4 + ((e.name.size() + 3) / 4) * 4 + 12;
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
