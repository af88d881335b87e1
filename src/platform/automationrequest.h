#pragma once
#include "platform/uicontext.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

class AutomationEngine;
class Dialog;
class QWidget;
class Window;
struct ControlTemplate;

// Whether a request on a control accepts a hidden one: the buttons that stand for the
// instrument's panel keys (Style::PanelKey) take clicks while hidden and enabled; every other
// hidden control is refused.
enum class HiddenControls { Refuse, AcceptPanelKeys };

// The control a request names, checked to be there, shown (or a panel key) and enabled.
struct RequestTarget {
    Dialog& dialog;
    QWidget& widget;
    const ControlTemplate& tpl;
    int id;
};

// One request being handled, as its handler sees it. A handler first checks the request and
// refuses with refuse() (or a failed field read) while nothing has changed; then it answers
// and acts. The answer is written once the program is idle again, so an action that opens a
// modal window is answered from inside that window's run.
class AutomationRequest {
public:
    AutomationRequest(AutomationEngine& engine, UiContext& ui, const QJsonObject& fields)
        : m_engine(engine), m_ui(ui), m_fields(fields) {}

    UiContext& ui() const { return m_ui; }
    const QJsonObject& fields() const { return m_fields; }
    bool has(const char* name) const { return m_fields.contains(QLatin1String(name)); }

    // A field that must be a whole number in the 32-bit range; anything else refuses.
    int wholeNumber(const char* name) const;
    // A field that must be a string.
    QString string(const char* name) const;

    // The top window; refuses when none is open.
    Window& topWindow() const;
    // The top window as a screen; refuses when none is open or the top is a message box.
    Dialog& topDialog() const;
    // The control named by the "id" field on the top screen.
    RequestTarget control(HiddenControls hidden = HiddenControls::Refuse) const;

    // The answer: {"ok": true} with these fields added.
    void answer(QJsonObject fields = {});

private:
    AutomationEngine& m_engine;
    UiContext& m_ui;
    const QJsonObject& m_fields;
};

// Refuses the request being handled with a plain reason; nothing it would have done is done.
[[noreturn]] void refuse(const QString& reason);

// Reads a JSON value that must be a whole number in the 32-bit range; refuses with
// "<what> must be a whole number" otherwise.
int wholeNumber(const QJsonValue& value, const QString& what);

using RequestHandler = std::function<void(AutomationRequest&)>;
