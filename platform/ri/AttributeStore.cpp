#include "AttributeStore.h"

#include <algorithm>

namespace ri {

void AttributeStore::set(const std::string& name, OptionValue value) {
    const auto found = values_.find(name);
    if (found != values_.end() && found->second.scope == scopes_.size()) {
        found->second.value = std::move(value);
        return;
    }
    if (found == values_.end()) {
        undo_.push_back({name, std::nullopt});
        values_.emplace(name, Entry{std::move(value), scopes_.size()});
    } else {
        undo_.push_back({name, std::move(found->second)});
        found->second = Entry{std::move(value), scopes_.size()};
    }
}

const OptionValue* AttributeStore::find(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? nullptr : &found->second.value;
}

void AttributeStore::beginScope() { scopes_.push_back(undo_.size()); }

void AttributeStore::endScope(std::size_t index) {
    if (index >= scopes_.size()) return;
    const std::size_t start = scopes_[index];
    while (undo_.size() > start) {
        Undo& undo = undo_.back();
        if (undo.previous)
            values_[undo.name] = std::move(*undo.previous);
        else
            values_.erase(undo.name);
        undo_.pop_back();
    }
    scopes_.erase(scopes_.begin() + static_cast<std::ptrdiff_t>(index));
    // Only the scopes opened inside it can start past what is left; the usual end, of the
    // innermost scope, touches none, so closing deep nesting stays linear.
    for (std::size_t i = index; i < scopes_.size(); ++i) scopes_[i] = std::min(scopes_[i], undo_.size());
}

}  // namespace ri
