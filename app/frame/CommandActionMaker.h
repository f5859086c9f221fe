#pragma once

#include "app/language/KeepTranslated.h"

#include <functional>

class QAction;
class QObject;
class QString;

// Makes an action owned by `owner` whose trigger issues command `id` to the
// frame, with the command's prompt as its status tip. The frame hands one to
// the menus and toolbars it is built from, so they need not know the frame.
using CommandActionMaker = std::function<QAction*(int id, const QString& text, QObject* owner)>;

// An action from `makeAction` whose text is looked up in the installed
// language from `text`, now and after every change of the language.
QAction* NewTranslatedAction(const CommandActionMaker& makeAction, int id, const TextSource& text,
                             QObject* owner);
