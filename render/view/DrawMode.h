#pragma once

// What the view draws of a body. Mesh is the picture of markers, springs and
// forces (and a textured body's surface); Surface the lit outer surface with
// the fixed markers and the force lines above it; MeshAndSurface both.
enum class DrawMode { Mesh, Surface, MeshAndSurface };

// The mode the switch goes to next: Mesh, Surface, MeshAndSurface, Mesh, ...
constexpr DrawMode NextDrawMode(DrawMode mode) {
    switch (mode) {
    case DrawMode::Mesh:
        return DrawMode::Surface;
    case DrawMode::Surface:
        return DrawMode::MeshAndSurface;
    case DrawMode::MeshAndSurface:
        break;
    }
    return DrawMode::Mesh;
}

// The mode's caption in the window.
constexpr const char* DrawModeCaption(DrawMode mode) {
    switch (mode) {
    case DrawMode::Mesh:
        return "Netz";
    case DrawMode::Surface:
        return "Oberfläche";
    case DrawMode::MeshAndSurface:
        break;
    }
    return "Netz und Oberfläche";
}
