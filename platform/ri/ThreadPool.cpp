/*
 * Runs queued tasks on worker threads and on the threads that wait for them. A task is queued by
 * submit, taken from the front by whichever thread is free, and marked done under the mutex, which
 * also guards the queue, the threads and the wanted count. Idle threads spin briefly on atomics
 * before they sleep on a condition variable.
 */
#include "ThreadPool.h"

#include <chrono>
#include <system_error>

namespace ri {

std::shared_ptr<ThreadPool> ThreadPool::shared() {
    // Plain statics, so that unloading the library (a bridge freed after End) frees
    // them too instead of leaving the pool's bookkeeping behind at every load. A stream
    // keeps its own reference to the pool once it has one.
    static std::mutex guard;
    // Weak, so the pool ends with its last holder; the next call makes a new one, which has no
    // workers until setWorkers is called.
    static std::weak_ptr<ThreadPool> current;
    std::lock_guard<std::mutex> lock(guard);
    std::shared_ptr<ThreadPool> pool = current.lock();
    if (!pool) {
        pool = std::make_shared<ThreadPool>();
        current = pool;
    }
    return pool;
}

namespace {
constexpr auto kSpinTime = std::chrono::microseconds(100);
}  // namespace

// Joins the workers, since destroying a joinable std::thread ends the process.
ThreadPool::~ThreadPool() { setWorkers(0); }

template <typename Condition>
bool ThreadPool::spinUntil(Condition condition) {
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (unsigned i = 1;; ++i) {
        if (condition()) return true;
        // The clock is read only every 64th turn, to keep the spin cheap.
        if (i % 64 == 0 && std::chrono::steady_clock::now() > until) return false;
    }
}

void ThreadPool::setWorkers(unsigned workers) {
    std::vector<std::thread> leaving;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = workers;
        // Going from 8 workers to 4 moves out indexes 4 to 7. They are joined after the mutex is
        // released, because a worker needs it to see that it must leave.
        for (std::size_t i = workers; i < threads_.size(); ++i) leaving.push_back(std::move(threads_[i]));
        if (threads_.size() > workers) threads_.resize(workers);
    }
    workArrived_.notify_all();
    for (std::thread& thread : leaving) thread.join();
}

// Called with the mutex held. A new thread's index is its place in the vector, which work()
// compares with the wanted count.
void ThreadPool::startWorkers() {
    while (threads_.size() < wanted_) {
        try {
            threads_.emplace_back(&ThreadPool::work, this, static_cast<unsigned>(threads_.size()));
        } catch (const std::system_error&) {
            // The system has no thread to spare: the waiting threads do the work.
            wanted_ = static_cast<unsigned>(threads_.size());
        }
    }
}

void ThreadPool::submit(PoolTask& task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (threads_.size() < wanted_) startWorkers();
        task.done_ = false;
        queue_.push_back(&task);
        queued_ = queue_.size();
    }
    workArrived_.notify_one();
}

// Expects the lock held and the queue not empty, and returns with the lock held; it is released
// only while the task runs. Once the task is marked done and the lock is free, its owner may
// destroy it.
void ThreadPool::runOne(std::unique_lock<std::mutex>& lock) {
    PoolTask* task = queue_.front();
    queue_.pop_front();
    queued_ = queue_.size();
    lock.unlock();
    task->run();
    lock.lock();
    task->done_ = true;
    taskDone_.notify_all();
}

void ThreadPool::wait(PoolTask& task) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!task.done_) {
        if (!queue_.empty()) {
            runOne(lock);
            continue;
        }
        lock.unlock();
        const bool done = spinUntil([&] { return task.done_ || queued_ > 0; });
        lock.lock();
        if (!done) taskDone_.wait(lock, [&] { return task.done_ || !queue_.empty(); });
    }
}

bool ThreadPool::finished(const PoolTask& task) {
    std::lock_guard<std::mutex> lock(mutex_);
    return task.done_;
}

void ThreadPool::work(unsigned index) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (queue_.empty() && index < wanted_) {
            lock.unlock();
            spinUntil([&] { return queued_ > 0; });
            lock.lock();
        }
        workArrived_.wait(lock, [&] { return index >= wanted_ || !queue_.empty(); });
        // A leaving worker may leave tasks queued; the threads that wait for them run them.
        if (index >= wanted_) return;
        runOne(lock);
    }
}

}  // namespace ri
