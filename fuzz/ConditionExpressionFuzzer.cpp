// Feeds arbitrary bytes to the expression language of IfBegin and ElseIf, with a few
// values to look up: a condition comes from the file being read, whatever it holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reader/ConditionExpression.h"

namespace {

class FewValues : public ri::reader::ConditionLookup {
  public:
    std::optional<ri::reader::ConditionValue> find(std::string_view name) const override {
        using Kind = ri::reader::ConditionValue::Kind;
        if (name == "Option:user:pass") return ri::reader::ConditionValue{Kind::String, 0, "beauty"};
        if (name == "Attribute:user:lod") return ri::reader::ConditionValue{Kind::Number, 2, {}};
        if (name == "Option:user:pair") return ri::reader::ConditionValue{Kind::Unusable, 0, "two values"};
        return std::nullopt;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ri::reader::evaluateCondition(std::string_view(reinterpret_cast<const char*>(data), size), FewValues());
    return 0;
}
