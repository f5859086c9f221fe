#pragma once

#include "session/bodies/BodySource.h"

#include <QString>
#include <atomic>
#include <functional>

class QWidget;

// A body made on a thread of its own while the window waits in the import's
// progress dialog ("Körper einlesen", window-modal: the window's commands
// wait, its worker and repaints go on). "Abbrechen" sets the cancel flag
// that `make` hands to the import (ImportSettings::cancel).
struct ProgressRun {
    MadeBody body;
    bool cancelled = false; // pressed, also while the body was being finished
};
ProgressRun MakeWithProgress(QWidget* window, const QString& shownName,
                             const std::function<MadeBody(const std::atomic<bool>* cancel)>& make);
