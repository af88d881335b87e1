/*
 * Checks how values pass between a dialog's members and its controls. ExchangeDlg::exchange pairs
 * the members with control ids, and updateData runs that one function in either direction: Write
 * fills the controls, Read fills the members. The tests work inside probe::runOpen, while the
 * dialog is open, because onInitDialog has to fill the two combo boxes first. A read stops at the
 * first field that does not convert, so the order of the calls in exchange is part of what is
 * tested.
 */
#include "support/probe.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <gtest/gtest.h>

#include <string>

namespace {

// The other buttons of a radio group have no name and are reached as RadioA + 1, RadioA + 2 and
// RadioB + 1. Ids 21, 22 and 24 are therefore taken.
enum ExchangeId {
    Whole = 10,
    Fraction = 11,
    Name = 12,
    Free = 13,
    Choice = 14,
    Check = 15,
    When = 16,
    RadioA = 20,
    RadioB = 23
};

// Style::Group stands on A0 and B0 alone: it opens a new radio group, and the buttons after it
// belong to that group until the next one marked so.
constexpr ControlTemplate kExchangeControls[] = {
    {Whole, ControlKind::Edit, "", 4, 4, 40, 12},
    {Fraction, ControlKind::Edit, "", 48, 4, 40, 12},
    {Name, ControlKind::Edit, "", 92, 4, 40, 12},
    {Free, ControlKind::Combo, "", 4, 20, 60, 60},
    {Choice, ControlKind::ComboList, "", 68, 20, 60, 60},
    {Check, ControlKind::Check, "Check", 132, 20, 40, 12},
    {When, ControlKind::DateTime, "", 4, 36, 100, 12},
    {RadioA, ControlKind::Radio, "A0", 4, 52, 30, 12, Style::Group},
    {RadioA + 1, ControlKind::Radio, "A1", 36, 52, 30, 12},
    {RadioA + 2, ControlKind::Radio, "A2", 68, 52, 30, 12},
    {RadioB, ControlKind::Radio, "B0", 100, 52, 30, 12, Style::Group},
    {RadioB + 1, ControlKind::Radio, "B1", 132, 52, 30, 12},
    {idc::Ok, ControlKind::Button, "OK", 4, 68, 40, 14},
};
constexpr DialogTemplate kExchangeTemplate{
    902, "ExchangeDlg", "", 180, 90, DialogFrame::Popup, kExchangeControls};

// A screen whose members mirror its controls.
class ExchangeDlg : public Dialog {
public:
    explicit ExchangeDlg(UiContext& ui) : Dialog(kExchangeTemplate, ui) {}
    int whole = 0;
    float fraction = 0;
    std::string name;
    std::string free;
    std::string choice;
    // Here and in the radio members -1 means that nothing is chosen; 0 is already the first entry.
    int choiceIndex = -1;
    int check = 0;
    std::int64_t when = 0;
    int radioA = -1;
    int radioB = -1;

protected:
    void onInitDialog() override {
        // Both boxes get the same entries in the same order, so one index means the same in
        // either. "beta" has to stay ahead of "Beta2", as the prefix test relies on which of them
        // is met first.
        for (const char* item : {"Alpha", "beta", "Beta2", "Gamma"}) {
            combo(Free)->addItem(item);
            combo(Choice)->addItem(item);
        }
    }
    void exchange(DataExchange& dx) override {
        // The two numbers come first and the name after them; the failing-read test needs this
        // order to see that the name is left alone.
        dx.integer(Whole, whole);
        dx.decimal(Fraction, fraction);
        dx.text(Name, name);
        dx.comboText(Free, free);
        dx.comboText(Choice, choice);
        // Text and index describe the same control. On Write the text alone decides the choice, so
        // a stale index cannot compete with it.
        if (dx.direction() == Exchange::Read)
            dx.comboIndex(Choice, choiceIndex);
        dx.check(Check, check);
        dx.dateTime(When, when);
        dx.radio(RadioA, radioA);
        dx.radio(RadioB, radioB);
    }
};

// Runs a read that is expected to fail: answers the prompt it shows and returns its text.
std::string failingRead(probe::Services& s, ExchangeDlg& dialog, bool& readOk) {
    std::string prompt;
    // Queued before the read, because updateData does not return until its prompt is answered; the
    // callback runs while the prompt is waiting. If another window is on top, the cast gives null
    // and the returned text stays empty.
    QTimer::singleShot(0, [&] {
        if (auto* box = dynamic_cast<MessageBoxDlg*>(s.windows.top())) {
            prompt = box->messageText();
            box->press("OK");
        }
    });
    readOk = dialog.updateData(Exchange::Read);
    return prompt;
}

} // namespace

TEST(DataExchange, WriteThenReadGivesTheMembersBack) {
    probe::Services s;
    ExchangeDlg d(s.ui);
    probe::runOpen(d, [&] {
        d.whole = -42;
        d.fraction = 2.5f;
        d.name = "GLU";
        d.free = "Gamma";
        d.choice = "beta";
        d.check = 1;
        d.when = 1767603903;
        d.radioA = 2;
        d.radioB = 0;
        ASSERT_TRUE(d.updateData(Exchange::Write));
        EXPECT_EQ(d.text(Whole), "-42");
        EXPECT_TRUE(d.isChecked(RadioA + 2));
        EXPECT_TRUE(d.isChecked(RadioB)) << "the groups are separate";
        // Overwrites members between the two directions, so that the values checked below can only
        // have come back from the controls.
        d.whole = 0;
        d.fraction = 0;
        d.name.clear();
        d.radioA = d.radioB = -1;
        d.when = 0;
        ASSERT_TRUE(d.updateData(Exchange::Read));
        EXPECT_EQ(d.whole, -42);
        EXPECT_FLOAT_EQ(d.fraction, 2.5f);
        EXPECT_EQ(d.name, "GLU");
        EXPECT_EQ(d.choice, "beta");
        // "beta" is the second entry, hence 1; the member still held -1 before the read.
        EXPECT_EQ(d.choiceIndex, 1);
        EXPECT_EQ(d.check, 1);
        EXPECT_EQ(d.when, 1767603903);
        EXPECT_EQ(d.radioA, 2);
        EXPECT_EQ(d.radioB, 0);
    });
}

TEST(DataExchange, ARadioGroupWithNothingCheckedReadsMinusOne) {
    probe::Services s;
    ExchangeDlg d(s.ui);
    probe::runOpen(d, [&] {
        // The read reaches the radio groups only after both numbers have converted, and an empty
        // field does not count as a number.
        d.setText(Whole, "0");
        d.setText(Fraction, "0");
        // A value no button has, so that the -1 below must have been stored by the read.
        d.radioA = 5;
        ASSERT_TRUE(d.updateData(Exchange::Read));
        EXPECT_EQ(d.radioA, -1);
        EXPECT_EQ(d.radioB, -1);
    });
}

// "BET" stops at "beta", index 1, though "Beta2" begins with it too. "beta2" passes over "beta",
// which is shorter than the text sought, and finds index 2. "Delta" fits no entry: the list ends
// with no selection, while the editable box keeps the text as given.
TEST(DataExchange, ComboByTextPicksTheFirstEntryBeginningWithItCaseIgnored) {
    struct Case {
        const char* value;
        int listIndex;        // the drop-down list
        const char* freeText; // the editable box
    };
    const Case cases[] = {
        {"BET", 1, "beta"},
        {"beta2", 2, "Beta2"},
        {"g", 3, "Gamma"},
        {"Delta", -1, "Delta"},
    };
    probe::Services s;
    ExchangeDlg d(s.ui);
    probe::runOpen(d, [&] {
        for (const Case& c : cases) {
            d.choice = c.value;
            d.free = c.value;
            d.updateData(Exchange::Write);
            EXPECT_EQ(d.combo(Choice)->currentIndex(), c.listIndex) << c.value;
            EXPECT_EQ(d.combo(Free)->currentText().toStdString(), c.freeText) << c.value;
        }
    });
}

TEST(DataExchange, ANonNumberFailsTheReadWithTheFrameworkPromptAndStopsIt) {
    struct Case {
        const char* whole;
        const char* fraction;
        const char* prompt;
        int focus;
    };
    // Besides plain non-numbers, the table holds values out of range: 99999999999 does not fit a
    // 32-bit int, and 1e40 is beyond the largest float, about 3.4e38, though a double could hold
    // it. Empty text is an error, not zero.
    const Case cases[] = {
        {"12x", "1.5", "Please enter an integer.", Whole},
        {"", "1.5", "Please enter an integer.", Whole},
        {"99999999999", "1.5", "Please enter an integer.", Whole},
        {"7", "abc", "Please enter a number.", Fraction},
        {"7", "1.5.2", "Please enter a number.", Fraction},
        {"7", "1e40", "Please enter a number.", Fraction},
    };
    probe::Services s;
    ExchangeDlg d(s.ui);
    probe::runOpen(d, [&] {
        for (const Case& c : cases) {
            d.whole = -1;
            d.fraction = -1;
            d.name = "unchanged";
            d.setText(Whole, c.whole);
            d.setText(Fraction, c.fraction);
            d.setText(Name, "typed");
            bool ok = true;
            EXPECT_EQ(failingRead(s, d, ok), c.prompt) << c.whole << " / " << c.fraction;
            EXPECT_FALSE(ok);
            EXPECT_EQ(d.focusId(), c.focus) << "the field in error takes the focus";
            EXPECT_EQ(d.name, "unchanged") << "the read stops at the failing field";
            // When the first field fails its member keeps the -1 set above; when the second fails,
            // the 7 before it has already been stored. A failed read can thus leave the members
            // partly updated.
            EXPECT_EQ(d.whole, c.focus == Whole ? -1 : 7);
        }
        // Numbers with blanks around them read.
        d.setText(Whole, " 12 ");
        d.setText(Fraction, "-0.25 ");
        ASSERT_TRUE(d.updateData(Exchange::Read));
        EXPECT_EQ(d.whole, 12);
        EXPECT_FLOAT_EQ(d.fraction, -0.25f);
        EXPECT_EQ(d.name, "typed");
    });
}
