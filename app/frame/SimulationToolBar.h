#pragma once

#include "app/frame/CommandActionMaker.h"

class QMainWindow;
class QToolBar;

// The second dockable toolbar, "Simulation": parameter dialog (32771),
// force vector dialog (32773) and lattice rebuild (32783), each with the tool
// tip of its command string and a function key (F2, F3, F4) that none of
// accelerator table 128 uses. The keys act while the toolbar is hidden too.
// Docked at the top, right of toolbar 128; window id 32810.
// Its actions come from `makeAction`.
QToolBar* AddSimulationToolBar(QMainWindow& frame, const CommandActionMaker& makeAction);

class QAction;
class QComboBox;

// The integrator choices on the "Simulation" toolbar: the body's integrator
// ("Verfahren"), the checkable command "Vergleichen" (ID_COMPARE) and the
// integrator of the compared copy, then the checkable command "Kontakt"
// (ID_CONTACT). The frame wires them to its view.
struct IntegratorControls {
    QComboBox* integrator = nullptr;
    QAction* compare = nullptr;
    QComboBox* comparedIntegrator = nullptr;
    QAction* contact = nullptr; // "Kontakt" (ID_CONTACT), checkable, after the copy's choice
};
IntegratorControls AddIntegratorChoice(QToolBar& toolBar, const CommandActionMaker& makeAction);
