#pragma once

#include "meshfile/import/ImportSettings.h"

#include <QDialog>

class QDoubleSpinBox;
class QSettings;

// The import dialog "Körper einlesen": mesh size (relative to the body's
// largest extent), density (0: automatisch), stiffness and damping time of a
// body read from a volume or surface file. DoModal shows it through RunModal;
// on OK the values are in Settings().
class CImportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CImportDlg(const ImportSettings& settings, QWidget* parent = nullptr);

    int DoModal();
    // The values shown, or as accepted; every other field as given.
    ImportSettings Settings() const;
    // Disables the fields that have no effect on the file to be imported
    // (the mesh size of a volume mesh, which is taken as it is).
    void ShowWhatApplies(const QString& path);

    QDoubleSpinBox* m_meshSize = nullptr;
    QDoubleSpinBox* m_density = nullptr;
    QDoubleSpinBox* m_stiffness = nullptr;
    QDoubleSpinBox* m_dampingTime = nullptr;

private:
    ImportSettings m_settings;
};

// The values an import was carried out with, for the status bar.
QString DescribeImportSettings(const ImportSettings& settings);

// The values the dialog remembers, in the group "Import"; absent or unusable
// ones keep the defaults of ImportSettings.
ImportSettings ReadImportSettings(const QSettings& settings);
void WriteImportSettings(QSettings& settings, const ImportSettings& values);
