#pragma once

#include "render/view/DrawMode.h"

class CMainFrame;
class QToolBar;

// The toolbar "Darstellung": one button (and the key F12, also while the
// toolbar is hidden) that switches what the view draws of the body, and the
// button "Dehnung" (F11) that switches the strain colours on and off, down
// while they are on. Adds it to the frame's top area and returns it.
QToolBar* AddDrawingToolBar(CMainFrame& frame);
// Puts the "Dehnung" button down or up, as the view's strain colours are.
void ShowStrainState(CMainFrame& frame, bool on);
// Shows the current drawing mode on the F12 button: its picture and its tip.
void ShowDrawModeState(CMainFrame& frame, DrawMode mode);
