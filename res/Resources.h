#pragma once

#include <span>

// Menu 128, accelerator table 128 and toolbar 128 as data. The frame builds
// its Qt menu, shortcuts and toolbar from these tables.

namespace res {

inline constexpr const char* kMenuContext = "Menu";

// One entry of a popup; id 0 is a separator. Text as in the resource: "&"
// marks the mnemonic, a tab separates the shortcut text. The texts of the
// menu and of the speed buttons are translation sources of context "Menu".
struct MenuItem {
    int id;
    const char* text;
    bool grayed;
};

struct MenuPopup {
    const char* text;
    bool grayed; // the popup itself cannot be opened
    std::span<const MenuItem> items;
};

struct Accelerator {
    const char* key; // Qt portable key text, for example "Ctrl+N" or "Shift+Del"
    int id;
};

// One button of a toolbar; id 0 is a separator. image: Qt resource path.
struct ToolbarButton {
    int id;
    const char* image;
};

// A speed choice of the "Simulation" toolbar: a checkable text button with a key.
struct SpeedButton {
    int id;
    const char* label; // button text
    const char* key;   // Qt portable key text; none of them is in the accelerator table
};

std::span<const MenuPopup> MainMenu();
std::span<const Accelerator> MainAccelerators();
std::span<const ToolbarButton> MainToolbar();
// The speed choices of the "Simulation" toolbar, slowest first: 1/4, real
// time, 4, 16, maximal.
std::span<const SpeedButton> SpeedButtons();

// Toolbar buttons are 16 x 15 pixels.
inline constexpr int kToolbarImageWidth = 16;
inline constexpr int kToolbarImageHeight = 15;

// Application icon 128 and document icon 129 (Qt resource paths).
inline constexpr const char* kAppIcon16 = ":/res/images/gelvora_16.png";
inline constexpr const char* kAppIcon32 = ":/res/images/gelvora_32.png";
inline constexpr const char* kAppIcon48 = ":/res/images/gelvora_48.png";
inline constexpr const char* kDocumentIcon = ":/res/images/document_32.png";

} // namespace res
