#pragma once

#include <functional>

class CGelvoraView;
class QMainWindow;
class QMenu;
class QWidget;

// What the menu "Darstellung" reaches of the frame: each is asked anew when
// it is needed, since the view and the energy panel come after the menu.
struct DrawingMenuHooks {
    std::function<CGelvoraView*()> view;   // null before the frame has its view
    std::function<QWidget*()> energyPanel; // null before the frame has its view
    std::function<bool(int id)> onCommand; // issues a command to the frame
};

// The menu "Darstellung", before the help menu: the drawing modes (F12 goes
// to the next), "Dehnung" (F11), "Energie" (F9), "Vergleichen", the
// recording and "Flüssige Darstellung", each a checkable entry that shows the
// view's state whenever the menu opens and switches it when chosen.
QMenu* AddDrawingMenu(QMainWindow& frame, const DrawingMenuHooks& hooks);
