#include "SearchPath.h"

#include "OptionStore.h"
#include "os/Platform.h"
#include "reader/VariableSubstitution.h"

namespace ri {

std::string withPreviousPath(const std::string& path, const std::string& previous) {
    std::vector<std::string> entries = os::searchPathEntries(path);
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
    for (std::string& entry : os::searchPathEntries(reader::substituteVariables(set->strings.front()))) {
        if (entry == "@")
            folders.insert(folders.end(), defaults.begin(), defaults.end());
        else if (!entry.empty())
            folders.push_back(std::move(entry));
    }
    return folders;
}

std::string joinedFolders(const std::vector<std::string>& folders) {
    std::string joined;
    for (const std::string& folder : folders) {
        if (!joined.empty()) joined += os::searchPathSeparator();
        joined += folder;
    }
    return joined;
}

}  // namespace ri
