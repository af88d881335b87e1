#include "app/appstyle.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>
#include <algorithm>
#include <cstdlib>
#include <memory>

void applyAppStyle(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    app.setFont(font);
    QPalette pal = app.palette();
    pal.setColor(QPalette::Window, QColor(0xe9, 0xee, 0xf3));
    pal.setColor(QPalette::Button, QColor(0xdd, 0xe4, 0xec));
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Highlight, QColor(0x1f, 0x5f, 0xa8));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Light, Qt::white);
    pal.setColor(QPalette::Dark, QColor(0x8a, 0x96, 0xa3));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9a, 0xa3, 0xad));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9a, 0xa3, 0xad));
    // Display-only fields stay legible.
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x4a, 0x55, 0x60));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0xf2, 0xf4, 0xf7));
    app.setPalette(pal);
    app.setStyleSheet(QStringLiteral(
        "QPushButton { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #fbfcfe, stop:1 #d5dde7);"
        " border: 1px solid #7d8fa3; border-radius: 5px; padding: 2px 4px; color: #16324f; font-weight: bold;"
        " font-size: 12px; }"
        "QPushButton:pressed { background: #c3cfdc; }"
        "QPushButton:disabled { color: #9aa3ad; border-color: #b7c0ca; background: #e7ebf0; }"
        "QPushButton:focus { border: 2px solid #1f5fa8; }"
        "QGroupBox { border: 1px solid #9fb0c2; border-radius: 4px; margin-top: 8px; font-weight: bold;"
        " color: #1f5fa8; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"));
}

void prepareKioskScaling(int& argc, char** argv) {
    double factor = 1.0;
    {
        auto probe = std::make_unique<QGuiApplication>(argc, argv);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize size = screen->size();
            factor = std::min(size.width() / 800.0, size.height() / 480.0);
        }
    }
    if (factor > 0.1)
        setenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'f', 3).constData(), 1);
}
