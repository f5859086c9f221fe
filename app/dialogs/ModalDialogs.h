#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Every modal dialog and message box of the window goes through RunModal, so
// that tests (and unattended runs) can answer them without blocking.

// Answers a dialog instead of exec(): gets the prepared dialog, returns its
// result code (QDialog::Accepted, QDialog::Rejected or a button code).
using ModalRunner = std::function<int(QDialog& dialog)>;

// dialog.exec(), or the installed runner's answer.
int RunModal(QDialog& dialog);
// Installs a runner; an empty one restores exec(). Window thread only.
void InstallModalRunner(ModalRunner runner);

// A message box with a single OK button, captioned with the application's
// title "Gelvora". `warning` picks the warning icon instead of information.
void ShowMessage(QWidget* parent, const QString& text, bool warning = true);
// The same with another caption.
void ShowCaptionedMessage(QWidget* parent, const QString& caption, const QString& text,
                          bool warning = true);

// All visible texts of a dialog (title, labels, message-box text), one a
// line: how an unattended run reports a dialog instead of showing it.
QString DescribeDialog(const QDialog& dialog);
