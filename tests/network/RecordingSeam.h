/*
 * Replaces the graphics layer with one that draws nothing and keeps deleted list names and call
 * counts for tests to read. Installing sets one global pointer, so two recorders must not be alive
 * at once.
 */
#pragma once

#include "network/GraphicsSeam.h"

#include <vector>

// Records the graphics calls of the code under test; installed for its lifetime.
class RecordingSeam : public GraphicsSeam {
public:
    RecordingSeam() { InstallGraphicsSeam(this); }
    ~RecordingSeam() override { InstallGraphicsSeam(nullptr); }
    RecordingSeam(const RecordingSeam&) = delete;
    RecordingSeam& operator=(const RecordingSeam&) = delete;

    // Names rise from 7 and are not reused after a deletion.
    unsigned int ReserveList() override { return m_nextList++; }
    void DeleteList(unsigned int name) override { m_deleted.push_back(name); }
    void UploadTexture(const RgbImage&) override { ++m_uploads; }
    void DisableTexture() override { ++m_disables; }

    unsigned int m_nextList = 7;
    std::vector<unsigned int> m_deleted;
    int m_uploads = 0;
    int m_disables = 0;
};
