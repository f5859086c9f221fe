/*
 * Runs dialogs modally through one replaceable function: once a runner is installed, a dialog
 * given to RunModal goes to it rather than straight to exec.
 */
#include "app/ModalDialogs.h"

#include "res/Strings.h"

#include <QDialog>
#include <QMessageBox>
#include <utility>

namespace {
ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}
}  // namespace

int RunModal(QDialog& dialog) {
    // An empty runner, the state before any install, falls through to exec.
    if (Runner()) {
        return Runner()(dialog);
    }
    return dialog.exec();
}

void InstallModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

void ShowMessage(QWidget* parent, const QString& text, bool warning) {
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information,
                    res::QtString(res::IDS_APP_TITLE), text, QMessageBox::Ok, parent);
    RunModal(box);
}
