// Work split over a few threads started for the purpose: a picture draws once, so a
// pool kept for later would buy nothing.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace hairview {

// Runs task(i) for every i below count, on up to `threads` threads taking the next i
// as they finish the last, so uneven tasks still share out evenly. What a task throws
// (std::bad_alloc above all) stops the work and is thrown again here, on the caller's
// thread, where the program reports it: out of a thread of its own it would end the
// program.
template <typename Task>
void forEachTask(unsigned threads, std::size_t count, const Task& task) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failing;
    auto work = [&] {
        try {
            for (std::size_t i = next++; i < count; i = next++) task(i);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failing);
            if (!failure) failure = std::current_exception();
            next = count;
        }
    };
    const std::size_t helpers = threads > 1 ? std::min<std::size_t>(threads, count) - 1 : 0;
    std::vector<std::thread> started;
    started.reserve(helpers);
    // A thread the system cannot start leaves its share to the others.
    try {
        for (std::size_t t = 0; t < helpers; ++t) started.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& thread : started) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace hairview
