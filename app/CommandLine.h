#pragma once

#include "app/language/Language.h"
#include "session/worker/PropagationSpeed.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The command line: an optional mesh file; "--lattice NX NY NZ" to start on
// that lattice; "--propagate SPEED" to start the worker at that speed once
// the window is shown; "--quit-after SECONDS" to quit after that much wall
// time with a one-line summary on stdout; "--screenshot FILE.png" to save the
// first drawn frame and quit; "--record FILE" to record the view into a video
// (or a PNG series for a ".png" name) from the start.
//
// Staging a picture, carried out once the window is shown and before any
// propagation: "--tear-strain S" sets the tear strain, "--demo NAME" runs a
// demonstration, "--force NODE FX FY FZ" puts a force on a node, "--turn AY
// AX" turns the camera (degrees about y, then x) and "--fit" fits the body
// into the view (Shift+Home), then
// "--cut X1 Y1 X2 Y2" (a scalpel stroke in client pixels) and "--passes N"
// (N single steps) run in the order given; "--strain" shows the strain colours.
// "--lesson-out FILE" and "--state-out FILE" write the run's lesson and its
// state when the window quits.
// "--language de|en" chooses the language of the window's texts.
struct CommandLineInfo {
    QString fileName;                          // mesh file to open; empty: a new document
    QString screenshotPath;                    // empty: run interactively
    QString recordPath;                        // empty: no recording at the start
    std::optional<std::array<int, 3>> lattice; // nodes along x, y, z
    std::optional<PropagationSpeed> propagate; // start the worker at this speed
    std::optional<double> quitAfter;           // wall seconds, > 0
    std::optional<float> tearStrain;           // > 0
    std::optional<int> demo;                   // command id of the demonstration
    struct Force {
        int node = 0;
        std::array<float, 3> force{}; // model units
    };
    std::vector<Force> forces;
    std::optional<std::array<float, 2>> turn; // camera angles about y and x, degrees
    bool fit = false;                         // Shift+Home after the turn
    // One step of the staging: a scalpel stroke, or a number of passes.
    struct StageStep {
        std::optional<std::array<int, 4>> stroke; // x1 y1 x2 y2, client pixels
        int passes = 0;
    };
    std::vector<StageStep> stage;
    bool strain = false;              // strain colours on
    std::optional<Language> language; // wins over the stored choice and the locale
    // Written when the window quits: after --quit-after's run, or once the
    // staging is done when nothing runs after it.
    QString lessonOut; // the run's history as a lesson
    QString stateOut;  // the state, as "Zustand speichern…" writes it
    QString error;     // non-empty: the command line cannot be carried out (one line)
};

// `arguments` without the program name (Qt's own options already removed).
CommandLineInfo ParseCommandLine(const QStringList& arguments);

// One line of usage text, for error messages.
QString CommandLineUsage();
