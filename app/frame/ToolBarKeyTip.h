#pragma once

#include <QString>

class QToolBar;

// The keys of the view, as one tool tip over a toolbar's own area (its
// handle, separators and free space). A button keeps its own tool tip, and a
// button without one still shows none.
void ShowKeysOverToolBar(QToolBar& toolBar);

// The text of that tool tip.
QString ViewKeysText();
