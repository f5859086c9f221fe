/*
 * Shows one list of keys as the tool tip of a toolbar's free area by filtering the toolbar's
 * events. The filter is a child of the toolbar and so lives exactly as long as the toolbar it
 * refers to.
 */
#include "app/frame/ToolBarKeyTip.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

class CKeyTipFilter : public QObject {
public:
    explicit CKeyTipFilter(QToolBar& toolBar) : QObject(&toolBar), m_toolBar(toolBar) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_toolBar || event->type() != QEvent::ToolTip) {
            return false;
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        // The position is relative to the toolbar, as childAt expects. Free space gives null and a
        // separator gives a widget that is no QToolButton, so both get the list.
        if (qobject_cast<QToolButton*>(m_toolBar.childAt(help->pos())) != nullptr) {
            // Passed up from a button without a tool tip: it shows none.
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), ViewKeysText(), &m_toolBar);
        }
        // Ends the handling here, so the toolbar's own tool tip code does not run after it.
        return true;
    }

private:
    QToolBar& m_toolBar;
};

} // namespace

// Looked up on every call, so the text follows the language without being registered with
// KeepTranslated.
QString ViewKeysText() {
    return QCoreApplication::translate(
        "ToolBarKeyTip", "F1 Hilfe · F5 Propagieren · Umschalt+F5 Stop · F8 Kräfte löschen\n"
                         "F2 Parameter · F3 Kraftvektor · F4 Gitter · Strg+1 … Strg+5 Tempo\n"
                         "F9 Energie · F11 Dehnung · F12 Darstellung\n"
                         "Pos1 Kamera zurücksetzen · Umschalt+Pos1 Körper einpassen\n"
                         "Strg+Linksziehen Knoten ziehen · Strg+Rechtsklick Knoten "
                         "festsetzen/freigeben · Strg Knoten zeigen\n"
                         "Strg+Umschalt+Linksziehen schneiden");
}

void ShowKeysOverToolBar(QToolBar& toolBar) {
    toolBar.installEventFilter(new CKeyTipFilter(toolBar));
}
