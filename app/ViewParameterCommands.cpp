#include "app/GelvoraView.h"

// The parameter and force-vector commands. Until their dialogs exist the
// commands only redraw.

void CGelvoraView::OnSetParameters() { RequestRedraw(); }

void CGelvoraView::OnSetForceVector() {}
