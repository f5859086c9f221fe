#pragma once

#include "app/dialogs/DialogLayout.h"
#include "app/dialogs/ModalDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QtTest>

// Answers every message box shown through RunModal while it lives,
// remembering its texts.
class MessageBoxCatcher {
public:
    MessageBoxCatcher() {
        InstallModalRunner([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                m_texts << box->text();
            }
            return int(QMessageBox::Ok);
        });
    }
    ~MessageBoxCatcher() { InstallModalRunner({}); }
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;
    const QStringList& Texts() const { return m_texts; }

private:
    QStringList m_texts;
};

inline QLineEdit* Edit(QDialog& dialog, int id) {
    auto* edit = FindControlAs<QLineEdit>(&dialog, id);
    if (edit == nullptr) {
        qFatal("no edit field %d", id);
    }
    return edit;
}

inline QCheckBox* CheckBox(QDialog& dialog, int id) {
    auto* box = FindControlAs<QCheckBox>(&dialog, id);
    if (box == nullptr) {
        qFatal("no checkbox %d", id);
    }
    return box;
}

inline void Click(QDialog& dialog, int id) {
    auto* button = FindControlAs<QPushButton>(&dialog, id);
    if (button == nullptr) {
        qFatal("no button %d", id);
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// True when the field shows its whole text: scrolled to its end (as after
// the text was set) its first character is still at its left edge, and
// scrolled to its start the last one is still at its right edge.
inline bool ShowsWholeText(QLineEdit& edit) {
    const int middle = edit.height() / 2;
    edit.setCursorPosition(int(edit.text().size()));
    edit.repaint(); // the field scrolls its text while it paints
    const bool startShown = edit.cursorPositionAt(QPoint(2, middle)) == 0;
    edit.setCursorPosition(0);
    edit.repaint();
    const bool endShown =
        edit.cursorPositionAt(QPoint(edit.width() - 3, middle)) == edit.text().size();
    return startShown && endShown;
}

// Opens the dialog without a nested event loop, as each opening does.
inline void Open(QDialog& dialog) {
    dialog.show();
    QCoreApplication::processEvents();
}
