/*
 * Makes the action textless; the callback given to KeepTranslated sets its text from a copied text
 * source.
 */
#include "app/frame/CommandActionMaker.h"

#include <QAction>
#include <QString>

QAction* NewTranslatedAction(const CommandActionMaker& makeAction, int id, const TextSource& text,
                             QObject* owner) {
    QAction* action = makeAction(id, QString(), owner);
    KeepTranslated(*action, [action, text] { action->setText(text()); });
    return action;
}
