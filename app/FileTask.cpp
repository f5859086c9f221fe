/*
 * Runs one function on its own thread and returns to the owner through a queued signal; a joinable
 * m_thread marks the task as busy.
 */
#include "app/FileTask.h"

CFileTask::CFileTask(QObject* parent) : QObject(parent) {
    connect(this, &CFileTask::WorkEnded, this, &CFileTask::Finish, Qt::QueuedConnection);
}

CFileTask::~CFileTask() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool CFileTask::Run(std::function<void()> work, std::function<void()> finish) {
    if (IsBusy()) {
        return false;
    }
    m_finish = std::move(finish);
    m_thread = std::thread([this, work = std::move(work)] {
        work();
        emit WorkEnded();
    });
    return true;
}

void CFileTask::Finish() {
    if (!m_thread.joinable()) {
        return;
    }
    m_thread.join();
    // Moved out first, after the join, so that the function may itself call Run and store a new
    // one.
    std::function<void()> finish = std::move(m_finish);
    m_finish = nullptr;
    if (finish) {
        finish();
    }
}
