// Shows the default 4 x 4 x 4 lattice in a window, to try the mouse by hand:
// left button turns, right button shifts, middle button zooms and rolls.
// Run: build/tests/render/gelvora_view_demo

#include "render/view/SceneView.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Gelvora"));
    CSceneView view;
    view.setWindowTitle(QStringLiteral("Gelvora view"));
    view.resize(800, 600);
    view.show();
    return QApplication::exec();
}
