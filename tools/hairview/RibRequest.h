// One request of an expanded RIB stream as the picture needs it: its name and its
// arguments, numbers and strings, single or in arrays.
#pragma once

#include <string>
#include <vector>

namespace hairview {

struct RibValue {
    bool isArray = false;
    bool isString = false;  // strings, or numbers; an empty array is either
    std::vector<float> numbers;
    std::vector<std::string> strings;

    std::size_t size() const { return isString ? strings.size() : numbers.size(); }
};

struct RibRequest {
    std::string name;
    std::vector<RibValue> arguments;
};

}  // namespace hairview
