// Work split over a few threads started for the purpose: a picture draws once, so a
// pool kept for later would buy nothing.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace hairview {

// Runs task(i) for every i below count, on up to `threads` threads taking the next i
// as they finish the last, so uneven tasks still share out evenly.
template <typename Task>
void forEachTask(unsigned threads, std::size_t count, const Task& task) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) task(i);
    };
    const std::size_t helpers = threads > 1 ? std::min<std::size_t>(threads, count) - 1 : 0;
    std::vector<std::thread> started;
    started.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) started.emplace_back(work);
    work();
    for (std::thread& thread : started) thread.join();
}

}  // namespace hairview
