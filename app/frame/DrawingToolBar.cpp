/*
 * Builds a toolbar with two command actions and keeps their look in step with the view. The
 * actions belong to the toolbar but are also added to the frame, and the two Show functions find
 * them there by the command id in their data, which the action maker has to supply because it is
 * not set here. Both functions take the state as an argument and send no command. The pictures of
 * the drawing modes are painted in code, while the first icons come from the resources.
 */
#include "app/frame/DrawingToolBar.h"

#include "app/language/KeepTranslated.h"
#include "render/view/DrawMode.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "res/Strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

QToolBar* AddDrawingToolBar(QMainWindow& frame, const CommandActionMaker& makeAction) {
    auto* toolBar = new QToolBar(&frame);
    KeepTranslated(*toolBar, [toolBar] {
        toolBar->setWindowTitle(QCoreApplication::translate("DrawingToolBar", "Darstellung"));
    });
    // QMainWindow tells toolbars apart by object name when it saves and restores its layout, so
    // the name must stay unique and unchanged.
    toolBar->setObjectName(QStringLiteral("toolbar%1").arg(res::ID_VIEW_DRAWING_TOOLBAR));
    toolBar->setIconSize(QSize(res::kToolbarImageWidth, res::kToolbarImageHeight));
    toolBar->setMovable(true);
    toolBar->setFloatable(true);
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // Being constexpr, the id can be used in the lambda below without a capture.
    constexpr int id = res::ID_VIEW_DRAW_MODE;
    const QKeySequence key(Qt::Key_F12);
    QAction* action = makeAction(id, QString(), toolBar);
    KeepTranslated(*action, [action] { action->setText(res::QtToolTip(id)); });
    // ShowDrawModeState gives the tool tip its mode.
    action->setToolTip(
        QStringLiteral("%1 (%2)").arg(res::QtToolTip(id), key.toString(QKeySequence::NativeText)));
    action->setIcon(QIcon(QStringLiteral(":/res/images/toolbar_draw_mode.png")));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    toolBar->addAction(action);
    // This also puts the action into frame.actions(), where ShowDrawModeState looks for it.
    frame.addAction(action); // the key works while the toolbar is hidden

    // "Dehnung": a button that stays down while the strain colours are on.
    constexpr int strainId = res::ID_VIEW_STRAIN;
    const QKeySequence strainKey(Qt::Key_F11);
    QAction* strain = makeAction(strainId, QString(), toolBar);
    KeepTranslated(*strain, [strain, strainKey] {
        strain->setText(res::QtToolTip(strainId));
        strain->setToolTip(QStringLiteral("%1 (%2)").arg(
            res::QtToolTip(strainId), strainKey.toString(QKeySequence::NativeText)));
    });
    strain->setIcon(QIcon(QStringLiteral(":/res/images/toolbar_strain.png")));
    // A click flips the button before the command has run; ShowStrainState then sets it to the
    // state it is given.
    strain->setCheckable(true);
    strain->setShortcut(strainKey);
    strain->setShortcutContext(Qt::WindowShortcut);
    toolBar->addAction(strain);
    frame.addAction(strain);
    frame.addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}

namespace {

// The F12 button's picture of a mode: a net of lines, a lit face, or both.
QIcon DrawModeIcon(DrawMode mode) {
    QPixmap pixmap(res::kToolbarImageWidth, res::kToolbarImageHeight);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRect box(1, 1, res::kToolbarImageWidth - 3, res::kToolbarImageHeight - 3);
    // The face is painted first so that the net lies over it when both are shown. For the net
    // alone the ground stays transparent.
    if (mode != DrawMode::Mesh) {
        QLinearGradient light(box.topLeft(), box.bottomRight());
        light.setColorAt(0.0, QColor(235, 235, 225));
        light.setColorAt(1.0, QColor(120, 120, 115));
        painter.fillRect(box, light);
    }
    if (mode != DrawMode::Surface) {
        painter.setPen(QColor(20, 20, 20));
        for (int i = 0; i <= 3; ++i) {
            // Multiplying before dividing puts the last line on the far edge: for a box 16 wide
            // the offsets are 0, 5, 10 and 16, while dividing first would end at 15.
            const int x = box.left() + i * box.width() / 3;
            const int y = box.top() + i * box.height() / 3;
            painter.drawLine(x, box.top(), x, box.bottom());
            painter.drawLine(box.left(), y, box.right(), y);
        }
    } else {
        painter.setPen(QColor(60, 60, 60));
        painter.drawRect(box);
    }
    return QIcon(pixmap);
}

// Returns the untranslated source text; the caller looks it up in the same context. The last mode
// leaves the switch for the final return, so every path yields a text.
const char* DrawModeText(DrawMode mode) {
    switch (mode) {
    case DrawMode::Mesh:
        return QT_TRANSLATE_NOOP("DrawingToolBar", "Netz");
    case DrawMode::Surface:
        return QT_TRANSLATE_NOOP("DrawingToolBar", "Oberfläche");
    case DrawMode::MeshAndSurface:
        break;
    }
    return QT_TRANSLATE_NOOP("DrawingToolBar", "Netz und Oberfläche");
}

} // namespace

void ShowDrawModeState(const QWidget& frame, DrawMode mode) {
    const QString shown = QCoreApplication::translate("DrawingToolBar", DrawModeText(mode));
    for (QAction* action : frame.actions()) {
        // The translated name is compared, so a new mode or a changed translation redraws the
        // button, and a repeated call paints nothing. A new action has no shownMode, which reads
        // as an empty string, so the first call replaces the icon from the resources.
        if (action->data().toInt() != res::ID_VIEW_DRAW_MODE ||
            action->property("shownMode").toString() == shown) {
            continue;
        }
        action->setProperty("shownMode", shown);
        action->setIcon(DrawModeIcon(mode));
        action->setToolTip(QCoreApplication::translate("DrawingToolBar", "%1: %2 (%3)")
                               .arg(res::QtToolTip(res::ID_VIEW_DRAW_MODE), shown,
                                    QKeySequence(Qt::Key_F12).toString(QKeySequence::NativeText)));
    }
}

void ShowStrainState(const QWidget& frame, bool on) {
    for (QAction* action : frame.actions()) {
        if (action->data().toInt() == res::ID_VIEW_STRAIN) {
            // setChecked does not emit triggered, so showing the state does not issue the command
            // again.
            action->setChecked(on);
        }
    }
}
