#pragma once

#include "app/dialogs/DialogLayout.h"

#include <QString>
#include <cstdint>
#include <string>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// Builds the controls of a dialog template: each is placed from its dialog
// units and tagged with its numeric id (SetControlId). Controls are owned by
// the dialog.
class CDialogControls {
public:
    CDialogControls(QDialog& dialog, const CDialogUnits& units);

    QPushButton* AddButton(int id, const QString& text, int x, int y, int w, int h);
    // A static text; centred horizontally when `centred`. A box of two lines
    // or more wraps the text; a one-line box grows when the text is wider.
    QLabel* AddLabel(const QString& text, int x, int y, int w, int h, bool centred = false);
    // An edit field that scrolls horizontally; `digitsOnly` accepts typed 0-9 only.
    QLineEdit* AddEdit(int id, int x, int y, int w, int h, bool digitsOnly = false,
                       bool centred = false);
    // A checkbox that toggles itself; it grows when its text is wider.
    QCheckBox* AddCheckBox(int id, const QString& text, int x, int y, int w, int h);

private:
    QDialog& m_dialog;
    const CDialogUnits& m_units;
};

// The dialog's client size in pixels for a template of w x h dialog units.
void SetTemplateSize(QDialog& dialog, const CDialogUnits& units, int w, int h);

// An edit field's text as the dialogs read it: at most its first 99 characters.
std::string FieldText(const QLineEdit& edit);
// Sets an edit field's text from a formatted number; the field grows (never
// shrinks) so that the whole text shows, as one-line labels do.
void SetFieldText(QLineEdit& edit, const std::string& text);
// Reads an edit field's number into `value`; leaves it as it was when the
// text does not begin with a number (DialogNumbers.h).
void ReadIntField(const QLineEdit& edit, std::int32_t& value);
void ReadFloatField(const QLineEdit& edit, float& value);
