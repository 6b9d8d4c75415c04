// The attributes in force ("category:token"), kept so that the conditions of a read
// can look them up ($Attribute:user:name). Frame, world and attribute blocks save them
// and restore them at their end, as they save the graphics state.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "OptionStore.h"

namespace ri {

class AttributeStore {
  public:
    void set(const std::string& name, OptionValue value);
    const OptionValue* find(const std::string& name) const;

    void beginScope();
    // Ends the scope at `index` (0 the outermost open one) and every scope opened inside
    // it: a block a file ends under blocks still open ends with what they set too.
    void endScope(std::size_t index);
    std::size_t openScopes() const { return scopes_.size(); }

  private:
    struct Entry {
        OptionValue value;
        std::size_t scope;  // the number of scopes open when it was set
    };
    struct Undo {
        std::string name;
        std::optional<Entry> previous;
    };
    std::map<std::string, Entry> values_;
    // What each setting replaced, so that a scope's end costs what was set inside it,
    // not what is in force; a name set twice in one scope is recorded once.
    std::vector<Undo> undo_;
    // Where each open scope's settings begin in undo_.
    std::vector<std::size_t> scopes_;
};

// The attributes of the stream that is open in this process, or null between streams.
const AttributeStore* currentAttributes();

}  // namespace ri
