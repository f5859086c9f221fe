#pragma once

class CMainFrame;

// The "Welt" menu (after "Zustand", before the help menu): Körper
// hinzufügen… (a body from any file Gelvora reads) and Gitter hinzufügen
// (the parameters' lattice), each placed above the world's other bodies.
void AddWorldCommands(CMainFrame& frame);
