#pragma once

#include "app/frame/CommandActionMaker.h"

class QMainWindow;

// The "Welt" menu (after "Zustand", before the help menu): Körper
// hinzufügen… (a body from any file Gelvora reads) and Gitter hinzufügen
// (the parameters' lattice), each placed above the world's other bodies.
// Their actions come from `makeAction`.
void AddWorldCommands(QMainWindow& frame, const CommandActionMaker& makeAction);
