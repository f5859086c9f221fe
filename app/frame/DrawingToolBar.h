#pragma once

class CMainFrame;
class QToolBar;

// The toolbar "Darstellung": one button (and the key F12, also while the
// toolbar is hidden) that switches what the view draws of the body. Adds it
// to the frame's top area and returns it.
QToolBar* AddDrawingToolBar(CMainFrame& frame);
