#pragma once

class CMainFrame;

// The "Bearbeiten" menu (before "Zustand"): Rückgängig (Ctrl+Z and
// Alt+Backspace, the accelerator table's keys) and Wiederherstellen
// (Ctrl+Y) of the last gesture, Lektion speichern… and Lektion abspielen….
void AddEditCommands(CMainFrame& frame);
