#include "SearchPath.h"

#include "OptionStore.h"
#include "reader/VariableSubstitution.h"

namespace ri {

namespace {

// The entries between the ':'s, empty ones included.
std::vector<std::string> entriesOf(const std::string& path) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        entries.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

}  // namespace

std::string withPreviousPath(const std::string& path, const std::string& previous) {
    std::vector<std::string> entries = entriesOf(path);
    for (std::string& entry : entries)
        if (entry == "&") entry = previous;
    return joinedFolders(entries);
}

std::vector<std::string> searchFolders(const char* kind, const std::vector<std::string>& defaults) {
    const OptionStore* options = currentOptions();
    const OptionValue* set = options ? options->find(std::string("searchpath:") + kind) : nullptr;
    if (!set || set->strings.empty()) return defaults;
    std::vector<std::string> folders;
    // Variables are substituted in the whole path before it is split: a value may
    // itself hold several folders.
    for (std::string& entry : entriesOf(reader::substituteVariables(set->strings.front()))) {
        if (entry == "@")
            folders.insert(folders.end(), defaults.begin(), defaults.end());
        else if (!entry.empty())
            folders.push_back(std::move(entry));
    }
    return folders;
}

std::string joinedFolders(const std::vector<std::string>& folders) {
    std::string joined;
    for (const std::string& folder : folders) joined += (joined.empty() ? "" : ":") + folder;
    return joined;
}

}  // namespace ri
