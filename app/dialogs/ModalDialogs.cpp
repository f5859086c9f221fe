/*
 * Runs dialogs through one replaceable runner: the message functions build a box and hand it to
 * RunModal, which asks the installed runner or falls back to exec().
 */
#include "app/dialogs/ModalDialogs.h"

#include "res/CommandIds.h"
#include "res/Strings.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <utility>

namespace {
// Being local to the function, the runner is constructed on first use and starts out empty.
ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}
} // namespace

int RunModal(QDialog& dialog) {
    if (Runner()) {
        return Runner()(dialog);
    }
    return dialog.exec();
}

void InstallModalRunner(ModalRunner runner) {
    Runner() = std::move(runner);
}

void ShowMessage(QWidget* parent, const QString& text, bool warning) {
    ShowCaptionedMessage(parent, res::QtString(res::IDS_APP_TITLE), text, warning);
}

void ShowCaptionedMessage(QWidget* parent, const QString& caption, const QString& text,
                          bool warning) {
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information, caption, text,
                    QMessageBox::Ok, parent);
    RunModal(box);
}

QString DescribeDialog(const QDialog& dialog) {
    QStringList lines{dialog.windowTitle()};
    // A message box offers its text directly, so its internal labels need no search.
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
        lines.append(box->text());
    } else {
        const auto labels = dialog.findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            // A label without text, such as an estimate not shown, would add a blank line.
            if (!label->text().isEmpty()) {
                lines.append(label->text());
            }
        }
    }
    return lines.join(QLatin1Char('\n'));
}
