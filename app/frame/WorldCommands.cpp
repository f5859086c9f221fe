/*
 * Builds a menu from a short list of commands and inserts it before the last menu of the bar.
 * Another menu inserted the same way earlier ends up to its left, so the order of the calls
 * decides the order of the menus.
 */
#include "app/frame/WorldCommands.h"

#include "app/language/KeepTranslated.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

void AddWorldCommands(QMainWindow& frame, const CommandActionMaker& makeAction) {
    auto* menu = new QMenu(&frame);
    KeepTranslated(*menu, [menu] { menu->setTitle(res::QtString(res::IDS_WORLD_MENU)); });
    // An empty menu bar has no last entry; insertMenu then gets null and appends.
    const QList<QAction*> menus = frame.menuBar()->actions();
    // Before the help menu, which stays last.
    frame.menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);
    for (const auto& [id, text] :
         {std::pair{res::ID_WORLD_ADD_BODY,
                    QT_TRANSLATE_NOOP("WorldCommands", "&Körper hinzufügen…")},
          std::pair{res::ID_WORLD_ADD_LATTICE,
                    QT_TRANSLATE_NOOP("WorldCommands", "&Gitter hinzufügen")}}) {
        QAction* action = NewTranslatedAction(
            makeAction, id,
            [text = text] { return QCoreApplication::translate("WorldCommands", text); }, menu);
        KeepTranslated(*action, [action, id = id] { action->setToolTip(res::QtToolTip(id)); });
        menu->addAction(action);
    }
}
