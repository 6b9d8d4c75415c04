// The expression language of IfBegin and ElseIf, as renderers evaluate it:
// `$Option:category:name` and `$Attribute:category:name` look a value up (a bare
// `$NAME` is the variable NAME of variable substitution), `defined(name)`,
// `concat(a, b, ...)`, numbers, strings in single (or double) quotes, `== != < <= > >=`,
// glob matching `=~` ('*', '?', '[a-z]', '[!a]'), `&& || !`, arithmetic `+ - * /` and
// parentheses. `&&` and `||` decide from their left side when they can: the right
// side is then only checked, so `defined(x) && $x == 1` holds no lookup of an undefined x.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ri::reader {

struct ConditionValue {
    enum class Kind { Number, String, Unusable };
    Kind kind = Kind::Number;
    double number = 0;
    // The string, or why the value cannot take part in an expression.
    std::string text;
};

// What a condition's references stand for.
class ConditionLookup {
  public:
    virtual ~ConditionLookup() = default;
    // The value of a reference named without its '$' ("Option:user:pass", "PROJ"), or
    // nothing when it is not defined.
    virtual std::optional<ConditionValue> find(std::string_view name) const = 0;
};

// The longest string a condition handles: far above any name or path it compares, and
// small enough that a glob match costs little.
constexpr std::size_t kMaxConditionTextBytes = 4096;
// How deep parentheses, operators and function calls may nest.
constexpr int kMaxConditionDepth = 200;

struct ConditionOutcome {
    // Empty when the condition cannot be evaluated; `why` then says what stopped it.
    std::optional<bool> holds;
    std::string why;
};

ConditionOutcome evaluateCondition(std::string_view expression, const ConditionLookup& lookup);

}  // namespace ri::reader
