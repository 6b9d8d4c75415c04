// The host's record of the parameters a shaper declares on one prototype.
#pragma once

#include <string>
#include <vector>

#include "shaper/host/ParameterRegistry.h"

namespace hairsystem {

class ParameterTable final : public ParameterRegistry {
  public:
    struct IntParameter {
        std::string name;
        int32_t* target;
        int32_t defaultValue;
        int32_t lowest;
        int32_t highest;
    };
    struct Attribute {
        AttributeHandle handle;
        int32_t kind;
        std::string defaultString;
    };

    void declareInt(int32_t* target, const char* name, int32_t zero, int32_t defaultValue, int32_t lowest,
                    int32_t highest) override;
    AttributeHandle declareAttribute(const char* name, int32_t kind, int32_t zero, const char* defaultString) override;

    // Writes the value where the declaring plug-in keeps it; false for an undeclared name.
    bool setInt(const std::string& name, int32_t value);

    const std::vector<IntParameter>& intParameters() const { return ints_; }
    const std::vector<Attribute>& attributes() const { return attributes_; }

  private:
    std::vector<IntParameter> ints_;
    std::vector<Attribute> attributes_;
};

}  // namespace hairsystem
