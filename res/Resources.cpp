/*
 * Holds the main menu, the shortcut keys, the toolbar and the speed buttons as constant tables,
 * which four functions hand out as spans. A caller walks a span in order and reads command ids
 * with their texts, keys or image paths. The tables have static storage, so the spans and the
 * pointers in them stay valid for the whole run. Menu and button texts come out in source form;
 * the caller has to translate them with context kMenuContext.
 */
#include "res/Resources.h"

#include "res/CommandIds.h"

#include <QtGlobal>
#include <array>

namespace res {
namespace {

// QT_TRANSLATE_NOOP leaves the literal as it is and only marks it for lupdate; the context written
// in it must match kMenuContext, or the later lookup misses.
constexpr std::array kFileItems = {
    MenuItem{ID_FILE_NEW, QT_TRANSLATE_NOOP("Menu", "&New\tCtrl+N"), true},
    MenuItem{ID_FILE_OPEN, QT_TRANSLATE_NOOP("Menu", "&Open...\tCtrl+O"), true},
    MenuItem{ID_FILE_SAVE, QT_TRANSLATE_NOOP("Menu", "&Save\tStrg+S"), true},
    MenuItem{ID_FILE_SAVE_AS, QT_TRANSLATE_NOOP("Menu", "Save &As..."), true},
    MenuItem{0, "", false},
    MenuItem{ID_FILE_MRU_FILE1, QT_TRANSLATE_NOOP("Menu", "Recent File"), true},
    MenuItem{0, "", false},
    MenuItem{ID_APP_EXIT, QT_TRANSLATE_NOOP("Menu", "E&xit"), false},
};

constexpr std::array kDemoItems = {
    MenuItem{ID_DEMO_ROTATION, QT_TRANSLATE_NOOP("Menu", "&Rotation"), false},
    MenuItem{ID_DEMO_CRASH, QT_TRANSLATE_NOOP("Menu", "&Crash"), false},
    MenuItem{ID_DEMO_FULL_GALL_BLADDER, QT_TRANSLATE_NOOP("Menu", "Shaking &full gall bladder"),
             false},
    MenuItem{ID_DEMO_EMPTY_GALL_BLADDER, QT_TRANSLATE_NOOP("Menu", "Shaking &empty gall bladder"),
             false},
};

constexpr std::array kViewItems = {
    MenuItem{ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("Menu", "&Toolbar"), false},
};

constexpr std::array kHelpItems = {
    MenuItem{ID_APP_ABOUT, QT_TRANSLATE_NOOP("Menu", "&About Gelvora..."), false},
};

// Each popup holds a span over one of the arrays above, so those need static storage and must come
// first. A popup's gray flag is separate from the flags of its items.
constexpr std::array kMenu = {
    MenuPopup{QT_TRANSLATE_NOOP("Menu", "&File"), true, kFileItems},
    MenuPopup{QT_TRANSLATE_NOOP("Menu", "&Demos"), false, kDemoItems},
    MenuPopup{QT_TRANSLATE_NOOP("Menu", "&View"), false, kViewItems},
    MenuPopup{QT_TRANSLATE_NOOP("Menu", "&?"), false, kHelpItems},
};

// Two keys may share one id, as Ctrl+Z and Alt+Backspace do for ID_EDIT_UNDO, so a reader must not
// assume one key per command.
constexpr std::array kAccelerators = {
    Accelerator{"Ctrl+N", ID_FILE_NEW},         Accelerator{"Ctrl+O", ID_FILE_OPEN},
    Accelerator{"Ctrl+S", ID_FILE_SAVE},        Accelerator{"Ctrl+Z", ID_EDIT_UNDO},
    Accelerator{"Alt+Backspace", ID_EDIT_UNDO}, Accelerator{"Ctrl+X", ID_EDIT_CUT},
    Accelerator{"Shift+Del", ID_EDIT_CUT},      Accelerator{"Ctrl+C", ID_EDIT_COPY},
    Accelerator{"Ctrl+Ins", ID_EDIT_COPY},      Accelerator{"Ctrl+V", ID_EDIT_PASTE},
    Accelerator{"Shift+Ins", ID_EDIT_PASTE},    Accelerator{"F6", ID_NEXT_PANE},
    Accelerator{"Shift+F6", ID_PREV_PANE},
};

// Separators carry a null image, so test the id before using the path. InitResources must have run
// before the images are loaded.
constexpr std::array kToolbar = {
    ToolbarButton{ID_APP_ABOUT, ":/res/images/toolbar_about.png"},
    ToolbarButton{0, nullptr},
    ToolbarButton{ID_PROPAGATE, ":/res/images/toolbar_propagate.png"},
    ToolbarButton{ID_STOP, ":/res/images/toolbar_stop.png"},
    ToolbarButton{0, nullptr},
    ToolbarButton{ID_CLEAR_FORCES, ":/res/images/toolbar_clear_forces.png"},
};

// The tool tips in the string table name these keys too, Ctrl+1 as Strg+1, so change both
// together.
constexpr std::array kSpeedButtons = {
    SpeedButton{ID_SPEED_QUARTER, QT_TRANSLATE_NOOP("Menu", "¼×"), "Ctrl+1"},
    SpeedButton{ID_SPEED_REALTIME, QT_TRANSLATE_NOOP("Menu", "Echtzeit"), "Ctrl+2"},
    SpeedButton{ID_SPEED_FOUR, QT_TRANSLATE_NOOP("Menu", "4×"), "Ctrl+3"},
    SpeedButton{ID_SPEED_SIXTEEN, QT_TRANSLATE_NOOP("Menu", "16×"), "Ctrl+4"},
    SpeedButton{ID_SPEED_MAXIMUM, QT_TRANSLATE_NOOP("Menu", "Maximal"), "Ctrl+5"},
};

} // namespace

std::span<const MenuPopup> MainMenu() {
    return kMenu;
}
std::span<const Accelerator> MainAccelerators() {
    return kAccelerators;
}
std::span<const ToolbarButton> MainToolbar() {
    return kToolbar;
}
std::span<const SpeedButton> SpeedButtons() {
    return kSpeedButtons;
}

} // namespace res
