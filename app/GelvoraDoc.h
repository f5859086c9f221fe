#pragma once

#include "app/ImportMaterial.h"
#include "meshfile/import/ImportSettings.h"

#include <QString>
#include <optional>

class CGelvoraView;

// The document: no data of its own, never modified, writes nothing. Opening
// it reads a mesh-definition file, or imports a volume or surface mesh, into
// the view in place of its mesh. Window thread only.
class CGelvoraDoc {
public:
    CGelvoraDoc() = default;

    void SetView(CGelvoraView* view) { m_view = view; }
    CGelvoraView* GetView() const { return m_view; }

    // What the platform does for a new document; the view's mesh, parameters
    // and time stay as they are. The title becomes "Unbenannt".
    bool NewDocument();
    // False, after a message with the file name, when the file cannot be
    // opened for reading (the view is then untouched). Otherwise stops the
    // worker, replaces the view's mesh by the one read from the file, shows
    // the error dialog on a reader error, resets the time and returns true.
    bool OpenDocument(const QString& path);

    // Files whose kind is not the mesh-definition format (ImportKindOf) are
    // imported instead: on a thread of their own, with a progress dialog
    // whose cancel button stops the import. The view keeps its body (and its
    // worker runs on) until the new one is ready; a failed or cancelled
    // import leaves it as it was and says why in a message. An imported body
    // is drawn as "Oberfläche"; a mesh-definition file as "Netz".
    bool ImportDocument(const QString& path);
    // What imports are told (mesh size, density, stiffness, damping); the
    // cancel flag is the document's own.
    void SetImportSettings(const ImportSettings& settings) { m_importSettings = settings; }
    const ImportSettings& GetImportSettings() const { return m_importSettings; }
    // The material the next imports make their bodies of; none: the parameters'.
    void SetImportMaterial(const std::optional<ImportMaterial>& material) {
        m_importMaterial = material;
    }
    const std::optional<ImportMaterial>& GetImportMaterial() const { return m_importMaterial; }
    // True when the last open was an import that was cancelled.
    bool LastOpenCancelled() const { return m_lastOpenCancelled; }

    // The path of the open document and the title it gives the window.
    void SetPathName(const QString& path);
    const QString& GetPathName() const { return m_pathName; }
    // The file's name; without a file "Unbenannt" in the installed language.
    QString GetTitle() const;

private:
    CGelvoraView* m_view = nullptr;
    ImportSettings m_importSettings;
    std::optional<ImportMaterial> m_importMaterial;
    bool m_lastOpenCancelled = false;
    QString m_pathName;
    QString m_title;
};
