#pragma once

#include "app/frame/CommandActionMaker.h"
#include "render/view/DrawMode.h"

class QMainWindow;
class QToolBar;
class QWidget;

// The toolbar "Darstellung": one button (and the key F12, also while the
// toolbar is hidden) that switches what the view draws of the body, and the
// button "Dehnung" (F11) that switches the strain colours on and off, down
// while they are on. Adds it to the frame's top area and returns it; its
// actions come from `makeAction`.
QToolBar* AddDrawingToolBar(QMainWindow& frame, const CommandActionMaker& makeAction);
// Puts the "Dehnung" button down or up, as the view's strain colours are;
// `frame` is the window that holds the toolbar's actions.
void ShowStrainState(const QWidget& frame, bool on);
// Shows the current drawing mode on the F12 button: its picture and its tip.
void ShowDrawModeState(const QWidget& frame, DrawMode mode);
