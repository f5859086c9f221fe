#pragma once

#include <QObject>

// In German and in English, every label, button, check box, field and choice
// of the dialogs shows its whole text in the dialog's font.
class DialogFitTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void noTextIsCut_data();
    void noTextIsCut();
};
