/*
 * Opens files into the view and keeps the path and title the window shows. OpenDocument sorts a
 * path by kind: imports go through ImportDocument, scenes and saved states to the view's own
 * loaders, and the rest is read as a mesh definition that replaces the view's mesh. The view must
 * be set first, or opening returns false. Neither open method touches the path or title, which
 * change only through SetPathName and NewDocument.
 */
#include "app/GelvoraDoc.h"

#include "app/DocumentImport.h"
#include "app/GelvoraView.h"
#include "app/dialogs/ErrorDlg.h"
#include "app/dialogs/ModalDialogs.h"
#include "meshfile/MeshError.h"
#include "meshfile/state/MeshTextureName.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "session/bodies/BodySource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <optional>

bool CGelvoraDoc::NewDocument() {
    m_pathName.clear();
    m_title.clear();
    return true;
}

QString CGelvoraDoc::GetTitle() const {
    return m_pathName.isEmpty() ? res::QtString(res::IDS_UNTITLED) : m_title;
}

bool CGelvoraDoc::OpenDocument(const QString& path) {
    if (BodyFileKindOf(QFile::encodeName(path).toStdString()) == BodyFileKind::Import) {
        return ImportDocument(path);
    }
    m_lastOpenCancelled = false;
    if (!m_view || !CanOpenForReading(m_view, path)) {
        return false;
    }
    // A saved state or a scene opens as such whatever its name.
    switch (BodyFileKindOfContent(QFile::encodeName(path).toStdString())) {
    case BodyFileKind::Scene:
        return m_view->OpenScene(path, m_importSettings);
    case BodyFileKind::State:
        return m_view->LoadStateNow(path);
    case BodyFileKind::Import:
    case BodyFileKind::MeshDefinition:
        break;
    }
    // Copied before ReplaceMesh, so the new body is built with the parameters in force before the
    // exchange.
    const SimulationParameters parameters = m_view->Session().CurrentParameters();
    // The worker stops and the old mesh goes before the new file is read.
    const bool outOfMemory = !m_view->ReplaceMesh(
        command::MeshFileBody{QFile::encodeName(path).toStdString(), parameters});
    int error = Ok;
    long errorLine = 0;
    QString errorMessage;
    if (const std::optional<CSession::BodyInfo> body = m_view->Session().Body();
        !outOfMemory && body) {
        error = body->error;
        errorLine = body->errorLine;
        errorMessage = QString::fromStdString(body->errorMessage);
    }
    // A body with a reader error is not kept as the start.
    if (!outOfMemory && error == Ok) {
        // Reset puts the body back with its bitmap.
        m_view->Session().KeepStart(MeshFileTextureName(QFile::encodeName(path).toStdString()));
    }
    m_view->SetDrawMode(DrawMode::Mesh);
    m_view->update();

    // The messages come last: update() only queues a paint, which the dialog's event loop can then
    // carry out behind it.
    if (outOfMemory) {
        ShowMessage(m_view,
                    res::QtString(res::IDS_FILE_NO_MEMORY).arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // A reader error still ends in true, because the old mesh has already been replaced.
    if (error != Ok) {
        CErrorDlg dialog(m_view);
        // The formats are translated whole; a translation keeps their conversions.
        const auto format = [](const char* source) {
            // Returns the bytes by value; each temporary lives until its asprintf call ends, so
            // constData() stays valid there.
            return QCoreApplication::translate("CGelvoraDoc", source).toUtf8();
        };
        dialog.m_functionText = QString::asprintf(
            "%s", format(QT_TRANSLATE_NOOP("CGelvoraDoc", "Function: File Open")).constData());
        dialog.m_lineText = QString::asprintf(
            format(QT_TRANSLATE_NOOP("CGelvoraDoc", "line: %ld")).constData(), errorLine);
        dialog.m_errorText =
            QString::asprintf(format(QT_TRANSLATE_NOOP("CGelvoraDoc", "error: %d, %s")).constData(),
                              error, errorMessage.toUtf8().constData());
        dialog.DoModal();
    }
    return true;
}

bool CGelvoraDoc::ImportDocument(const QString& path) {
    m_lastOpenCancelled = false;
    if (!m_view) {
        return false;
    }
    const ImportOutcome outcome = ImportIntoView(*m_view, path, m_importSettings, m_importMaterial);
    // Failure and cancelling both return false; this flag tells them apart.
    m_lastOpenCancelled = outcome == ImportOutcome::Cancelled;
    return outcome == ImportOutcome::Imported;
}

void CGelvoraDoc::SetPathName(const QString& path) {
    // A relative path is resolved against the current directory now, so "a/b.txt" is stored in
    // full and titled "b.txt".
    m_pathName = QFileInfo(path).absoluteFilePath();
    m_title = QFileInfo(path).fileName();
}
