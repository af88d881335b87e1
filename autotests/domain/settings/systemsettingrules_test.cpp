// The rules of the system setting screen: Save's checks in order, what Save keeps, the
// controls the user level shows, Edit's enabling, and the editing of the value lists.
#include "domain/settings/systemsettingrules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the setting screen's rules as plain functions on settings structures. Each general
// settings case starts from the defaults and changes only the fields it is about, through a lambda
// without captures, as the function pointer taken here requires. Save is tested in two halves,
// first the refusal and then the storing, and Edit by what it enables and what it changes in the
// settings given to it. The value list tests add, replace and delete entries, and then look at
// both the names and the abbreviations that belong to them.
GeneralSettings with(void (*change)(GeneralSettings&)) {
    GeneralSettings g;
    change(g);
    return g;
}

// Copies every slot, the empty ones too, so a test can see where the entries lie; usedEntries
// leaves the empty ones out.
std::vector<std::string> names(const ValueList& list) {
    return std::vector<std::string>(list.names.begin(), list.names.end());
}

} // namespace

TEST(GeneralSave, ChecksInOrderAtTheirBoundaries) {
    struct Case {
        const char* what;
        GeneralSettings general;
        std::string message;
        GeneralField field;
    };
    // The checks run lamp time, then instrument SN, then hospital name, and the first failure
    // alone is reported. Lengths are taken after trimming: the SN of 15 letters has four blanks
    // around it and still passes.
    const Case cases[] = {
        {"start values", GeneralSettings{}, "", GeneralField::None},
        {"lamp 1799", with([](GeneralSettings& g) { g.lampIdleTime = 1799; }),
         "The lamp idle shut off time can't be less than 1800!", GeneralField::LampIdleTime},
        {"lamp first", with([](GeneralSettings& g) {
             // All three fields are wrong here, so the lamp message proves that its check comes
             // first.
             g.lampIdleTime = 0;
             g.instrumentSn = "";
             g.hospitalName = std::string(60, 'x');
         }),
         "The lamp idle shut off time can't be less than 1800!", GeneralField::LampIdleTime},
        {"blank SN", with([](GeneralSettings& g) { g.instrumentSn = " \t "; }),
         "Please input the instrument SN!", GeneralField::InstrumentSn},
        {"SN 15 with blanks", with([](GeneralSettings& g) { g.instrumentSn = "  ABCDEFGHIJKLMNO  "; }), "",
         GeneralField::None},
        {"SN 16", with([](GeneralSettings& g) { g.instrumentSn = "ABCDEFGHIJKLMNOP"; }),
         "The instrument SN can't be more than 15 symbols!", GeneralField::InstrumentSn},
        {"SN before name", with([](GeneralSettings& g) {
             g.instrumentSn = "";
             g.hospitalName = std::string(51, 'x');
         }),
         "Please input the instrument SN!", GeneralField::InstrumentSn},
        {"name 50 with blanks",
         with([](GeneralSettings& g) { g.hospitalName = "   " + std::string(50, 'h') + " "; }), "",
         GeneralField::None},
        {"name 51", with([](GeneralSettings& g) { g.hospitalName = std::string(51, 'h'); }),
         "The hospital name can't be more than 50 letters!", GeneralField::HospitalName},
        // Letters, not bytes: fifty two-byte letters fit.
        {"name of 50 accented letters", with([](GeneralSettings& g) {
             std::string s;
             // Each round adds one letter of two bytes in UTF-8, giving 100 bytes in all, which a
             // limit of 50 bytes would refuse.
             for (int i = 0; i < 50; ++i)
                 s += "\xC3\xA9";
             g.hospitalName = s;
         }),
         "", GeneralField::None},
    };
    for (const Case& c : cases) {
        const GeneralRefusal refusal = generalSaveRefusal(c.general);
        EXPECT_EQ(refusal.message, c.message) << c.what;
        EXPECT_EQ(refusal.field, c.field) << c.what;
    }
}

TEST(GeneralSave, KeepsTheTrimmedNameThePrinterAndPrintInSeriesOnly) {
    SystemSettings settings;
    GeneralSettings g;
    g.hospitalName = "  City Hospital \t";
    g.printerKind = 1;
    g.printInSeries = 1;
    g.instrumentSn = "X1";
    // The SN and the lamp time are set as well, although the checks below look only at the three
    // stored fields and at the user level, which must keep its start value of 1.
    g.lampIdleTime = 4000;
    storeGeneral(settings, g);
    EXPECT_EQ(settings.hospitalName, "City Hospital");
    EXPECT_EQ(settings.printerKind, 1);
    EXPECT_EQ(settings.printInSeries, 1);
    EXPECT_EQ(settings.userLevel, 1);
}

TEST(ServiceControls, FollowTheUserLevelAndTheTwoFlags) {
    struct Case {
        int level, network, screen;
        bool comm, factory, screenCal, ip, rj45, sn;
    };
    // Level 3 opens the communication test and level 4 everything. Below that the flags add their
    // own controls: the network flag shows IP setting and RJ45 at level 2, and the screen flag
    // shows the calibration at level 1, neither of them touching the rest.
    const Case cases[] = {
        {1, 0, 0, false, false, false, false, false, false},
        {3, 0, 0, true, false, false, false, false, false},
        {4, 0, 0, true, true, true, true, true, true},
        {2, 1, 0, false, false, false, true, true, false},
        {1, 0, 1, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SystemSettings s;
        s.userLevel = c.level;
        s.networkOptionsShown = c.network;
        s.screenCalibrationShown = c.screen;
        const ServiceControls shown = serviceControls(s);
        // The order must match the expected vector below, since the two are compared place by
        // place.
        const std::vector<bool> got{shown.commTest,  shown.factorySetting, shown.screenCalibration,
                                    shown.ipSetting, shown.rj45,           shown.instrumentSnEditable};
        EXPECT_EQ(got, (std::vector<bool>{c.comm, c.factory, c.screenCal, c.ip, c.rj45, c.sn}))
            << "level " << c.level << " network " << c.network << " screen " << c.screen;
    }
}

TEST(GeneralEdit, AstmModeKeepsRs232AndThePrinterDecidesItsExtras) {
    SystemSettings settings;
    GeneralSettings g;
    g.transmission = 1;
    // ASTM mode is on in the start values, so beginning the edit turns the chosen transmission 1
    // back to 0 in g itself, not just in the returned enabling. At the starting user level the SN
    // stays locked too.
    GeneralEditing e = beginGeneralEdit(g, settings);
    EXPECT_EQ(g.transmission, 0);
    EXPECT_FALSE(e.rj45);
    EXPECT_FALSE(e.printerExtras);
    EXPECT_FALSE(e.instrumentSn);

    settings.userLevel = 4;
    // With ASTM mode off the same choice of 1 survives and RJ45 can be chosen. Printer kind 1
    // brings the extras, and level 4 unlocks the SN.
    g.astmMode = 0;
    g.transmission = 1;
    g.printerKind = 1;
    e = beginGeneralEdit(g, settings);
    EXPECT_EQ(g.transmission, 1);
    EXPECT_TRUE(e.rj45);
    EXPECT_TRUE(e.printerExtras);
    EXPECT_TRUE(e.instrumentSn);
}

TEST(ItemValue, TrimsThenChecksNameAndAbbreviationInOrder) {
    struct Case {
        std::string name, abbreviation, refusal;
    };
    // The name is judged before the abbreviation, so an empty name hides an abbreviation of 11
    // letters, and so does a name of 31. Exactly 30 and 10 letters pass, counted without the
    // surrounding blanks. An abbreviation may be empty, a name may not.
    const Case cases[] = {
        {"  Dr. Wu  ", " WU ", ""},
        {"   ", "", "Please input the name!"},
        {"", std::string(11, 'a'), "Please input the name!"},
        {std::string(30, 'n'), std::string(10, 'a'), ""},
        {" " + std::string(30, 'n') + " ", "", ""},
        {std::string(31, 'n'), std::string(11, 'a'), "The name can't be more than 30 letters!"},
        {"Dr. Wu", std::string(11, 'a'), "The abbreviation length can't be more than 10!"},
        {"Dr. Wu", "  " + std::string(10, 'a') + "  ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkItemValue(c.name, c.abbreviation).refusal, c.refusal)
            << c.name << "|" << c.abbreviation;
    // The check also hands back the trimmed texts, so a caller need not trim again.
    const ItemValueCheck check = checkItemValue("  Dr. Wu  ", " WU ");
    EXPECT_EQ(check.trimmed.name, "Dr. Wu");
    EXPECT_EQ(check.trimmed.abbreviation, "WU");
}

TEST(ItemValue, CaptionsAndTitlesByList) {
    EXPECT_EQ(itemValueTexts(ValueParameter::TestedBy, ValueAction::Add).caption, "Add doctor");
    EXPECT_EQ(itemValueTexts(ValueParameter::RefBy, ValueAction::Edit).caption, "Edit doctor's name");
    EXPECT_EQ(itemValueTexts(ValueParameter::RefBy, ValueAction::Add).title, "Doctor's name");
    EXPECT_EQ(itemValueTexts(ValueParameter::Department, ValueAction::Add).caption, "Add department");
    EXPECT_EQ(itemValueTexts(ValueParameter::Department, ValueAction::Edit).caption, "Edit department");
    EXPECT_EQ(itemValueTexts(ValueParameter::Department, ValueAction::Edit).title, "Dept.");
}

TEST(ValueLists, ParametersNameTheirLists) {
    SystemSettings s;
    // Addresses are compared, not contents: the function must return the list inside the settings,
    // or an edit made through it would change a copy and be lost.
    EXPECT_EQ(&valueList(s, ValueParameter::TestedBy), &s.testedByList);
    EXPECT_EQ(&valueList(s, ValueParameter::RefBy), &s.refByList);
    EXPECT_EQ(&valueList(s, ValueParameter::Department), &s.departmentList);
}

TEST(ValueLists, AddEditDeleteKeepTheOrderAndTheAbbreviations) {
    ValueList list;
    for (int i = 0; i < 10; ++i) {
        // The refusal is asked before each add and must stay empty up to the tenth value. An entry
        // is given as abbreviation first, then name.
        EXPECT_EQ(addValueRefusal(list), "") << i;
        ASSERT_TRUE(addValue(list, {"a" + std::to_string(i), "n" + std::to_string(i)}));
    }
    EXPECT_EQ(addValueRefusal(list), "Max 10 values in this list.");
    EXPECT_FALSE(addValue(list, {"x", "eleventh"}));
    // The refused eleventh value must not have overwritten the last slot.
    EXPECT_EQ(list[9], "n9");

    // Deleting closes the gap in both columns: n3 and a3 move from slot 3 to slot 2, and so on,
    // and slot 9 becomes empty. That is the slot the next add fills.
    deleteValue(list, 2);
    EXPECT_EQ(usedEntries(list),
              (std::vector<std::string>{"n0", "n1", "n3", "n4", "n5", "n6", "n7", "n8", "n9"}));
    EXPECT_EQ(list.abbreviations[2], "a3");
    EXPECT_EQ(list.abbreviations[9], "");
    ASSERT_TRUE(addValue(list, {"z", "last"}));
    EXPECT_EQ(list[9], "last");

    replaceValue(list, 0, {"W", "Dr. Wu"});
    const std::vector<ValueEntry> entries = valueEntries(list);
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0].name, "Dr. Wu");
    EXPECT_EQ(entries[0].abbreviation, "W");
    EXPECT_EQ(entries[9].abbreviation, "z");
}

TEST(ValueLists, EntriesCountAmongTheUsedOnesWhereverTheyLie) {
    ValueList list;
    // Entries lie in slots 3 and 7 with gaps around them. Adding packs them to the front in their
    // order, each with its abbreviation, and puts the new one behind them in slot 2.
    list[3] = "ICU";
    list.abbreviations[3] = "I";
    list[7] = "ER";
    ASSERT_TRUE(addValue(list, {"L", "Lab"}));
    EXPECT_EQ(names(list), (std::vector<std::string>{"ICU", "ER", "Lab", "", "", "", "", "", "", ""}));
    EXPECT_EQ(list.abbreviations[0], "I");
    deleteValue(list, 0);
    // Only two entries are left, so index 5 names none of them, and neither does -1. Both calls
    // must leave the list as it is.
    replaceValue(list, 5, {"?", "nowhere"});
    deleteValue(list, -1);
    EXPECT_EQ(usedEntries(list), (std::vector<std::string>{"ER", "Lab"}));
}
