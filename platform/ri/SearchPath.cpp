#include "SearchPath.h"

#include <algorithm>
#include <string_view>

#include "OptionStore.h"
#include "reader/ReadLimits.h"
#include "reader/ReadSession.h"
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

std::optional<std::string> withPreviousPath(const std::string& path, const std::string& previous) {
    std::string kept;
    std::size_t entries = 0;
    std::size_t start = 0;
    // Built entry by entry and given up as soon as it is too long: the path asked for
    // may be far larger than memory.
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view entry(path.data() + start, end - start);
        if (entries > 0) kept += ':';
        if (entry == "&") {
            kept += previous;
            entries += static_cast<std::size_t>(std::count(previous.begin(), previous.end(), ':')) + 1;
        } else {
            kept += entry;
            ++entries;
        }
        if (kept.size() > ReadLimits::maxSearchPathBytes || entries > ReadLimits::maxSearchPathEntries)
            return std::nullopt;
        start = end + 1;
    }
    return kept;
}

std::vector<std::string> searchFolders(const char* kind, const std::vector<std::string>& defaults) {
    const OptionStore* options = currentOptions();
    const OptionValue* set = options ? options->find(std::string("searchpath:") + kind) : nullptr;
    if (!set || set->strings.empty()) return defaults;
    std::vector<std::string> entries = entriesOf(reader::substituteVariables(set->strings.front()));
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
    return folders;
}

std::string joinedFolders(const std::vector<std::string>& folders) {
    std::string joined;
    for (const std::string& folder : folders) joined += (joined.empty() ? "" : ":") + folder;
    return joined;
}

}  // namespace ri
