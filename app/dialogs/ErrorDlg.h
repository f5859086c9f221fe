#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// Dialog 134: the mesh reader's error report, caption "Error". The three
// texts are set before DoModal and shown in the statics 1015 (function),
// 1017 (line) and 1016 (error message).
class CErrorDlg : public QDialog {
    Q_OBJECT
public:
    // Longest text a static of the dialog takes, characters.
    static constexpr int kMaxTextLength = 255;

    explicit CErrorDlg(QWidget* parent = nullptr);

    // Fills the statics, then shows the dialog modally; returns the result code.
    int DoModal();

    QString m_functionText;
    QString m_lineText;
    QString m_errorText;

protected:
    // Writes the three texts (cut to kMaxTextLength) into their statics.
    void OnInitDialog();

private:
    QLabel* m_function;
    QLabel* m_line;
    QLabel* m_error;
};
