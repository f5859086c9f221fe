#pragma once

#include "session/worker/PropagationSpeed.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The command line: an optional mesh file; "--lattice NX NY NZ" to start on
// that lattice; "--propagate SPEED" to start the worker at that speed once
// the window is shown; "--quit-after SECONDS" to quit after that much wall
// time with a one-line summary on stdout; "--screenshot FILE.png" to save the
// first drawn frame and quit.
struct CommandLineInfo {
    QString fileName;                          // mesh file to open; empty: a new document
    QString screenshotPath;                    // empty: run interactively
    std::optional<std::array<int, 3>> lattice; // nodes along x, y, z
    std::optional<PropagationSpeed> propagate; // start the worker at this speed
    std::optional<double> quitAfter;           // wall seconds, > 0
    QString error; // non-empty: the command line cannot be carried out (one line)
};

// `arguments` without the program name (Qt's own options already removed).
CommandLineInfo ParseCommandLine(const QStringList& arguments);

// One line of usage text, for error messages.
QString CommandLineUsage();
