#pragma once

class CMainFrame;
class QToolBar;

// The "Zustand" menu (before the help menu) and its buttons at the end of
// the "Simulation" toolbar: Zurücksetzen (Ctrl+R), Einzelschritt (F7),
// Zustand speichern…, Zustand laden… and Aufnahme (checked while recording).
void AddStateCommands(CMainFrame& frame, QToolBar& simulationToolBar);
