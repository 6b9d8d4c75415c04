/*
 * Turns the colon-separated value of a search path option into a list of folders, with the
 * caller's defaults as fallback, and joins such a list again for messages.
 */
#include "SearchPath.h"

#include "OptionStore.h"

namespace ri::reader {

std::vector<std::string> searchFolders(const char* kind, const std::vector<std::string>& defaults) {
    const OptionStore* options = currentOptions();
    const OptionValue* set = options ? options->find(std::string("searchpath:") + kind) : nullptr;
    if (!set || set->strings.empty()) return defaults;
    const std::string& path = set->strings.front();
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string folder = path.substr(start, end - start);
        // Empty pieces are dropped, so "a::b" gives two folders; a value that is set but holds
        // only empty pieces gives no folders, not the defaults.
        if (folder == "@")
            folders.insert(folders.end(), defaults.begin(), defaults.end());
        else if (!folder.empty())
            folders.push_back(std::move(folder));
        // For "a:@" start goes 0, 2, 4 and passes the size of 3.
        start = end + 1;
    }
    return folders;
}

std::string joinedFolders(const std::vector<std::string>& folders) {
    std::string joined;
    for (const std::string& folder : folders) joined += (joined.empty() ? "" : ":") + folder;
    return joined;
}

}  // namespace ri::reader
