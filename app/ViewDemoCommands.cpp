#include "app/GelvoraView.h"

// The demonstrations of the Demos menu. Each leaves the worker stopped.

void CGelvoraView::OnDemoRotation() { StopWorker(); }

void CGelvoraView::OnDemoCrash() { StopWorker(); }

void CGelvoraView::OnDemoFullGallBladder() { StopWorker(); }

void CGelvoraView::OnDemoEmptyGallBladder() { StopWorker(); }
