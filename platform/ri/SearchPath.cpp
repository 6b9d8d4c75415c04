/*
 * Expands search paths in two stages. When a path is set, "&" is replaced at once by the path
 * before it, while "@" and variables stay in the text. They are resolved only when the folders are
 * asked for, so they follow the defaults and variables of that moment.
 */
#include "SearchPath.h"

#include "OptionStore.h"
#include "os/Platform.h"
#include "reader/ReadLimits.h"
#include "reader/ReadSession.h"
#include "reader/VariableSubstitution.h"

namespace ri {

// With "a:b" as the previous path, "&:c" becomes "a:b:c" and counts as 3 entries. Only a whole
// entry "&" is replaced; "x&" is kept as it is.
std::optional<std::string> withPreviousPath(const std::string& path, const std::string& previous) {
    std::string kept;
    std::size_t entries = 0;
    const std::size_t previousEntries = os::searchPathEntries(previous).size();
    // Built entry by entry and given up as soon as it is too long: the path asked for
    // may be far larger than memory.
    for (const std::string& entry : os::searchPathEntries(path)) {
        if (entries > 0) kept += os::searchPathSeparator();
        if (entry == "&") {
            kept += previous;
            entries += previousEntries;
        } else {
            kept += entry;
            ++entries;
        }
        if (kept.size() > ReadLimits::maxSearchPathBytes || entries > ReadLimits::maxSearchPathEntries)
            return std::nullopt;
    }
    return kept;
}

std::vector<std::string> searchFolders(const char* kind, const std::vector<std::string>& defaults) {
    const OptionStore* options = currentOptions();
    const OptionValue* set = options ? options->find(std::string("searchpath:") + kind) : nullptr;
    // Only the first string of the option is read.
    if (!set || set->strings.empty()) return defaults;
    std::vector<std::string> entries = os::searchPathEntries(reader::substituteVariables(set->strings.front()));
    // The limit counts entries before "@" is expanded, so the defaults may take the result past
    // it.
    if (entries.size() > ReadLimits::maxSearchPathEntries) {
        reader::reportReadProblem(std::string("search path \"") + kind + "\": its variables make more than " +
                                  std::to_string(ReadLimits::maxSearchPathEntries) +
                                  " folders; the rest is not searched");
        entries.resize(ReadLimits::maxSearchPathEntries);
    }
    std::vector<std::string> folders;
    // Variables are substituted in the whole path before it is split: a value may
    // itself hold several folders.
    for (std::string& entry : entries) {
        if (entry == "@")
            folders.insert(folders.end(), defaults.begin(), defaults.end());
        else if (!entry.empty())
            folders.push_back(std::move(entry));
    }
    // A path with nothing but empty entries gives no folders here, not the defaults.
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
