#pragma once

#include <QDialog>

// Dialog 100: the about box, caption "Info about Gelvora". No behaviour
// beyond closing with OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    int DoModal();
};
