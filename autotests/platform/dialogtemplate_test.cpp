/*
 * Checks the dialog templates as plain data, without opening a dialog. The tests walk
 * kAllTemplates and look for repeated ids, controls outside their dialog, double listings and
 * missing header controls. A template left out of that list is not checked here.
 */
#include "dialogs/alltemplates.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Returns a pointer into the template's own table, or null if the id is missing; with a repeated
// id the first entry wins.
const ControlTemplate* find(const DialogTemplate& t, int id) {
    for (const ControlTemplate& c : t.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Frame and size must both match: a FullScreen template of any other size is passed over by the
// header test.
bool isHeaderScreen(const DialogTemplate& t) {
    return t.frame == DialogFrame::FullScreen && t.w == 459 && t.h == 273;
}

} // namespace

TEST(DialogTemplates, IdsAreUniqueWithinEachTemplate) {
    // Dialog ids must differ across the whole list, control ids only within one template. The
    // control id -1 is exempt and may be repeated.
    std::set<int> dialogIds;
    for (const DialogTemplate* t : kAllTemplates) {
        EXPECT_TRUE(dialogIds.insert(t->id).second) << "dialog " << t->id << " twice";
        std::map<int, int> seen;
        for (const ControlTemplate& c : t->controls)
            if (c.id != -1)
                ++seen[c.id];
        for (const auto& [id, count] : seen)
            EXPECT_EQ(count, 1) << t->className << ": control " << id;
    }
}

TEST(DialogTemplates, EveryControlLiesWithinItsDialog) {
    for (const DialogTemplate* t : kAllTemplates)
        for (const ControlTemplate& c : t->controls) {
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.w > 0 && c.h > 0) << t->className << ": control " << c.id;
            // A control may touch the right or bottom edge, as x + w may equal the dialog's width,
            // but not pass it.
            EXPECT_LE(c.x + c.w, t->w) << t->className << ": control " << c.id;
            EXPECT_LE(c.y + c.h, t->h) << t->className << ": control " << c.id;
        }
}

TEST(DialogTemplates, EveryTemplateIsListedOnceUnderItsOwnClass) {
    // The ids a screen uses are checked where it uses them: an accessor naming an id its
    // template lacks fails at once, so every screen test run covers its screen's ids.
    std::set<const DialogTemplate*> listed;
    // Holds strings and not the char pointers, so that equal names are found even when stored at
    // different addresses.
    std::set<std::string> classes;
    for (const DialogTemplate* t : kAllTemplates) {
        EXPECT_TRUE(listed.insert(t).second) << t->className << " is listed twice";
        EXPECT_TRUE(classes.insert(t->className).second) << t->className << " names two templates";
    }
}

TEST(DialogTemplates, EveryFullScreenCarriesTheHeader) {
    const std::pair<int, ControlKind> header[] = {
        {header::Logo, ControlKind::Picture},
        {header::Title, ControlKind::Static},
        {header::Thermometer, ControlKind::OwnerButton},
        {header::Temperature, ControlKind::Static},
        {header::ClockButton, ControlKind::OwnerButton},
        {header::Time, ControlKind::Static},
        {header::Lamp, ControlKind::OwnerButton},
        {header::Keyboard, ControlKind::OwnerButton},
        {header::Return, ControlKind::OwnerButton},
        {header::Rule, ControlKind::Picture},
    };
    int screens = 0;
    for (const DialogTemplate* t : kAllTemplates) {
        if (!isHeaderScreen(*t))
            continue;
        ++screens;
        for (const auto& [id, kind] : header) {
            const ControlTemplate* c = find(*t, id);
            // Ends the test on a missing control, because the next line dereferences the pointer.
            // The logo is in the table too, so the lookup after the loop cannot give null.
            ASSERT_NE(c, nullptr) << t->className << ": header control " << id;
            EXPECT_EQ(c->kind, kind) << t->className << ": header control " << id;
        }
        // The logo sends the clicks that open the About box.
        EXPECT_TRUE(find(*t, header::Logo)->style & Style::Notify) << t->className;
    }
    // Without a lower bound the test would pass even if no template matched isHeaderScreen.
    EXPECT_GE(screens, 2);
}

// Ties the 459 by 273 units that isHeaderScreen looks for to a display of 800 by 480 pixels. Zero
// must map to zero, so that a control at the origin sits right at the edge.
TEST(DialogTemplates, AFullScreenFillsTheDisplay) {
    EXPECT_EQ(duToPixelsX(459), 800);
    EXPECT_EQ(duToPixelsY(273), 480);
    EXPECT_EQ(duToPixelsX(0), 0);
    EXPECT_EQ(duToPixelsY(0), 0);
}
