#pragma once

#include "app/language/Language.h"

#include <QWidget>

class QTextBrowser;

// The help: a window of its own over the help pages compiled into the
// program (:/help/<de|en>/index.html): mouse, keys, menus, command line and
// the demonstrations. Not modal; the simulation goes on beside it.
class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* owner);

    // Shows, raises and activates the window on the page of `language`.
    void ShowPage(Language language);
    QTextBrowser* Browser() const { return m_browser; }

    // The page of `language` as a resource URL.
    static QUrl PageOf(Language language);

private:
    QTextBrowser* m_browser = nullptr;
};
