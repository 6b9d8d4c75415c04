#include "ThreadPool.h"

#include <system_error>

namespace ri {

std::shared_ptr<ThreadPool> ThreadPool::shared() {
    // Never destroyed: a stream left open at exit may still reach for the pool while
    // the process's static objects are torn down.
    static auto* const guard = new std::mutex;
    static auto* const current = new std::weak_ptr<ThreadPool>;
    std::lock_guard<std::mutex> lock(*guard);
    std::shared_ptr<ThreadPool> pool = current->lock();
    if (!pool) {
        pool = std::make_shared<ThreadPool>();
        *current = pool;
    }
    return pool;
}

ThreadPool::~ThreadPool() { setWorkers(0); }

void ThreadPool::setWorkers(unsigned workers) {
    std::vector<std::thread> leaving;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = workers;
        for (std::size_t i = workers; i < threads_.size(); ++i) leaving.push_back(std::move(threads_[i]));
        if (threads_.size() > workers) threads_.resize(workers);
    }
    workArrived_.notify_all();
    for (std::thread& thread : leaving) thread.join();
}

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
    }
    workArrived_.notify_one();
}

void ThreadPool::runOne(std::unique_lock<std::mutex>& lock) {
    PoolTask* task = queue_.front();
    queue_.pop_front();
    lock.unlock();
    task->run();
    lock.lock();
    task->done_ = true;
    taskDone_.notify_all();
}

void ThreadPool::wait(PoolTask& task) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!task.done_) {
        if (!queue_.empty())
            runOne(lock);
        else
            taskDone_.wait(lock);
    }
}

bool ThreadPool::finished(const PoolTask& task) {
    std::lock_guard<std::mutex> lock(mutex_);
    return task.done_;
}

void ThreadPool::work(unsigned index) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        workArrived_.wait(lock, [&] { return index >= wanted_ || !queue_.empty(); });
        if (index >= wanted_) return;
        runOne(lock);
    }
}

}  // namespace ri
