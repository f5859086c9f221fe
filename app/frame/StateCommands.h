#pragma once

#include "app/frame/CommandActionMaker.h"

class QMainWindow;
class QToolBar;

// The "Zustand" menu (before the help menu) and its buttons at the end of
// the "Simulation" toolbar: Zurücksetzen (Ctrl+R), Einzelschritt (F7),
// Zustand speichern…, Zustand laden… and Aufnahme (checked while recording).
// Their actions come from `makeAction`.
void AddStateCommands(QMainWindow& frame, QToolBar& simulationToolBar,
                      const CommandActionMaker& makeAction);
