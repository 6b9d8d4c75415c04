// The writer's thread pool: every task runs once, waiting works with any number of
// workers (even none), and the pool can shrink and grow between tasks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "ThreadPool.h"

namespace ri::test {
namespace {

struct Count final : PoolTask {
    void run() noexcept override {
        ++runs;
        for (int i = 0; i < work; ++i) total += static_cast<std::uint64_t>(i) * i;
        thread = std::this_thread::get_id();
    }
    int work = 1000;
    std::atomic<int> runs{0};
    std::uint64_t total = 0;
    std::thread::id thread;
};

TEST(ThreadPool, EveryTaskRunsOnceWhateverTheNumberOfWorkers) {
    for (unsigned workers : {0u, 1u, 3u, 7u}) {
        SCOPED_TRACE(workers);
        ThreadPool pool;
        pool.setWorkers(workers);
        std::vector<Count> tasks(200);
        for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i].work = static_cast<int>(i % 7) * 500;
        for (Count& task : tasks) pool.submit(task);
        // Waited for out of order: a waiter runs others' tasks while it waits.
        for (std::size_t i = tasks.size(); i-- > 0;) pool.wait(tasks[i]);
        for (Count& task : tasks) {
            EXPECT_EQ(task.runs, 1);
            EXPECT_TRUE(pool.finished(task));
        }
    }
}

TEST(ThreadPool, WithoutWorkersTheWaiterDoesTheWork) {
    ThreadPool pool;
    Count task;
    pool.submit(task);
    EXPECT_FALSE(pool.finished(task));
    pool.wait(task);
    EXPECT_EQ(task.runs, 1);
    EXPECT_EQ(task.thread, std::this_thread::get_id());
}

TEST(ThreadPool, ShrinksAndGrowsBetweenTasks) {
    ThreadPool pool;
    for (unsigned workers : {4u, 1u, 0u, 2u, 5u, 0u}) {
        pool.setWorkers(workers);
        std::vector<Count> tasks(50);
        for (Count& task : tasks) pool.submit(task);
        for (Count& task : tasks) pool.wait(task);
        for (Count& task : tasks) EXPECT_EQ(task.runs, 1);
    }
}

// Two tasks that each wait for the other to start can only both finish on two threads.
struct Rendezvous final : PoolTask {
    void run() noexcept override {
        mine->store(true);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!other->load() && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
        met = other->load();
    }
    std::atomic<bool>* mine = nullptr;
    std::atomic<bool>* other = nullptr;
    bool met = false;
};

TEST(ThreadPool, AWorkerRunsBesideTheWaiter) {
    ThreadPool pool;
    pool.setWorkers(1);
    std::atomic<bool> aStarted{false}, bStarted{false};
    Rendezvous a, b;
    a.mine = b.other = &aStarted;
    b.mine = a.other = &bStarted;
    pool.submit(a);
    pool.submit(b);
    pool.wait(a);
    pool.wait(b);
    EXPECT_TRUE(a.met && b.met);
}

TEST(ThreadPool, TheProcessHasOnePoolWhileItIsHeld) {
    auto first = ThreadPool::shared();
    auto second = ThreadPool::shared();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace ri::test
