#include "platform/hairsystem/ParameterTable.h"

namespace hairsystem {

void ParameterTable::declareInt(int32_t* target, const char* name, int32_t, int32_t defaultValue, int32_t lowest,
                                int32_t highest) {
    ints_.push_back({name, target, defaultValue, lowest, highest});
}

// Handles are numbered in declaration order, carry their parameter's name (by which
// strand values are found) and, in `extra`, the kind; one value per strand.
AttributeHandle ParameterTable::declareAttribute(const char* name, int32_t kind, int32_t, const char* defaultString) {
    AttributeHandle handle;
    handle.index = static_cast<int32_t>(attributes_.size());
    handle.extra = kind;
    handle.name = name;
    attributes_.push_back({handle, kind, defaultString});
    return handle;
}

bool ParameterTable::setInt(const std::string& name, int32_t value) {
    for (IntParameter& parameter : ints_) {
        if (parameter.name == name) {
            *parameter.target = value;
            return true;
        }
    }
    return false;
}

}  // namespace hairsystem
