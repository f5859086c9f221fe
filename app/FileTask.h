#pragma once

#include <QObject>
#include <functional>
#include <thread>

// One piece of file work (saving or loading a state) on a thread of its
// own, so the window keeps answering; its result is taken on the owner's
// thread once the work has ended.
//
// Threads: Run and IsBusy on the owner's thread. `work` runs on the task's
// thread; `finish` on the owner's thread after that thread is joined, so
// whatever `work` wrote is seen there. The destructor waits for the work.
class CFileTask : public QObject {
    Q_OBJECT
public:
    explicit CFileTask(QObject* parent = nullptr);
    ~CFileTask() override;

    // False, running nothing, while earlier work is not finished.
    bool Run(std::function<void()> work, std::function<void()> finish);
    bool IsBusy() const { return m_thread.joinable(); }

signals:
    void WorkEnded(); // emitted on the task's thread, queued to the owner's

private:
    void Finish();

    std::thread m_thread;
    std::function<void()> m_finish;
};
