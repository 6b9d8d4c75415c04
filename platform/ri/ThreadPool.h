// The process's worker threads for writing RIB. The RenderMan Interface is a
// sequential API: a request hands pieces of its own work to the pool and waits for
// them before it returns, so callers never see a thread.
#pragma once

#include <atomic>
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
    PoolTask(const PoolTask&) {}
    PoolTask& operator=(const PoolTask&) { return *this; }
    ~PoolTask() = default;

  private:
    friend class ThreadPool;
    // Changed under the pool's mutex; read without it by waiters that spin.
    std::atomic<bool> done_{true};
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
    // Spins a little while, without the lock, until the condition holds: a request
    // hands out work in bursts a few tens of microseconds apart, and a thread put to
    // sleep between them takes longer than that to wake.
    template <typename Condition>
    static bool spinUntil(Condition condition);

    std::mutex mutex_;
    std::condition_variable workArrived_;
    std::condition_variable taskDone_;
    std::deque<PoolTask*> queue_;
    std::atomic<std::size_t> queued_{0};  // queue_.size(), for spinning threads
    std::vector<std::thread> threads_;
    unsigned wanted_ = 0;
};

}  // namespace ri
