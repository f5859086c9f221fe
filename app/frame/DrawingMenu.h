#pragma once

class CMainFrame;
class QMenu;

// The menu "Darstellung", before the help menu: the drawing modes (F12 goes
// to the next), "Dehnung" (F11), "Energie" (F9), "Vergleichen", the
// recording and "Flüssige Darstellung", each a checkable entry that shows the
// view's state whenever the menu opens and switches it when chosen.
QMenu* AddDrawingMenu(CMainFrame& frame);
