#pragma once
#include <cstdint>
#include <span>

// Dialog templates: every screen's controls are declared once, as data, and built by
// Dialog::build(). Positions and sizes are in dialog units; a full screen of 459 x 273
// units fills the 800 x 480 pixel display.

enum class ControlKind {
    Button,      // push button
    OwnerButton, // push button painted by the screen (bitmap buttons)
    Static,      // text label
    Picture,     // image label; with Style::Notify it sends clicks
    Group,       // group box frame
    Check,       // check box
    Radio,       // radio button; Style::Group starts a new group
    Edit,        // single-line edit
    Combo,       // editable drop-down combo box
    ComboList,   // drop-down list combo box
    List,        // list view (report mode unless Style::ListMode)
    Tab,         // tab control; other controls lie over its page
    DateTime,    // date-time picker
    Progress,    // progress bar
    HScrollBar,  // horizontal scroll bar
    VScrollBar,  // vertical scroll bar
};

namespace Style {
enum : std::uint32_t {
    None = 0,
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    Default = 1u << 2,      // default push button
    ReadOnly = 1u << 3,     // edit: read-only
    Digits = 1u << 4,       // edit: digits only
    Notify = 1u << 5,       // static / picture: sends clicks
    Centre = 1u << 6,       // static: centred text
    Right = 1u << 7,        // static: right-aligned text
    Group = 1u << 8,        // first control of a radio group
    ListMode = 1u << 9,     // list: list mode rather than report
    CheckBoxes = 1u << 10,  // list: check boxes
    SingleSel = 1u << 11,   // list: single selection
    FullRow = 1u << 12,     // list: full-row select (the builder always selects whole rows)
    NoHeader = 1u << 13,    // list: no column header
    OwnerDraw = 1u << 14,   // list: owner-drawn fixed rows (the screen sets the painter up)
    Border = 1u << 15,      // static: sunken border
    Password = 1u << 16,    // edit: hide typed characters
    Transparent = 1u << 18, // static: lets clicks through to what lies below
    VCentre = 1u << 19,     // static: vertically centred text
    Large = 1u << 20,       // static: larger type (prompt lines)
    PanelKey = 1u << 21,    // button: stands for a key of the instrument's panel (clicked while hidden)
};
} // namespace Style

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text; // caption, or the artwork name of a picture (":/art/...")
    int x, y, w, h;   // dialog units
    std::uint32_t style = Style::None;
    int limit = 0; // edit: maximum number of characters (0 = none)
};

enum class DialogFrame {
    FullScreen, // no caption, fills the display
    Popup,      // small centred dialog without caption
    Captioned,  // centred dialog with a caption and a close box
};

struct DialogTemplate {
    int id;
    const char* className;
    const char* caption;
    int w, h; // dialog units
    DialogFrame frame;
    std::span<const ControlTemplate> controls;
};

// Conversion of dialog units to pixels.
constexpr int duToPixelsX(int du) {
    return (du * 800 + 229) / 459;
}
constexpr int duToPixelsY(int du) {
    return (du * 480 + 136) / 273;
}

// Ids with which modal runs end and buttons are pressed.
enum DialogResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
