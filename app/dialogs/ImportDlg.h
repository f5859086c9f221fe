#pragma once

#include "app/ImportMaterial.h"
#include "meshfile/import/ImportSettings.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QSettings;

// The import dialog "Körper einlesen": mesh size (relative to the body's
// largest extent), density (0: automatisch), stiffness and damping time of a
// body read from a volume or surface file, and its material: springs, or
// finite elements with E (Pa), nu and rho (kg/m^3); the fields of the other
// material are disabled. DoModal shows it through RunModal; on OK the values
// are in Settings() and Material().
class CImportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CImportDlg(const ImportSettings& settings, QWidget* parent = nullptr);

    int DoModal();
    // The values shown, or as accepted; every other field as given.
    ImportSettings Settings() const;
    // The material shown (springs at first), and as chosen; the elastic
    // values the dialog has no field for stay as given.
    void SetMaterial(const ImportMaterial& material);
    ImportMaterial Material() const;
    // Disables the fields that have no effect on the file to be imported
    // (the mesh size of a volume mesh, which is taken as it is).
    void ShowWhatApplies(const QString& path);

    QDoubleSpinBox* m_meshSize = nullptr;
    QDoubleSpinBox* m_density = nullptr;
    QDoubleSpinBox* m_stiffness = nullptr;
    QDoubleSpinBox* m_dampingTime = nullptr;
    QComboBox* m_material = nullptr; // "Federn", "FEM (finite Elemente)"
    QDoubleSpinBox* m_young = nullptr;
    QDoubleSpinBox* m_poisson = nullptr;
    QDoubleSpinBox* m_elasticDensity = nullptr;

private:
    // Enables the fields of the material chosen.
    void ShowMaterialFields();

    ImportSettings m_settings;
    fem::Material m_elastic;
};

// The values an import was carried out with, for the status bar.
QString DescribeImportSettings(const ImportSettings& settings);

// The values the dialog remembers, in the group "Import"; absent or unusable
// ones keep the defaults of ImportSettings.
ImportSettings ReadImportSettings(const QSettings& settings);
void WriteImportSettings(QSettings& settings, const ImportSettings& values);
