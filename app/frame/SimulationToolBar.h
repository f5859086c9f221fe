#pragma once

class CMainFrame;
class QToolBar;

// The second dockable toolbar, "Simulation": parameter dialog (32771),
// force vector dialog (32773) and lattice rebuild (32783), each with the tool
// tip of its command string and a function key (F2, F3, F4) that none of
// accelerator table 128 uses. The keys act while the toolbar is hidden too.
// Docked at the top, right of toolbar 128; window id 32810.
QToolBar* AddSimulationToolBar(CMainFrame& frame);
