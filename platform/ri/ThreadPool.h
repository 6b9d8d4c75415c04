// The process's worker threads for writing RIB. The RenderMan Interface is a
// sequential API: a request hands pieces of its own work to the pool and waits for
// them before it returns, so callers never see a thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ri {

class ThreadPool;

// A piece of work for the pool. run() must not throw: whoever hands a task over sizes
// every buffer it needs beforehand, so that the work itself only computes.
class PoolTask {
  public:
    virtual void run() noexcept = 0;

  protected:
    PoolTask() = default;
    PoolTask(const PoolTask&) = default;
    PoolTask& operator=(const PoolTask&) = default;
    ~PoolTask() = default;

  private:
    friend class ThreadPool;
    bool done_ = true;  // guarded by the pool's mutex
};

class ThreadPool {
  public:
    // The one pool of the process, kept as long as someone holds it.
    static std::shared_ptr<ThreadPool> shared();

    ThreadPool() = default;
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // How many threads work beside the ones that wait. Workers start with the first
    // task, so a pool that is never given work costs no thread; fewer workers leave at
    // once.
    void setWorkers(unsigned workers);

    // Queues the task; it must stay alive until wait() on it returns.
    void submit(PoolTask& task);
    // Returns once the task has run. Meanwhile the calling thread runs queued tasks
    // itself, so work gets done whether or not a worker is free, or exists at all.
    void wait(PoolTask& task);
    bool finished(const PoolTask& task);

  private:
    void startWorkers();
    void work(unsigned index);
    void runOne(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable workArrived_;
    std::condition_variable taskDone_;
    std::deque<PoolTask*> queue_;
    std::vector<std::thread> threads_;
    unsigned wanted_ = 0;
};

}  // namespace ri
