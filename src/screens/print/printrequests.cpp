/*
 * Answers two automation requests. One reports the page shown by the top dialog, with its size and
 * logged texts and lines, and saves it as a PNG when a path is given; the other switches the mode
 * of the printer service. Both count on refuse not returning, since the code after each check uses
 * the value just checked.
 */
#include "screens/print/printrequests.h"

#include "domain/charts/canvas.h"
#include "platform/automation.h"
#include "platform/dialog.h"
#include "platform/recordedpage.h"
#include "platform/printer.h"

#include <QJsonArray>

namespace {

void page(AutomationRequest& r) {
    const Dialog& dialog = r.topDialog();
    const Canvas* shown = dialog.shownPage();
    if (!shown) {
        refuse(QStringLiteral("the top window is not the print preview"));
    }
    if (r.has("path")) {
        const QString path = r.string("path");
        if (!pageImage(*shown).save(path, "PNG")) {
            refuse(QStringLiteral("cannot write %1").arg(path));
        }
    }
    QJsonArray texts;
    QJsonArray lines;
    // A canvas that keeps no drawing log is still answered with its size; texts and lines are then
    // empty arrays.
    if (const DrawLog* log = shown->drawLog()) {
        for (const DrawnText& t : log->texts) {
            texts.append(
                QJsonObject{{"text", QString::fromStdString(t.text)},
                            {"rect", QJsonArray{t.rect.left, t.rect.top, t.rect.right, t.rect.bottom}}});
        }
        for (const DrawnLine& l : log->lines) {
            lines.append(QJsonArray{l.x1, l.y1, l.x2, l.y2});
        }
    }
    r.answer({{"width", shown->width()}, {"height", shown->height()}, {"texts", texts}, {"lines", lines}});
}

void printer(AutomationRequest& r) {
    const QString mode = r.string("mode");
    if (mode == QLatin1String("system")) {
        r.answer();
        r.ui().printer.setMode(PrinterService::Mode::System);
    } else if (mode == QLatin1String("none")) {
        r.answer();
        r.ui().printer.setMode(PrinterService::Mode::None);
    } else if (mode == QLatin1String("pdf")) {
        const QString path = r.string("path");
        // The path is checked before the answer and the switch, so a refused request leaves the
        // printer mode as it was.
        if (path.isEmpty()) {
            refuse(QStringLiteral("a pdf printer needs a path"));
        }
        r.answer();
        r.ui().printer.setMode(PrinterService::Mode::Pdf, path.toStdString());
    } else {
        refuse(QStringLiteral("unknown printer mode \"%1\"").arg(mode));
    }
}

} // namespace

void addPrintRequests(AutomationEngine& engine) {
    engine.addRequest("page", page);
    engine.addRequest("printer", printer);
}
