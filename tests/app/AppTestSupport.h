#pragma once

// Helpers of the window tests: a private settings location, dialogs that
// answer themselves, the program or a lone view in a shown window, and mesh
// files written on the fly.

#include "app/GelvoraApp.h"
#include "app/GelvoraView.h"
#include "app/dialogs/DialogLayout.h"
#include "app/dialogs/ModalDialogs.h"
#include "app/frame/MainFrame.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace apptest {

// Activating a window under Xvfb without a window manager can take seconds on a
// loaded machine; QTest's default of 5 s is too short there.
inline constexpr int kActivationTimeoutMs = 30000;

// Points every user-scope QSettings at a temporary folder, so no test ever
// reads or writes the real user's settings. Create it before the first QSettings.
class ScopedSettingsDir {
public:
    ScopedSettingsDir() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// What a modal dialog showed.
struct SeenDialog {
    QString className;
    QString title;
    QString texts; // DescribeDialog: title and every text, one a line
    QString Control(int id) const { return controls.value(id); }
    QMap<int, QString> controls; // label texts by control id (1015, 1016, 1017, ...)
};

// Answers every modal dialog at once and remembers what it showed. `answer`
// may act on the dialog (select a file, ...) and returns its result code.
class DialogRecorder {
public:
    using Answer = std::function<int(QDialog&)>;

    explicit DialogRecorder(Answer answer = {}) : m_answer(std::move(answer)) {
        InstallModalRunner([this](QDialog& dialog) { return Record(dialog); });
    }
    ~DialogRecorder() { InstallModalRunner({}); }
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    void SetAnswer(Answer answer) { m_answer = std::move(answer); }
    const std::vector<SeenDialog>& Seen() const { return m_seen; }
    void Clear() { m_seen.clear(); }

private:
    int Record(QDialog& dialog) {
        SeenDialog seen{QString::fromLatin1(dialog.metaObject()->className()),
                        dialog.windowTitle(),
                        DescribeDialog(dialog),
                        {}};
        for (int id : {1015, 1016, 1017}) {
            if (auto* label = FindControlAs<QLabel>(&dialog, id)) {
                seen.controls.insert(id, label->text());
            }
        }
        m_seen.push_back(seen);
        return m_answer ? m_answer(dialog) : int(QDialog::Accepted);
    }

    Answer m_answer;
    std::vector<SeenDialog> m_seen;
};

// Base of the tests of the whole program in its window: private settings for
// the whole test object; per test function, dialogs that answer themselves
// (BeginDialogs in init, EndApp in cleanup) and the program Start builds.
class AppWindowTest : public QObject {
protected:
    CMainFrame* Frame() const { return m_app->MainFrame(); }
    CGelvoraView* View() const { return m_app->View(); }

    void BeginDialogs() { m_dialogs = std::make_unique<DialogRecorder>(); }

    // Builds the program on `arguments` and waits until its frame is shown.
    void Start(const QStringList& arguments = {}) {
        m_app = std::make_unique<CGelvoraApp>();
        QVERIFY(m_app->InitInstance(arguments));
        QVERIFY(QTest::qWaitForWindowExposed(Frame()));
    }

    // Makes the frame the active window, so that its keys reach it.
    void Activate() {
        Frame()->activateWindow();
        QApplication::setActiveWindow(Frame());
        QVERIFY(QTest::qWaitForWindowActive(Frame(), kActivationTimeoutMs));
    }

    // The program first, then the dialog answers it may still have used.
    void EndApp() {
        m_app.reset();
        m_dialogs.reset();
    }

    ScopedSettingsDir m_settings;
    std::unique_ptr<DialogRecorder> m_dialogs;
    std::unique_ptr<CGelvoraApp> m_app;
};

// Shows a view of its own at `size` and waits until its scene is ready.
inline void ShowView(CGelvoraView& view, QSize size) {
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.IsSceneReady());
}

// Writes `text` into `dir` as `name`; returns the full path.
inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.write(text);
    return path;
}

// A valid mesh of three nodes and two springs.
inline QByteArray SmallMesh() {
    return "MESH_DEFINITION\n"
           "NODES 3\n"
           "1:(0,0,0) 0.2\n"
           "2:(0.5,0,0) 0.2\n"
           "3:(0,0.5,0) 0.2\n"
           "SPRINGS\n"
           "(1,2)\n"
           "(1,3)\n";
}

// A mesh whose NODES line is wrong (error 2 at line 2).
inline QByteArray MeshWithBadNodesLine() {
    return "MESH_DEFINITION\nNODE 3\n";
}

} // namespace apptest
