#pragma once

#include "network/Mesh.h"
#include "network/SimulationParameters.h"

#include <QOpenGLWidget>
#include <atomic>
#include <memory>
#include <mutex>

// The drawing half of the system's single view: OpenGL context and
// projection, the mesh's and the floor's display lists, the camera, the
// throttled paint and the "Simulation Time" overlay. The application's
// CGelvoraView derives from it and adds the commands and the worker.
//
// Threads: everything here runs on the window thread, where the context is
// made current. The worker (in the derived class) steps m_mesh and writes
// m_simulationTime only while holding m_meshMutex; every window-thread use of
// the mesh (display-list rebuild, commands, dialogs) holds it too. Nobody
// holds it while a repaint is requested or handled.
class CSceneView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit CSceneView(QWidget* parent = nullptr);
    ~CSceneView() override;  // floor list, then mesh (context made current), then palette

    // Sets m_dirty and repaints the whole view at once (synchronously).
    void RequestRedraw();
    // Compiles the floor quad at height h unless a floor list exists.
    void BuildFloorList(float h);
    // Deletes the floor list if there is one; m_floorList becomes -1.
    void DeleteFloorList();
    // True once the OpenGL context exists and the scene start-up has run
    // (default lattice built). False after a pixel-format failure.
    bool IsSceneReady() const;
    // Creates the context and runs the scene start-up now if that has not
    // happened yet (normally it happens when the view is first shown).
    void EnsureInitialized();

    // Camera (degrees, model units); changed only by OnMouseMove.
    float m_distance = 4.5f;
    float m_angleY = 0.0f;
    float m_angleX = 0.0f;
    float m_angleZ = 0.0f;
    float m_shiftX = 0.0f;
    float m_shiftY = 0.0f;
    float m_scale = 1.0f;

    std::unique_ptr<CMesh> m_mesh;  // replaced as a whole; the worker is stopped first
    SimulationParameters m_parameters;
    std::atomic<bool> m_dirty{true};  // display lists must be rebuilt before the next drawn frame
    float m_simulationTime = 0.0f;  // s; written under m_meshMutex
    int m_floorList = -1;  // floor display list; -1: no floor
    std::mutex m_meshMutex;  // one worker pass vs. each window-thread use of the mesh

protected:
    // QOpenGLWidget hooks map onto the view's handlers.
    void initializeGL() override;  // InitOpenGL steps after the context exists, then scene start-up
    void resizeGL(int width, int height) override;  // OnSize
    void paintGL() override;  // OnDraw
    void mouseMoveEvent(QMouseEvent* event) override;  // OnMouseMove

    void InitOpenGL();
    void OnSize(int width, int height);
    void OnDraw();
    void RenderScene(float angleY, float angleX, float angleZ, float shiftX, float shiftY,
                     float scale);
    void OnMouseMove(unsigned int buttonFlags, int x, int y);  // MK_LBUTTON 0x1, MK_RBUTTON 0x2, MK_MBUTTON 0x10
};
