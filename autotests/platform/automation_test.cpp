// The automation requests on a dialog of this test's own, with one control of every kind.
#include "platform/controls.h"
#include "support/probe.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QJsonArray>
#include <QProgressBar>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// The requests in the tests carry these ids as plain numbers inside JSON text, such as "id":14 for
// ListCombo, so a changed value must be changed there too. RadioA and RadioB leave the number
// after them free for the second button of their group.
enum ProbeId {
    Digits = 10,   // digits only, at most 4
    Plain = 11,    // runs a focus-lost handler
    ReadOnly = 12, // read-only
    EditCombo = 13,
    ListCombo = 14,
    Multi = 15,  // list with check boxes, multiple selection, a hidden column
    Single = 16, // list with single selection
    Tabs = 17,
    Bar = 18,
    Check = 19,
    RadioA = 20, // group of two
    RadioB = 22,
    Picker = 25,
    Scroll = 26,
    HideNext = 30,     // hides Hideable
    Hideable = 31,     // shown by the template
    PanelKey = 32,     // push button the template hides: a key of the instrument's panel
    HiddenCheck = 33,  // check box the template hides
    Off = 34,          // disabled by the template
    HiddenButton = 35, // push button the template hides, no panel key
    Label = 38,
};

// Each row holds id, kind, text, x, y, width and height in dialog units, then style and a text
// limit. The limits of 4 for Digits and 3 for EditCombo decide how much of a typed text stays.
// Positions and order count as well: one test works out the rectangle of Label from its row, and
// another expects the two controls with id -1 in this order.
constexpr ControlTemplate kProbeControls[] = {
    {Digits, ControlKind::Edit, "", 4, 4, 40, 12, Style::Digits, 4},
    {Plain, ControlKind::Edit, "", 48, 4, 40, 12},
    {ReadOnly, ControlKind::Edit, "fixed", 92, 4, 40, 12, Style::ReadOnly},
    {EditCombo, ControlKind::Combo, "", 136, 4, 60, 60, Style::None, 3},
    {ListCombo, ControlKind::ComboList, "", 200, 4, 60, 60},
    {Multi, ControlKind::List, "", 4, 20, 120, 60, Style::CheckBoxes | Style::FullRow},
    {Single, ControlKind::List, "", 128, 20, 120, 60, Style::SingleSel | Style::FullRow},
    {Tabs, ControlKind::Tab, "", 4, 84, 120, 30},
    {Bar, ControlKind::Progress, "", 128, 84, 120, 10},
    {Check, ControlKind::Check, "Check", 128, 98, 60, 12},
    {RadioA, ControlKind::Radio, "A0", 4, 118, 30, 12, Style::Group},
    {RadioA + 1, ControlKind::Radio, "A1", 36, 118, 30, 12},
    {RadioB, ControlKind::Radio, "B0", 68, 118, 30, 12, Style::Group},
    {RadioB + 1, ControlKind::Radio, "B1", 100, 118, 30, 12},
    {Picker, ControlKind::DateTime, "", 136, 118, 100, 12},
    {Scroll, ControlKind::HScrollBar, "", 4, 134, 120, 10},
    {HideNext, ControlKind::Button, "Hide", 4, 148, 40, 14},
    {Hideable, ControlKind::Button, "Here", 48, 148, 40, 14},
    {PanelKey, ControlKind::Button, "Key", 92, 148, 40, 14, Style::Hidden | Style::PanelKey},
    {HiddenButton, ControlKind::Button, "Unseen", 224, 148, 40, 14, Style::Hidden},
    {HiddenCheck, ControlKind::Check, "Hidden", 136, 148, 40, 14, Style::Hidden},
    {Off, ControlKind::Button, "Off", 180, 148, 40, 14, Style::Disabled},
    {Label, ControlKind::Static, "Label", 4, 166, 60, 10},
    {-1, ControlKind::Static, "First:", 68, 166, 50, 10},
    {-1, ControlKind::Static, "Second:", 122, 166, 50, 10},
    {idc::Ok, ControlKind::Button, "OK", 180, 166, 40, 14, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 224, 166, 40, 14},
};
// The state request reports 901 as "dialog", "ProbeDlg" as "class" and "Probe" as "caption".
constexpr DialogTemplate kProbeTemplate{901,           "ProbeDlg", "Probe", 270, 184, DialogFrame::Captioned,
                                        kProbeControls};

// Records what the requests set off: each handler counts its calls or stores the row or index it
// saw, so a test can tell a request that was only answered from one that reached the control.
// While a script is running, the records are read through probe::onUi; after run() they are read
// directly.
class ProbeDlg : public Dialog {
public:
    explicit ProbeDlg(UiContext& ui) : Dialog(kProbeTemplate, ui) {
        bind(Plain, Notify::KillFocus, [this] { ++plainFocusLost; });
        // The index is read at the moment of the notification, so the vector shows both how often
        // a choice was reported and whether the combo had already changed by then.
        bind(ListCombo, Notify::SelChange,
             [this] { comboChanges.push_back(combo(ListCombo)->currentIndex()); });
        // A double click below the last row is recorded as -1, which keeps it apart from a click
        // on row 0.
        bind(Multi, Notify::DoubleClicked, [this] { doubleClicks.push_back(lastDoubleClickRow()); });
        // Gives the tests a control that is hidden while the dialog is running, as opposed to
        // those the template hides from the start.
        bind(HideNext, Notify::Clicked, [this] { show(Hideable, false); });
        bind(Hideable, Notify::Clicked, [this] { ++hideableClicks; });
        bind(PanelKey, Notify::Clicked, [this] { ++panelKeyClicks; });
        bind(HiddenButton, Notify::Clicked, [this] { ++hiddenButtonClicks; });
    }
    int plainFocusLost = 0;
    int hideableClicks = 0;
    int panelKeyClicks = 0;
    int hiddenButtonClicks = 0;
    std::vector<int> comboChanges;
    std::vector<int> doubleClicks;

protected:
    // Sets the starting values that the state test expects field by field. Other tests build on
    // them too, such as the scroll position of 3 and the three rows of Multi.
    void onInitDialog() override {
        for (const char* item : {"Alpha", "beta", "Beta2"}) {
            combo(EditCombo)->addItem(item);
            combo(ListCombo)->addItem(item);
        }
        // Qt makes the first item added to an empty drop-down list the current one, so the choice
        // is taken back here to let the state report index -1.
        combo(ListCombo)->setCurrentIndex(-1);
        ListView* multi = list(Multi);
        multi->insertColumn(0, "Name", 80);
        // A width of 0 hides the column from the user, yet the state must still list its title and
        // its texts.
        multi->insertColumn(1, "Key", 0);
        for (const char* row : {"a", "b", "c"}) {
            // Inserting at rowCount() appends the row. The key is the row number plus one, so row
            // "b" at index 1 gets key "2".
            const int r = multi->insertRow(multi->rowCount(), row);
            multi->setItemText(r, 1, std::to_string(r + 1));
        }
        multi->setRowChecked(1, true);
        ListView* single = list(Single);
        single->insertColumn(0, "Only", 100);
        single->insertRow(0, "x");
        single->insertRow(1, "y");
        tab(Tabs)->insertTab(0, "One");
        tab(Tabs)->insertTab(1, "Two");
        // The minimum is 1 rather than 0, so a state that left out "min" would be noticed.
        progress(Bar)->setRange(1, 70);
        progress(Bar)->setValue(5);
        setChecked(Check, true);
        setChecked(RadioB + 1, true);
        // These bounds are repeated in the test of set_date, both as accepted edge values and in
        // the text of the refusal.
        dateTimePicker(Picker)->setDateTimeRange(QDateTime::fromString("2000-01-01T00:00:00", Qt::ISODate),
                                                 QDateTime::fromString("2035-12-31T23:59:59", Qt::ISODate));
        dateTimePicker(Picker)->setDateTime(QDateTime::fromString("2026-01-05T09:05:03", Qt::ISODate));
        scrollBar(Scroll)->setRange(0, 20);
        scrollBar(Scroll)->setPageStep(5);
        // Scrolling starts from 3. With the page step of 5 and Qt's default line step of 1, one
        // line and one page down lead to 9.
        scrollBar(Scroll)->setValue(3);
    }
};

// Looks in the last entry of "windows" and returns the first control with the id. An unknown id
// gives an empty object, whose fields read as 0, false or empty text. Of the two controls with id
// -1 it can only find the first.
QJsonObject control(const QJsonObject& state, int id) {
    const QJsonArray windows = state.value("windows").toArray();
    for (const QJsonValue v : windows.last().toObject().value("controls").toArray())
        if (v.toObject().value("id").toInt() == id)
            return v.toObject();
    return {};
}

QJsonArray ints(std::initializer_list<int> values) {
    QJsonArray a;
    for (int v : values)
        a.append(v);
    return a;
}

// Holds what one test needs. The dialog takes services.ui in its constructor, so services must
// stay declared before it; it is then also destroyed after it.
struct Fixture {
    probe::Services services;
    ProbeDlg dialog{services.ui};
    // Hands the script a client that sends requests to the dialog. Tests store the answers in
    // locals captured by reference and check them once run() has returned.
    void run(const std::function<void(AutomationClient&)>& script, const probe::DriverSetup& setup = {}) {
        probe::runDriven(services, dialog, script, setup);
    }
};

} // namespace

TEST(AutomationState, DescribesEveryControlWithTheFieldsOfItsType) {
    Fixture f;
    QJsonObject state;
    f.run([&](AutomationClient& c) { state = probe::send(c, R"({"op":"state"})"); });
    ASSERT_TRUE(state.value("ok").toBool());
    EXPECT_EQ(state.value("time").toString(), "2026-01-05T09:05:03");
    const QJsonObject window = state.value("windows").toArray().last().toObject();
    EXPECT_EQ(window.value("dialog").toInt(), 901);
    EXPECT_EQ(window.value("class").toString(), "ProbeDlg");
    EXPECT_EQ(window.value("caption").toString(), "Probe");
    // Taking the size from the template keeps this right when a control is added, and it counts
    // hidden and unnamed controls as well.
    EXPECT_EQ(window.value("controls").toArray().size(), static_cast<qsizetype>(std::size(kProbeControls)));

    const QJsonObject multi = control(state, Multi);
    EXPECT_EQ(multi.value("type").toString(), "list");
    EXPECT_EQ(multi.value("columns").toArray(), (QJsonArray{QJsonObject{{"title", "Name"}, {"width", 80}},
                                                            QJsonObject{{"title", "Key"}, {"width", 0}}}));
    EXPECT_EQ(multi.value("rows").toArray(),
              (QJsonArray{QJsonArray{"a", "1"}, QJsonArray{"b", "2"}, QJsonArray{"c", "3"}}));
    EXPECT_EQ(multi.value("selected").toArray(), QJsonArray{});
    EXPECT_EQ(multi.value("checked").toArray(), (QJsonArray{false, true, false}));
    // Asks whether the field exists, because value("checked") on a list without it would give just
    // an empty array.
    EXPECT_FALSE(control(state, Single).contains("checked")) << "only lists with check boxes report them";

    const QJsonObject tabs = control(state, Tabs);
    EXPECT_EQ(tabs.value("type").toString(), "tab");
    EXPECT_EQ(tabs.value("tabs").toArray(), (QJsonArray{"One", "Two"}));
    EXPECT_EQ(tabs.value("index").toInt(), 0);

    const QJsonObject bar = control(state, Bar);
    EXPECT_EQ(bar.value("type").toString(), "progress");
    EXPECT_EQ(bar.value("value").toInt(), 5);
    EXPECT_EQ(bar.value("min").toInt(), 1);
    EXPECT_EQ(bar.value("max").toInt(), 70);

    const QJsonObject listCombo = control(state, ListCombo);
    EXPECT_EQ(listCombo.value("type").toString(), "combo");
    EXPECT_EQ(listCombo.value("items").toArray(), (QJsonArray{"Alpha", "beta", "Beta2"}));
    EXPECT_EQ(listCombo.value("index").toInt(), -1);
    EXPECT_EQ(listCombo.value("text").toString(), "");

    EXPECT_TRUE(control(state, Check).value("checked").toBool());
    EXPECT_FALSE(control(state, RadioB).value("checked").toBool());
    EXPECT_TRUE(control(state, RadioB + 1).value("checked").toBool());
    EXPECT_EQ(control(state, RadioA).value("type").toString(), "radio");
    EXPECT_TRUE(control(state, ReadOnly).value("readonly").toBool());
    EXPECT_EQ(control(state, ReadOnly).value("text").toString(), "fixed");
    EXPECT_FALSE(control(state, Digits).value("readonly").toBool());
    EXPECT_EQ(control(state, Picker).value("value").toString(), "2026-01-05T09:05:03");
    const QJsonObject scroll = control(state, Scroll);
    EXPECT_EQ(scroll.value("type").toString(), "scrollbar");
    EXPECT_EQ(scroll.value("value").toInt(), 3);
    EXPECT_EQ(scroll.value("max").toInt(), 20);
    EXPECT_EQ(scroll.value("page").toInt(), 5);

    const QJsonObject key = control(state, PanelKey);
    EXPECT_FALSE(key.value("visible").toBool()) << "hidden controls are listed too";
    EXPECT_TRUE(key.value("enabled").toBool());
    EXPECT_FALSE(control(state, Off).value("enabled").toBool());
    EXPECT_EQ(control(state, Label).value("type").toString(), "static");
    // Width and height are differences of converted edges, 64 = 4 + 60 and 176 = 166 + 10.
    // Converting 60 or 10 directly could differ by a pixel through rounding.
    EXPECT_EQ(control(state, Label).value("rect").toArray(),
              (QJsonArray{duToPixelsX(4), duToPixelsY(166), duToPixelsX(64) - duToPixelsX(4),
                          duToPixelsY(176) - duToPixelsY(166)}));

    // The array is walked here because control() would return "First:" for both. The expected
    // order is that of the template.
    QStringList unnamed; // controls without an id of their own each read their own text
    for (const QJsonValue v : window.value("controls").toArray())
        if (v.toObject().value("id").toInt() == -1)
            unnamed.append(v.toObject().value("text").toString());
    EXPECT_EQ(unnamed, (QStringList{"First:", "Second:"}));
}

TEST(AutomationRequests, SetTextTypesOnlyWhatTheFieldTakes) {
    Fixture f;
    QJsonObject state, longTexts, readOnly, label;
    f.run([&](AutomationClient& c) {
        // The letters are refused one by one and typing goes on after them: 1, 2, 3 and 4 fill the
        // field, and the 5 finds no room, which leaves "1234".
        probe::send(c, R"({"op":"set_text","id":10,"text":"12ab345"})");
        probe::send(c, R"({"op":"set_text","id":11,"text":"free text 42"})");
        probe::send(c, R"({"op":"set_text","id":13,"text":"abcdef"})");
        readOnly = probe::send(c, R"({"op":"set_text","id":12,"text":"x"})");
        label = probe::send(c, R"({"op":"set_text","id":38,"text":"x"})");
        state = probe::send(c, R"({"op":"state"})");
        // Long texts: typing stops where the field is full (Qt's own limit for a field
        // without one), and refused characters are passed over all the way.
        const std::string letters(40000, 'y');
        // Every thousandth step adds a 7 after its letter, so the 5000 steps give five digits
        // spread over 5005 characters. The field takes the first four, "7777", which shows that
        // neither the refused letters nor the length of the text ends the typing early.
        std::string mixed;
        for (int i = 0; i < 5000; ++i)
            mixed += i % 1000 == 999 ? "a7" : "a";
        probe::send(c, R"({"op":"set_text","id":11,"text":")" + letters + R"("})");
        probe::send(c, R"({"op":"set_text","id":10,"text":")" + mixed + R"("})");
        // Kept apart from the first state, because the long texts replace the short ones in the
        // same two fields.
        longTexts = probe::send(c, R"({"op":"state"})");
    });
    EXPECT_EQ(control(state, Digits).value("text").toString(), "1234");
    EXPECT_EQ(control(state, Plain).value("text").toString(), "free text 42");
    // 32767 is the default maximum length of a Qt line edit, so the last 7233 of the 40000 letters
    // are dropped.
    EXPECT_EQ(control(longTexts, Plain).value("text").toString(), QString(32767, 'y'));
    EXPECT_EQ(control(longTexts, Digits).value("text").toString(), "7777");
    EXPECT_EQ(control(state, EditCombo).value("text").toString(), "abc");
    EXPECT_FALSE(readOnly.value("ok").toBool());
    EXPECT_EQ(control(state, ReadOnly).value("text").toString(), "fixed");
    EXPECT_FALSE(label.value("ok").toBool());
    EXPECT_EQ(control(state, Label).value("text").toString(), "Label");
}

TEST(AutomationRequests, FocusRunsTheFocusLostHandlingOfTheControlThatHadIt) {
    Fixture f;
    QJsonObject afterPlain, afterDigits;
    // Starting at -1 shows whether each count was really read, since the handler itself can only
    // give 0 or more.
    int lostAfterPlain = -1, lostAfterDigits = -1, lostAfterAgain = -1;
    f.run([&](AutomationClient& c) {
        probe::send(c, R"({"op":"focus","id":11})");
        afterPlain = probe::send(c, R"({"op":"state"})");
        // The script does not run on the dialog's thread, so the counter is fetched by a function
        // run over there. It is read between two requests because its value after the script would
        // not show which request raised it.
        probe::onUi(&f.dialog, [&] { lostAfterPlain = f.dialog.plainFocusLost; });
        probe::send(c, R"({"op":"focus","id":10})");
        afterDigits = probe::send(c, R"({"op":"state"})");
        probe::onUi(&f.dialog, [&] { lostAfterDigits = f.dialog.plainFocusLost; });
        probe::send(c, R"({"op":"focus","id":10})");
        probe::onUi(&f.dialog, [&] { lostAfterAgain = f.dialog.plainFocusLost; });
    });
    EXPECT_EQ(afterPlain.value("windows").toArray().last().toObject().value("focus").toInt(), Plain);
    EXPECT_EQ(lostAfterPlain, 0);
    EXPECT_EQ(afterDigits.value("windows").toArray().last().toObject().value("focus").toInt(), Digits);
    EXPECT_EQ(lostAfterDigits, 1);
    EXPECT_EQ(lostAfterAgain, 1) << "focusing the focused control loses nothing";
}

TEST(AutomationRequests, SelectChoosesComboItemsAndTabs) {
    Fixture f;
    QJsonObject byIndex, byText, state;
    std::vector<QJsonObject> refused;
    f.run([&](AutomationClient& c) {
        byIndex = probe::send(c, R"({"op":"select","id":14,"index":2})");
        byText = probe::send(c, R"({"op":"select","id":14,"text":"beta"})");
        // Refused in turn are a text in the wrong case, an index one past the last item, a
        // negative index, a tab that does not exist, a control that is neither combo nor tab, and
        // a request with neither text nor index.
        for (const char* bad :
             {R"({"op":"select","id":14,"text":"BETA"})", R"({"op":"select","id":14,"index":3})",
              R"({"op":"select","id":14,"index":-1})", R"({"op":"select","id":17,"index":2})",
              R"({"op":"select","id":15,"index":0})", R"({"op":"select","id":14})"})
            refused.push_back(probe::send(c, bad));
        probe::send(c, R"({"op":"select","id":17,"index":1})");
        state = probe::send(c, R"({"op":"state"})");
    });
    EXPECT_TRUE(byIndex.value("ok").toBool());
    EXPECT_TRUE(byText.value("ok").toBool());
    for (const QJsonObject& r : refused) {
        EXPECT_FALSE(r.value("ok").toBool());
        EXPECT_FALSE(r.value("error").toString().isEmpty());
    }
    EXPECT_EQ(control(state, ListCombo).value("index").toInt(), 1);
    EXPECT_EQ(control(state, ListCombo).value("text").toString(), "beta");
    // The 2 comes from the choice by index and the 1 from the choice of "beta". The refused
    // requests and the change of tab add nothing.
    EXPECT_EQ(f.dialog.comboChanges, (std::vector<int>{2, 1})) << "each choice is confirmed once";
    EXPECT_EQ(control(state, Tabs).value("index").toInt(), 1);
}

TEST(AutomationRequests, RowSelectionAndDoubleClicksStayWithinTheList) {
    Fixture f;
    QJsonObject two, outOfRange, singleTwo, belowLast, pastEnd, cleared;
    QJsonObject afterTwo, afterDouble;
    f.run([&](AutomationClient& c) {
        probe::send(c, R"({"op":"select_rows","id":15,"rows":[0,2]})");
        afterTwo = probe::send(c, R"({"op":"state"})");
        // Row 1 exists but row 3 does not, and one bad row is enough to refuse the whole request.
        outOfRange = probe::send(c, R"({"op":"select_rows","id":15,"rows":[1,3]})");
        // Both rows exist; the request is refused because this list allows only a single
        // selection.
        singleTwo = probe::send(c, R"({"op":"select_rows","id":16,"rows":[0,1]})");
        // Row -1 stands for the empty space below the last row and is accepted, whereas row 3, one
        // past the end, is refused.
        belowLast = probe::send(c, R"({"op":"double_click","id":15,"row":-1})");
        pastEnd = probe::send(c, R"({"op":"double_click","id":15,"row":3})");
        probe::send(c, R"({"op":"double_click","id":15,"row":1})");
        // Taken before the selection is cleared, so it still shows what the double click on row 1
        // did.
        afterDouble = probe::send(c, R"({"op":"state"})");
        cleared = probe::send(c, R"({"op":"select_rows","id":15,"rows":[]})");
    });
    EXPECT_EQ(control(afterTwo, Multi).value("selected").toArray(), ints({0, 2}));
    EXPECT_FALSE(outOfRange.value("ok").toBool());
    EXPECT_FALSE(singleTwo.value("ok").toBool());
    EXPECT_TRUE(belowLast.value("ok").toBool());
    EXPECT_FALSE(pastEnd.value("ok").toBool());
    EXPECT_EQ(f.dialog.doubleClicks, (std::vector<int>{-1, 1}));
    // The double click leaves row 1 as the only selected one; rows 0 and 2, chosen earlier, are no
    // longer selected.
    EXPECT_EQ(control(afterDouble, Multi).value("selected").toArray(), ints({1}));
    EXPECT_TRUE(cleared.value("ok").toBool());
    EXPECT_TRUE(f.dialog.list(Multi)->selectedRows().empty());
}

TEST(AutomationRequests, HiddenAndDisabledControlsRefuseExceptHiddenPanelKeys) {
    Fixture f;
    QJsonObject beforeHide, hidden, hiddenCheck, hiddenButton, off, panelKey, label, noSuch;
    f.run([&](AutomationClient& c) {
        beforeHide = probe::send(c, R"({"op":"click","id":31})");
        // Clicks HideNext, whose handler hides Hideable. The same click on id 31 is sent before
        // and after, so only the visibility differs between the two.
        probe::send(c, R"({"op":"click","id":30})");
        hidden = probe::send(c, R"({"op":"click","id":31})");
        hiddenCheck = probe::send(c, R"({"op":"click","id":33})");
        hiddenButton = probe::send(c, R"({"op":"click","id":35})");
        off = probe::send(c, R"({"op":"click","id":34})");
        panelKey = probe::send(c, R"({"op":"click","id":32})");
        label = probe::send(c, R"({"op":"click","id":38})");
        noSuch = probe::send(c, R"({"op":"click","id":999})");
    });
    EXPECT_TRUE(beforeHide.value("ok").toBool());
    EXPECT_EQ(f.dialog.hideableClicks, 1) << "the click before it was hidden only";
    // For each refused request the answer must carry both a false "ok" and a reason. The reasons
    // themselves are checked below only for hidden and disabled buttons.
    for (const QJsonObject* r : {&hidden, &hiddenCheck, &hiddenButton, &off, &label, &noSuch}) {
        EXPECT_FALSE(r->value("ok").toBool());
        EXPECT_FALSE(r->value("error").toString().isEmpty());
    }
    EXPECT_TRUE(hidden.value("error").toString().contains("hidden"));
    EXPECT_TRUE(hiddenButton.value("error").toString().contains("hidden"));
    EXPECT_EQ(f.dialog.hiddenButtonClicks, 0) << "only a panel key takes a click while hidden";
    EXPECT_TRUE(off.value("error").toString().contains("disabled"));
    EXPECT_TRUE(panelKey.value("ok").toBool());
    EXPECT_EQ(f.dialog.panelKeyClicks, 1);
    // The click on the hidden check box must not only be refused but also leave it unchecked.
    EXPECT_FALSE(f.dialog.isChecked(HiddenCheck));
}

TEST(AutomationRequests, RefusedRequestsOfEachKindChangeNothing) {
    Fixture f;
    QJsonObject before, after;
    std::vector<std::pair<std::string, QJsonObject>> answers;
    f.run([&](AutomationClient& c) {
        before = probe::send(c, R"({"op":"state"})");
        // The first group holds values in the wrong form, controls of the wrong kind and requests
        // that lack a part, such as "thumb" without a value. It also asks for a chart and for an
        // answer to a message, though this dialog has no chart and opens no message. In the second
        // group cutting off the fraction would often hit something real: id 30.5 would become 30
        // and hide Hideable.
        for (const char* bad : {
                 R"({"op":"set_date","id":25,"value":"05-01-2026"})",
                 R"({"op":"set_date","id":10,"value":"2026-01-05T00:00:00"})",
                 R"({"op":"scroll","id":26,"action":"sideways"})",
                 R"({"op":"scroll","id":26,"action":"thumb"})",
                 R"({"op":"scroll","id":10,"action":"top"})",
                 R"({"op":"set_text","id":14,"text":"Alpha"})",
                 R"({"op":"select_rows","id":15,"rows":"0"})",
                 R"({"op":"double_click","id":16})",
                 R"({"op":"chart"})",
                 R"({"op":"answer","button":"OK"})",
                 // Every number a request carries is a whole number in range.
                 R"({"op":"select_rows","id":15,"rows":[2.5]})",
                 R"({"op":"select_rows","id":15,"rows":[1e40]})",
                 R"({"op":"select_rows","id":15,"rows":[-0.5]})",
                 R"({"op":"select_rows","id":15,"rows":[1,"2"]})",
                 R"({"op":"select_rows","id":15.5,"rows":[1]})",
                 R"({"op":"click","id":30.5})",
                 R"({"op":"click","id":1e40})",
                 R"({"op":"select","id":14,"index":1.5})",
                 R"({"op":"select","id":17,"index":0.5})",
                 R"({"op":"double_click","id":15,"row":0.5})",
                 R"({"op":"scroll","id":26,"action":"thumb","value":7.5})",
                 R"({"op":"wait","ms":1.5})",
                 R"({"op":"wait","ms":1e40})",
                 R"({"op":"chart","id":1e40})",
             })
            answers.emplace_back(bad, probe::send(c, bad));
        after = probe::send(c, R"({"op":"state"})");
    });
    for (const auto& [request, answer] : answers) {
        EXPECT_FALSE(answer.value("ok").toBool()) << request;
        EXPECT_FALSE(answer.value("error").toString().isEmpty()) << request;
    }
    // Compares the whole state, including its time, so a refused request may neither alter a
    // control nor move the clock.
    EXPECT_EQ(before, after);
}

TEST(AutomationRequests, ScrollAndSetDateMoveTheirControls) {
    Fixture f;
    QJsonObject state;
    std::vector<std::pair<std::string, QJsonObject>> dates;
    f.run([&](AutomationClient& c) {
        probe::send(c, R"({"op":"scroll","id":26,"action":"line_down"})");
        probe::send(c, R"({"op":"scroll","id":26,"action":"page_down"})");
        // The picker takes 2000-01-01T00:00:00 to 2035-12-31T23:59:59; the last one counts.
        for (const char* value :
             {"0001-01-01T00:00:00", "1999-12-31T23:59:59", "2036-01-01T00:00:00", "9999-12-31T23:59:59",
              "2035-12-31T23:59:59", "2000-01-01T00:00:00", "2025-12-31T23:59:58"})
            dates.emplace_back(value, probe::send(c, std::string(R"({"op":"set_date","id":25,"value":")") +
                                                         value + R"("})"));
        state = probe::send(c, R"({"op":"state"})");
    });
    EXPECT_EQ(control(state, Scroll).value("value").toInt(), 3 + 1 + 5);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        // Indexes 0 to 3 are the values outside the range; this must follow any change to the list
        // above.
        const bool inRange = i >= 4;
        EXPECT_EQ(dates[i].second.value("ok").toBool(), inRange) << dates[i].first;
        if (!inRange) {
            EXPECT_EQ(dates[i].second.value("error").toString(),
                      "date-time picker 25 takes 2000-01-01T00:00:00 to 2035-12-31T23:59:59")
                << dates[i].first;
        }
    }
    EXPECT_EQ(control(state, Picker).value("value").toString(), "2025-12-31T23:59:58");
}

TEST(AutomationEngine, AddedRequestsJoinTheTableAndALateReplyIsNeverTakenForALaterOne) {
    Fixture f;
    QJsonObject slow, state, echo, unknown;
    // Set by the script while the handler of "slow" is waiting on another thread, hence atomic.
    std::atomic<bool> gaveUp{false};
    probe::DriverSetup setup;
    // Keeps the test short: the client stops waiting for a reply after 200 ms.
    setup.patience = std::chrono::milliseconds(200);
    setup.addRequests = [&](AutomationEngine& engine) {
        // Answers only after its client has given up waiting for it.
        engine.addRequest("slow", [&](AutomationRequest& r) {
            while (!gaveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            r.answer({{"slow", true}});
        });
        engine.addRequest("echo", [](AutomationRequest& r) { r.answer({{"n", r.wholeNumber("n")}}); });
    };
    f.run(
        [&](AutomationClient& c) {
            slow = probe::send(c, R"({"op":"slow"})");
            // Must come after the send has returned. Set any earlier, it would let the handler
            // answer in time, and there would be no late reply to drop.
            gaveUp = true;
            // The reply to "slow" is only produced now, while the client is already waiting for
            // this one. If replies were taken simply as they arrive, this answer would hold "slow"
            // instead of "windows".
            state = probe::send(c, R"({"op":"state"})");
            echo = probe::send(c, R"({"op":"echo","n":7})");
            unknown = probe::send(c, R"({"op":"echo2"})");
        },
        setup);
    EXPECT_EQ(slow.value("error").toString(), "no response");
    EXPECT_TRUE(state.value("ok").toBool());
    EXPECT_TRUE(state.contains("windows")) << "the late reply of the slow request is dropped";
    // The handler supplies only "n"; "ok" is added to its answer. Comparing the whole object also
    // rules out further fields.
    EXPECT_EQ(echo, (QJsonObject{{"ok", true}, {"n", 7}}));
    EXPECT_FALSE(unknown.value("ok").toBool());
    EXPECT_TRUE(unknown.value("error").toString().contains("unknown op"));
}

TEST(AutomationWait, TicksThatOnlyShowTheTimeComeLastBeforeEachEventOnTheirOwnBeat) {
    // A clock tick (every 100 ms, showing the time) and a timer that does more (every 250 ms).
    // Across a wait the clock ticks once before each tick of the other, at its own beat, and
    // once more before the answer; the other ticks at every one of its moments.
    Fixture f;
    // Each entry is the timer's id and the milliseconds since start, taken from the services'
    // clock.
    std::vector<std::pair<int, std::int64_t>> ticks;
    std::int64_t start = 0;
    std::size_t afterShortWait = 0;
    QJsonObject longWait;
    f.run([&](AutomationClient& c) {
        // Timers and start time are set in one function on the dialog's thread, so both timers
        // count from the moment that the recorded times refer to.
        probe::onUi(&f.dialog, [&] {
            start = f.services.clock.elapsedMs();
            f.dialog.onTimer([&](int id) { ticks.emplace_back(id, f.services.clock.elapsedMs() - start); });
            f.dialog.startTimer(1, 100, HostCadence::OnTheSecond);
            f.dialog.startTimer(2, 250);
        });
        probe::send(c, R"({"op":"wait","ms":1050})");
        probe::onUi(&f.dialog, [&] {
            afterShortWait = ticks.size();
            // Left running, this timer would tick 345600 times in the day that follows, with a
            // clock tick before each.
            f.dialog.killTimer(2);
        });
        // A day with nothing but the clock: one tick, the last of the day.
        longWait = probe::send(c, R"({"op":"wait","ms":86400000})");
    });
    // Before the tick at 250 the clock shows only its latest beat, 200, and the one at 100 is
    // skipped. At 500 and 1000 both fall due together and the clock goes first. The last beat
    // before the end at 1050 is 1000, already shown, so nothing follows it.
    const std::vector<std::pair<int, std::int64_t>> expected{{1, 200}, {2, 250}, {1, 500},  {2, 500},
                                                             {1, 700}, {2, 750}, {1, 1000}, {2, 1000}};
    // Has to stop the test on failure, because the next check takes begin() + 8 and needs that
    // many entries.
    ASSERT_EQ(afterShortWait, expected.size()) << "the clock's next beat, 1100, lies past the end";
    EXPECT_EQ(std::vector(ticks.begin(), ticks.begin() + 8), expected);
    EXPECT_TRUE(longWait.value("ok").toBool());
    ASSERT_EQ(ticks.size(), afterShortWait + 1);
    // The second wait ends at 1050 + 86400000 = 86401050, and the last multiple of 100 before that
    // is 86401000, hence the 50 taken off.
    EXPECT_EQ(ticks.back(), (std::pair<int, std::int64_t>{1, 1050 + 86400000 - 50}));
}
