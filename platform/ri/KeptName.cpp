/*
 * Interns names in one mutex-guarded set whose nodes never move, so returned pointers survive
 * later insertions.
 */
#include "KeptName.h"

#include <mutex>
#include <string>
#include <unordered_set>

namespace ri {

const char* keptName(std::string_view name) {
    static std::mutex guard;
    static std::unordered_set<std::string> names;
    const std::lock_guard<std::mutex> lock(guard);
    return names.emplace(name).first->c_str();
}

}  // namespace ri
