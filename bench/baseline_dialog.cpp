// The bare Qt program the start-up, memory and idle figures of quorin are measured against:
// an application showing one empty 800 x 480 dialog. Like `quorin --automation` it reads
// lines from standard input on a thread of its own and handles them on the user-interface
// thread; it answers the first line once the dialog has painted and exits on the second
// (or at end of input).
#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QPaintEvent>

#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

class BaselineDialog : public QDialog {
public:
    // A line has arrived; it is handled once the dialog has painted.
    void lineArrived() {
        ++m_pending;
        handlePending();
    }
    // End of input: the dialog closes once the lines before it are answered, as they wait
    // for the first paint.
    void inputEnded() {
        m_ended = true;
        handlePending();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QDialog::paintEvent(event);
        if (m_painted)
            return;
        m_painted = true;
        // Handled after the paint, as the next event.
        QMetaObject::invokeMethod(
            this, [this] { handlePending(); }, Qt::QueuedConnection);
    }

private:
    void handlePending() {
        while (m_painted && m_pending > 0) {
            --m_pending;
            std::fputs("{\"ok\":true}\n", stdout);
            std::fflush(stdout);
            if (++m_handled == 2) {
                QApplication::quit();
                return;
            }
        }
        if (m_painted && m_ended)
            close();
    }

    bool m_painted = false;
    int m_pending = 0;
    int m_handled = 0;
    bool m_ended = false;
};

// What the reader thread posts to; cleared before the dialog goes.
struct Inbox {
    std::mutex mutex;
    BaselineDialog* dialog = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BaselineDialog dialog;
    dialog.resize(800, 480);
    dialog.show();
    auto inbox = std::make_shared<Inbox>();
    inbox->dialog = &dialog;
    // The reader may stay blocked on input when the program ends; it holds only the inbox.
    std::thread([inbox] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::lock_guard lock(inbox->mutex);
            if (!inbox->dialog)
                return;
            QMetaObject::invokeMethod(
                inbox->dialog, [d = inbox->dialog] { d->lineArrived(); }, Qt::QueuedConnection);
        }
        std::lock_guard lock(inbox->mutex);
        if (inbox->dialog)
            QMetaObject::invokeMethod(
                inbox->dialog, [d = inbox->dialog] { d->inputEnded(); }, Qt::QueuedConnection);
    }).detach();
    const int status = app.exec();
    std::lock_guard lock(inbox->mutex);
    inbox->dialog = nullptr;
    return status;
}
