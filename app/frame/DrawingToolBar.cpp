#include "app/frame/DrawingToolBar.h"

#include "app/frame/MainFrame.h"
#include "render/view/DrawMode.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "res/Strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QToolBar>

QToolBar* AddDrawingToolBar(CMainFrame& frame) {
    auto* toolBar =
        new QToolBar(QCoreApplication::translate("DrawingToolBar", "Darstellung"), &frame);
    toolBar->setObjectName(QStringLiteral("toolbar%1").arg(res::ID_VIEW_DRAWING_TOOLBAR));
    toolBar->setIconSize(QSize(res::kToolbarImageWidth, res::kToolbarImageHeight));
    toolBar->setMovable(true);
    toolBar->setFloatable(true);
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    const int id = res::ID_VIEW_DRAW_MODE;
    const QKeySequence key(Qt::Key_F12);
    QAction* action = frame.NewCommandAction(id, res::QtToolTip(id), toolBar);
    action->setToolTip(
        QStringLiteral("%1 (%2)").arg(res::QtToolTip(id), key.toString(QKeySequence::NativeText)));
    action->setIcon(QIcon(QStringLiteral(":/res/images/toolbar_draw_mode.png")));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    toolBar->addAction(action);
    frame.addAction(action); // the key works while the toolbar is hidden

    // "Dehnung": a button that stays down while the strain colours are on.
    const int strainId = res::ID_VIEW_STRAIN;
    const QKeySequence strainKey(Qt::Key_F11);
    QAction* strain = frame.NewCommandAction(strainId, res::QtToolTip(strainId), toolBar);
    strain->setToolTip(QStringLiteral("%1 (%2)").arg(res::QtToolTip(strainId),
                                                     strainKey.toString(QKeySequence::NativeText)));
    strain->setIcon(QIcon(QStringLiteral(":/res/images/toolbar_strain.png")));
    strain->setCheckable(true);
    strain->setShortcut(strainKey);
    strain->setShortcutContext(Qt::WindowShortcut);
    toolBar->addAction(strain);
    frame.addAction(strain);
    frame.addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}

void ShowStrainState(CMainFrame& frame, bool on) {
    for (QAction* action : frame.actions()) {
        if (action->data().toInt() == res::ID_VIEW_STRAIN) {
            action->setChecked(on);
        }
    }
}
