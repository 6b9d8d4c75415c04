/*
 * Resolves a reference by its prefix to an option, an attribute or an environment variable, and
 * reduces a stored value to one number or string. An empty result means that nothing was found,
 * while a value that is set but not single comes back as Unusable with the reason.
 */
#include "StreamConditionLookup.h"

#include <cstdlib>

#include "AttributeStore.h"
#include "OptionStore.h"

namespace ri::reader {

namespace {

std::optional<ConditionValue> valueOf(const OptionValue* value) {
    if (!value) return std::nullopt;
    const std::size_t count = value->floats.size() + value->integers.size() + value->strings.size();
    // Zero elements are refused as well as several, so the front() calls below have an element to
    // read.
    if (count != 1)
        return ConditionValue{ConditionValue::Kind::Unusable, 0,
                              "a value of " + std::to_string(count) + " elements cannot be compared"};
    if (!value->strings.empty()) return ConditionValue{ConditionValue::Kind::String, 0, value->strings.front()};
    return ConditionValue{ConditionValue::Kind::Number,
                          value->floats.empty() ? double(value->integers.front()) : double(value->floats.front()),
                          {}};
}

// substr clamps to the length of the text, so a shorter text compares unequal.
bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

}  // namespace

std::optional<ConditionValue> StreamConditionLookup::find(std::string_view name) const {
    const OptionStore* options = currentOptions();
    constexpr std::string_view kOption = "Option:", kAttribute = "Attribute:";
    if (startsWith(name, kOption))
        return valueOf(options ? options->find(std::string(name.substr(kOption.size()))) : nullptr);
    if (startsWith(name, kAttribute)) {
        const AttributeStore* attributes = currentAttributes();
        return valueOf(attributes ? attributes->find(std::string(name.substr(kAttribute.size()))) : nullptr);
    }
    // Names with another prefix, such as "foo:bar", stop here and never reach the environment.
    if (name.find(':') != std::string_view::npos) return std::nullopt;
    // An Unusable user option also counts as found and hides an environment variable of that name.
    if (std::optional<ConditionValue> user = valueOf(options ? options->find("user:" + std::string(name)) : nullptr))
        return user;
    const char* environment = std::getenv(std::string(name).c_str());
    if (!environment) return std::nullopt;
    return ConditionValue{ConditionValue::Kind::String, 0, environment};
}

}  // namespace ri::reader
