// The view where no OpenGL context can be had at all (run with the X
// platform's GL integration switched off): the failure is reported and the
// view draws nothing and holds no mesh. Only EnsureInitialized is tried: Qt
// itself cannot show a window holding an OpenGL widget on such a platform.

#include "TestView.h"

#include <QMainWindow>
#include <QtTest>

class SceneViewNoGlTest : public QObject {
    Q_OBJECT

private slots:
    void ensureInitializedReportsTheMissingContext() {
        QMainWindow window;
        auto* view = new TestView;
        window.setCentralWidget(view);
        MessageBoxAnswerer answerer;
        view->EnsureInitialized();
        QCOMPARE(answerer.text, QStringLiteral("ChoosePixelFormat failed"));
        QCOMPARE(answerer.caption, QStringLiteral("Gelvora Test"));
        QVERIFY(!view->IsSceneReady());
        QVERIFY(view->Session().Mesh() == nullptr);
        view->RequestRedraw();
        view->BuildFloorList(-2.0f);
        QCOMPARE(view->m_floorList, -1);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Gelvora Test"));
    SceneViewNoGlTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SceneViewNoGlTest.moc"
