// One request of an expanded RIB stream as the picture needs it: which request, and its
// arguments, numbers and strings, single or in arrays, with the declaration in force
// for each parameter's token.
#pragma once

#include <string>
#include <vector>

#include "Requests.h"

namespace hairview {

// Where a parameter's values belong on a curve: one for all, one per curve, one per
// end of a segment ("varying", "facevarying"), one per control vertex ("vertex",
// "facevertex").
enum class Storage { Constant, Uniform, Varying, Vertex };

struct RibValue {
    bool isArray = false;
    bool isString = false;  // strings, or numbers; an empty array is either
    std::vector<float> numbers;
    std::vector<std::string> strings;
    // For a parameter's token: whether the stream declared it, its name without an
    // inline declaration, where its values belong and how many numbers make one.
    bool declared = false;
    std::string name;
    Storage storage = Storage::Uniform;
    std::size_t components = 1;

    std::size_t size() const { return isString ? strings.size() : numbers.size(); }
};

struct RibRequest {
    bool known = false;  // a request of the library's; others are passed over
    ri::Request id = ri::Request::Version;
    std::vector<RibValue> arguments;
};

}  // namespace hairview
