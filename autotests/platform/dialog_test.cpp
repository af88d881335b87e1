// The dialog object itself: which changes its controls report, what its typed accessors do
// with a wrong id, its timers, and the caption its opener gives it.
#include "platform/controls.h"
#include "support/probe.h"

#include <QJsonArray>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The numbers appear in the messages that the accessor test expects, such as "control 11 is not a
// list view", so renumbering a control means changing those too.
enum LifeId { Rows = 10, Tabs = 11, When = 12, Choice = 13, Owner = 14, Label = 15 };

// The controls are of different kinds, so that the accessor test can ask for an existing control
// as the wrong type.
constexpr ControlTemplate kLifeControls[] = {
    {Rows, ControlKind::List, "", 4, 4, 120, 60, Style::SingleSel | Style::FullRow},
    {Tabs, ControlKind::Tab, "", 128, 4, 120, 30},
    {When, ControlKind::DateTime, "", 128, 40, 100, 12},
    {Choice, ControlKind::Radio, "A", 4, 70, 30, 12, Style::Group},
    {Owner, ControlKind::OwnerButton, "", 40, 70, 30, 14},
    {Label, ControlKind::Static, "Label", 80, 70, 40, 10},
    {idc::Ok, ControlKind::Button, "OK", 180, 70, 40, 14},
};
constexpr DialogTemplate kLifeTemplate{904,          "LifeDlg", "Life", 260, 90, DialogFrame::Captioned,
                                       kLifeControls};

// Records every notification of the list, the tabs and the picker; a change of the list
// selection refills the list, as screens do.
class LifeDlg : public Dialog {
public:
    // The handlers are bound in the constructor, before onInitDialog runs, so a notification
    // raised while the controls are being filled would show up in `seen`.
    explicit LifeDlg(UiContext& ui) : Dialog(kLifeTemplate, ui) {
        bind(Rows, Notify::SelChange, [this] {
            seen.push_back("rows " + std::to_string(list(Rows)->selectedRow()));
            // The row is read before fill empties the list. The selection that fill then makes
            // must not be reported: it would call this handler again, and that one would refill
            // once more, without end.
            fill(list(Rows)->selectedRow());
        });
        bind(Tabs, Notify::SelChange,
             [this] { seen.push_back("tab " + std::to_string(tab(Tabs)->currentIndex())); });
        bind(When, Notify::Changed, [this] { seen.push_back("when"); });
    }
    std::vector<std::string> seen;

    // The program's own changes, of every kind the screens make.
    void fill(int keepRow) {
        // Inserting at rowCount appends, giving a, b, c in rows 0 to 2. A negative keepRow, as
        // when nothing is selected, leaves the new rows unselected.
        ListView* rows = list(Rows);
        rows->deleteAllRows();
        for (const char* text : {"a", "b", "c"})
            rows->insertRow(rows->rowCount(), text);
        if (keepRow >= 0)
            rows->setSelectedRows({keepRow});
    }

protected:
    // Makes changes and takes them back, so there is something that could be wrongly reported. It
    // ends with no row selected and the first tab in front, which makes the first clicks in the
    // tests real changes.
    void onInitDialog() override {
        list(Rows)->insertColumn(0, "Name", 100);
        fill(1);
        list(Rows)->clearSelection();
        tab(Tabs)->insertTab(0, "One");
        tab(Tabs)->insertTab(1, "Two");
        tab(Tabs)->setCurrentIndex(1);
        tab(Tabs)->setCurrentIndex(0);
        dateTimePicker(When)->setDateTime(QDateTime::fromString("2026-01-05T09:05:03", Qt::ISODate));
    }
};

// The rectangle is in viewport coordinates, so clicks at this point have to go to the list's
// viewport and not to the list itself.
QPoint rowCentre(ListView& list, int row) {
    return list.visualItemRect(list.topLevelItem(row)).center();
}

} // namespace

// The click selects row 2, and the refill in the handler selects it again; the Up key then moves
// to row 1, which works only if the refill also leaves the keyboard position on row 2. The first
// tab click counts, the second changes nothing, and the picker reports its one step.
TEST(OperatorChanges, OnlyTheOperatorsInputIsReportedOnceEach) {
    probe::Services s;
    LifeDlg d(s.ui);
    std::vector<std::string> afterSetUp;
    probe::runOpen(d, [&] {
        // Copied before any input, to tell reports made during set-up from those the operator
        // causes.
        afterSetUp = d.seen;
        ListView& rows = *d.list(Rows);
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rowCentre(rows, 2));
        QTest::keyClick(&rows, Qt::Key_Up);
        QTabBar* bar = d.tab(Tabs)->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center()); // the tab already in front
        d.dateTimePicker(When)->setFocus();
        QTest::keyClick(d.dateTimePicker(When), Qt::Key_Up);
        // The program's changes after the operator's, to controls the operator used.
        d.fill(0);
        d.tab(Tabs)->setCurrentIndex(0);
        d.dateTimePicker(When)->setDateTime(QDateTime::fromString("2026-02-01T00:00:00", Qt::ISODate));
    });
    EXPECT_TRUE(afterSetUp.empty()) << "filling the controls reports nothing";
    EXPECT_EQ(d.seen, (std::vector<std::string>{"rows 2", "rows 1", "tab 1", "when"}));
}

// The AsOperator calls report as a click would, unlike setSelectedRows, setCurrentIndex and
// setDateTime, which stay silent. Selecting row 1 twice gives two entries, although the second
// call leaves the selection as it was.
TEST(OperatorChanges, AutomationActsAsTheOperator) {
    probe::Services s;
    LifeDlg d(s.ui);
    probe::runOpen(d, [&] {
        d.list(Rows)->selectRowsAsOperator({1});
        d.list(Rows)->selectRowsAsOperator({1}); // a click on the selected row counts too
        d.tab(Tabs)->selectTabAsOperator(1);
        d.dateTimePicker(When)->setDateTimeAsOperator(
            QDateTime::fromString("2026-03-01T00:00:00", Qt::ISODate));
    });
    EXPECT_EQ(d.seen, (std::vector<std::string>{"rows 1", "rows 1", "tab 1", "when"}));
}

TEST(ControlAccessors, FailNamingTheDialogAndTheId) {
    probe::Services s;
    LifeDlg d(s.ui);
    struct Case {
        // Held as a function so that the call, and with it the exception, happens inside the try
        // block below and not while the table is built.
        std::function<void()> access;
        const char* message;
    };
    // Two failures are told apart: an id the template does not have, and an id whose control is of
    // another kind. No control here is a progress bar or a scroll bar, so those two accessors are
    // tried on a button and a list.
    const Case cases[] = {
        {[&] { d.list(99); }, "LifeDlg: no control 99"},
        {[&] { d.list(Tabs); }, "LifeDlg: control 11 is not a list view"},
        {[&] { d.tab(Rows); }, "LifeDlg: control 10 is not a tab control"},
        {[&] { d.combo(When); }, "LifeDlg: control 12 is not a combo box"},
        {[&] { d.dateTimePicker(Label); }, "LifeDlg: control 15 is not a date-time picker"},
        {[&] { d.radio(Owner); }, "LifeDlg: control 14 is not a radio button"},
        {[&] { d.ownerButton(Choice); }, "LifeDlg: control 13 is not an owner-drawn button"},
        {[&] { d.progress(idc::Ok); }, "LifeDlg: control 1 is not a progress bar"},
        {[&] { d.scrollBar(Rows); }, "LifeDlg: control 10 is not a scroll bar"},
        // The untyped ones too: a screen naming an id its template lacks fails at once.
        {[&] { d.setText(98, "x"); }, "LifeDlg: no control 98"},
        {[&] { d.text(97); }, "LifeDlg: no control 97"},
        {[&] { d.enable(96, true); }, "LifeDlg: no control 96"},
        {[&] { d.show(95, false); }, "LifeDlg: no control 95"},
        {[&] { d.setChecked(94, true); }, "LifeDlg: no control 94"},
    };
    for (const Case& c : cases) {
        try {
            c.access();
            ADD_FAILURE() << "no failure: " << c.message;
        } catch (const std::logic_error& e) {
            // The exact text is compared, since the class name and the id are what lead to the
            // faulty call. An exception of another type is not caught here and fails the test.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_NE(d.radio(Choice), nullptr);
    EXPECT_NE(d.ownerButton(Owner), nullptr) << "controls exist before the modal run";
}

TEST(DialogTimers, ATimerStartedBeforeTheRunTicksInItAndStopsWhenTheDialogGoes) {
    probe::Services s;
    int ticks = 0;
    {
        // The inner scope destroys the dialog without a run. Its timer must leave the shared
        // service then, as the callback would otherwise outlive its dialog.
        LifeDlg never(s.ui);
        never.startTimer(7, 100, [&] { ++ticks; });
        EXPECT_TRUE(s.timers.nextDue());
    }
    EXPECT_FALSE(s.timers.nextDue()) << "a dialog that never ran takes its timers with it";

    // Held by pointer so that the dialog can be destroyed in the middle of the test, while the
    // services live on.
    auto d = std::make_unique<LifeDlg>(s.ui);
    d->startTimer(7, 100, [&] { ++ticks; });
    probe::runOpen(*d, [&] {
        // Counted from the present time, since advanceTo takes an absolute time and not a step.
        // The 100 ms make the timer due, and fireNextDue then runs it by hand.
        s.clock.advanceTo(s.clock.elapsedMs() + 100);
        EXPECT_TRUE(s.timers.fireNextDue());
        EXPECT_TRUE(d->isTimerRunning(7));
    });
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(s.timers.nextDue()) << "the run's end stops it";
    // Started after the run has ended, so the stop at the run's end cannot remove it; only the
    // destructor is left to do so. The clock then goes 1000 ms on, well past the 100 ms period,
    // and the count must stay at 1.
    d->startTimer(8, 100, [&] { ++ticks; });
    d.reset();
    s.clock.advanceTo(s.clock.elapsedMs() + 1000);
    EXPECT_FALSE(s.timers.fireNextDue()) << "nothing ticks for a dialog that is gone";
    EXPECT_EQ(ticks, 1);
}

TEST(DialogCaption, TheOpenersCaptionShowsInTheStripAndInState) {
    probe::Services s;
    LifeDlg d(s.ui);
    // Set before the run, so the template's caption, "Life", should not be seen in the open
    // dialog.
    d.setCaption("Edit test record");
    QJsonObject state;
    QImage strip;
    probe::runDriven(s, d, [&](AutomationClient& c) {
        state = probe::send(c, R"({"op":"state"})");
        // The driving callback does not run on the UI thread, and Qt allows a widget to be grabbed
        // only there, so the grab is handed over.
        probe::onUi(&d, [&] { strip = d.grab(QRect(0, 0, d.width(), kCaptionHeight)).toImage(); });
    });
    EXPECT_EQ(d.caption(), "Edit test record");
    // The dialog on top is the last entry in the list of windows.
    EXPECT_EQ(state.value("windows").toArray().last().toObject().value("caption").toString(),
              "Edit test record");
    // The strip shows the new caption, not the template's: render both and compare.
    ASSERT_FALSE(strip.isNull());
    // Takes size and format from the grabbed strip so that the pixels can be compared directly. A
    // new QImage is uninitialised, so the compared part must be painted in full.
    QImage expected(strip.size(), strip.format());
    QPainter p(&expected);
    paintWindowFrame(p, d, QStringLiteral("Edit test record"), d.width() - 10 - kCaptionHeight, true);
    // Painting has to be finished before the image is read.
    p.end();
    QImage old(strip.size(), strip.format());
    QPainter q(&old);
    // Same arguments but for the caption, so any difference between the two images comes from the
    // text.
    paintWindowFrame(q, d, QStringLiteral("Life"), d.width() - 10 - kCaptionHeight, true);
    q.end();
    const QRect text(10, 0, 200, kCaptionHeight);
    EXPECT_EQ(strip.copy(text), expected.copy(text));
    // Guards the check before it: were the rectangle to miss the text, all three images would
    // agree there and the equality would prove nothing.
    EXPECT_NE(strip.copy(text), old.copy(text));
}
