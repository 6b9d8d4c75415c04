// How much of the machine a stream may use: its share of the process's thread pool.
#pragma once

namespace ri {

class ThreadPool;

struct Parallelism {
    ThreadPool* pool = nullptr;  // null, or with threads - 1 workers
    unsigned threads = 1;        // 1 writes everything on the calling thread

    bool parallel() const { return pool && threads > 1; }
};

}  // namespace ri
