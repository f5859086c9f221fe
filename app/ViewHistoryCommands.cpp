/*
 * Carries out undo, redo, and the saving and playing of lessons on the session, and writes its
 * state to a file. The menu handlers only ask for a path; SaveLesson and PlayLesson do the work
 * and also serve callers that already have one. The saving methods return the error text, empty on
 * success, while PlayLesson shows its message itself and returns false.
 */
#include "app/GelvoraView.h"
#include "app/LessonPlayer.h"
#include "app/ReasonText.h"
#include "app/dialogs/ModalDialogs.h"
#include "meshfile/state/StateFile.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "session/SavedState.h"
#include "session/history/LessonFile.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

// The "Bearbeiten" commands: undo, redo and lessons.

namespace {

// The file code takes paths as bytes, so the name is put in the encoding Qt uses for file names.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

void CGelvoraView::OnUndo() {
    if (Session().Undo()) {
        RequestRedraw();
    }
}

void CGelvoraView::OnRedo() {
    if (Session().Redo()) {
        RequestRedraw();
    }
}

QString CGelvoraView::SaveLesson(const QString& path) {
    std::string error;
    FileReason why;
    const std::optional<Lesson> lesson = Session().TakeLesson(NodeSize(), error, &why);
    // Without a lesson no file is touched, and the error from TakeLesson is the one reported.
    if (lesson) {
        error = WriteLessonFile(LocalPath(path), *lesson, &why);
    }
    return error.empty() ? QString() : ReasonWithFile(why, error);
}

QString CGelvoraView::SaveStateNow(const QString& path) {
    CSession::WorldState state = Session().TakeWorldState();
    // The settings are derived from the same taken state whose mesh is written, so the two belong
    // together.
    const StateSettings settings = SavedStateSettings(state, Session().Start(), NodeSize());
    return QString::fromStdString(WriteStateFile(LocalPath(path), state.mesh, settings));
}

void CGelvoraView::OnSaveLesson() {
    QString path =
        QFileDialog::getSaveFileName(this, res::QtToolTip(res::ID_LESSON_SAVE), QString(),
                                     tr("Lektionen (*.lesson);;Alle Dateien (*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) {
        return;
    }
    // "a" becomes "a.lesson", while "a.txt" keeps its ending.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".lesson");
    }
    if (const QString error = SaveLesson(path); !error.isEmpty()) {
        ShowMessage(this, tr("Die Lektion wurde nicht gespeichert: %1").arg(error));
    }
}

bool CGelvoraView::PlayLesson(const QString& path) {
    ReadLesson read = ReadLessonFile(LocalPath(path));
    if (!read.error.empty()) {
        ShowMessage(this, tr("Die Lektion lässt sich nicht abspielen: %1")
                              .arg(ReasonWithFile(read.why, read.error)));
        return false;
    }
    // The lesson is moved into the player, so `read` must not be used for it afterwards.
    m_lessonPlayer->Start(std::move(read.lesson), SpeedFactor(m_speed));
    return true;
}

void CGelvoraView::OnPlayLesson() {
    const QString path =
        QFileDialog::getOpenFileName(this, res::QtToolTip(res::ID_LESSON_PLAY), QString(),
                                     tr("Lektionen (*.lesson);;Alle Dateien (*)"));
    if (!path.isEmpty()) {
        PlayLesson(path);
    }
}
