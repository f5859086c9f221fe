/*
 * Builds a menu of checkable entries and inserts it before the menu bar's last one. Choosing an
 * entry calls the view or the energy panel directly, or sends a command id to the frame through
 * the hooks. The marks are not the state itself: Qt flips one on a click, and the aboutToShow
 * handler sets them all again from the view and the panel. Texts stay source literals until Text
 * looks them up, so the callbacks given to KeepTranslated can repeat the lookup.
 */
#include "app/frame/DrawingMenu.h"

#include "app/GelvoraView.h"
#include "app/language/KeepTranslated.h"
#include "render/view/DrawMode.h"
#include "res/CommandIds.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// The context has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and
// returns the source text.
QString Text(const char* text) {
    return QCoreApplication::translate("DrawingMenu", text);
}

struct ModeEntry {
    DrawMode mode;
    const char* text;
};
// QT_TRANSLATE_NOOP leaves the literal as it is, so the table can be constexpr and be translated
// later. Its order is the order in the menu.
constexpr ModeEntry kModes[] = {
    {DrawMode::Mesh, QT_TRANSLATE_NOOP("DrawingMenu", "Netz")},
    {DrawMode::Surface, QT_TRANSLATE_NOOP("DrawingMenu", "Oberfläche")},
    {DrawMode::MeshAndSurface, QT_TRANSLATE_NOOP("DrawingMenu", "Netz und Oberfläche")},
};

// An entry with its key shown beside it; the key itself stays with the
// action that has it, so that no key is taken twice. `text` is a source text.
QAction* AddEntry(QMenu& menu, const char* text, const QString& key) {
    QAction* action = menu.addAction(QString());
    KeepTranslated(*action, [action, text, key] {
        // Qt shows what follows the tab in the shortcut column: "Netz" with the key F12 becomes
        // "Netz", a tab and "F12". An empty key adds no tab.
        action->setText(key.isEmpty() ? Text(text) : Text(text) + QLatin1Char('\t') + key);
    });
    action->setCheckable(true);
    return action;
}

} // namespace

QMenu* AddDrawingMenu(QMainWindow& frame, const DrawingMenuHooks& hooks) {
    auto* menu = new QMenu(&frame);
    KeepTranslated(
        *menu, [menu] { menu->setTitle(Text(QT_TRANSLATE_NOOP("DrawingMenu", "&Darstellung"))); });
    menu->setObjectName(QStringLiteral("drawingMenu"));
    const QList<QAction*> menus = frame.menuBar()->actions();
    // The list was read before the insertion, so the menu that was last stays last. In an empty
    // bar the null pointer makes insertMenu append.
    frame.menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);

    auto* modes = new QActionGroup(menu);
    modes->setExclusive(true);
    for (const auto& [mode, text] : kModes) {
        QAction* entry = AddEntry(*menu, text, QStringLiteral("F12"));
        entry->setData(static_cast<int>(mode));
        modes->addAction(entry);
        // The hooks are copied because the handler outlives this call, and the view is asked for
        // at each click because it may not exist while the menu is built.
        QObject::connect(entry, &QAction::triggered, &frame, [hooks, mode = mode] {
            if (CGelvoraView* view = hooks.view()) {
                view->SetDrawMode(mode);
            }
        });
    }
    menu->addSeparator();
    QAction* strain =
        AddEntry(*menu, QT_TRANSLATE_NOOP("DrawingMenu", "Dehnung"), QStringLiteral("F11"));
    // Only the command is sent; the mark that Qt flipped is matched to the view at the next
    // opening.
    QObject::connect(strain, &QAction::triggered, &frame,
                     [hooks] { hooks.onCommand(res::ID_VIEW_STRAIN); });
    QAction* energy =
        AddEntry(*menu, QT_TRANSLATE_NOOP("DrawingMenu", "Energie"), QStringLiteral("F9"));
    // Qt flips the mark before it emits triggered, so the argument is already the wanted
    // visibility.
    QObject::connect(energy, &QAction::triggered, &frame, [hooks](bool on) {
        if (QWidget* panel = hooks.energyPanel()) {
            panel->setVisible(on);
        }
    });
    QAction* compare = AddEntry(*menu, QT_TRANSLATE_NOOP("DrawingMenu", "Vergleichen"), QString());
    QObject::connect(compare, &QAction::triggered, &frame,
                     [hooks] { hooks.onCommand(res::ID_COMPARE); });
    QAction* compareMaterial =
        AddEntry(*menu, QT_TRANSLATE_NOOP("DrawingMenu", "Material vergleichen"), QString());
    compareMaterial->setObjectName(QStringLiteral("compareMaterial"));
    KeepTranslated(*compareMaterial, [compareMaterial] {
        compareMaterial->setToolTip(Text(QT_TRANSLATE_NOOP(
            "DrawingMenu", "Stellt den Körper aus dem anderen Material daneben: Federn neben "
                           "finiten Elementen, mit dem zweiten Verfahren.")));
    });
    QObject::connect(compareMaterial, &QAction::triggered, &frame,
                     [hooks] { hooks.onCommand(res::ID_COMPARE_MATERIAL); });
    QAction* record = AddEntry(*menu, QT_TRANSLATE_NOOP("DrawingMenu", "Aufnahme"), QString());
    QObject::connect(record, &QAction::triggered, &frame,
                     [hooks] { hooks.onCommand(res::ID_STATE_RECORD); });
    menu->addSeparator();
    QAction* smooth =
        AddEntry(*menu, QT_TRANSLATE_NOOP("DrawingMenu", "Flüssige Darstellung"), QString());
    smooth->setObjectName(QStringLiteral("smoothTurning"));
    KeepTranslated(*smooth, [smooth] {
        smooth->setToolTip(Text(QT_TRANSLATE_NOOP(
            "DrawingMenu",
            "Beim Drehen der Kamera so viele Bilder, wie der Bildschirm zeigt, "
            "solange das Bild wenig Arbeit macht; sonst höchstens zehn je Sekunde.")));
    });
    QObject::connect(smooth, &QAction::triggered, &frame, [hooks](bool on) {
        if (CGelvoraView* view = hooks.view()) {
            view->SetSmoothTurning(on);
        }
    });

    // Every entry shows the state as it is when the menu opens.
    QObject::connect(menu, &QMenu::aboutToShow, &frame, [=] {
        CGelvoraView* view = hooks.view();
        if (view == nullptr) {
            return;
        }
        // setChecked emits toggled but not triggered, so updating the marks here sets off none of
        // the handlers above.
        for (QAction* entry : modes->actions()) {
            entry->setChecked(entry->data().toInt() == static_cast<int>(view->GetDrawMode()));
        }
        strain->setChecked(view->StrainColours());
        QWidget* panel = hooks.energyPanel();
        energy->setChecked(panel != nullptr && panel->isVisible());
        compare->setChecked(view->IsComparing());
        compareMaterial->setChecked(view->IsComparingMaterials());
        record->setChecked(view->IsRecording());
        smooth->setChecked(view->SmoothTurning());
    });
    return menu;
}
