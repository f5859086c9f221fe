#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QtTest>

// Answers every message box that opens while it lives, remembering its texts.
class MessageBoxCatcher {
public:
    MessageBoxCatcher() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_texts << box->text();
                box->accept();
            }
        });
        m_timer.start();
    }
    const QStringList& Texts() const { return m_texts; }

private:
    QTimer m_timer;
    QStringList m_texts;
};

inline QLineEdit* Edit(QDialog& dialog, int id) {
    auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
    if (edit == nullptr) {
        qFatal("no edit field %d", id);
    }
    return edit;
}

inline QCheckBox* CheckBox(QDialog& dialog, int id) {
    auto* box = dialog.findChild<QCheckBox*>(QString::number(id));
    if (box == nullptr) {
        qFatal("no checkbox %d", id);
    }
    return box;
}

inline void Click(QDialog& dialog, int id) {
    auto* button = dialog.findChild<QPushButton*>(QString::number(id));
    if (button == nullptr) {
        qFatal("no button %d", id);
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens the dialog without a nested event loop, as each opening does.
inline void Open(QDialog& dialog) {
    dialog.show();
    QCoreApplication::processEvents();
}
