#pragma once

#include "app/ImportMaterial.h"
#include "meshfile/import/ImportSettings.h"

#include <QString>
#include <optional>

class CGelvoraView;
class QWidget;

// Step 1 of every open: the file must be a readable regular file; otherwise a
// message over `parent` names it and the answer is false.
bool CanOpenForReading(QWidget* parent, const QString& path);

// How an import into the view ended.
enum class ImportOutcome { Imported, Failed, Cancelled };

// A volume or surface mesh read on a thread of its own while the window waits
// in a progress dialog whose cancel button stops the import. The view keeps
// its body (and its worker runs on) until the new one is ready; a failed or
// cancelled import leaves it as it was and says why in a message. An
// imported body is drawn as "Oberfläche".
// With `material`, the body is made of it instead of the parameters' material
// (the import's own parameters say so, so that a reset or a replay makes it
// alike).
ImportOutcome ImportIntoView(CGelvoraView& view, const QString& path,
                             const ImportSettings& settings,
                             const std::optional<ImportMaterial>& material = std::nullopt);
