/*
 * Computes the value of a constant expression held in a run of tokens, by recursive descent. A
 * caller finds where the expression stops with findExpressionEnd, then hands that half-open range
 * to evaluateConstant, which runs an Evaluator over it once. Control goes from sum through product
 * and unary to primary, and comes back as values that combine joins by arithmetic. The methods
 * share one read position, pos_, which only moves forward. Failure is an empty optional, and each
 * level passes it up, so a partly computed value does not get out.
 */
#include "ConstantExpression.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace slo {
namespace {

// Deep enough for any real initializer, shallow enough that hostile nesting cannot
// exhaust the stack.
constexpr int kMaxNesting = 64;

// The length test keeps a longer punctuation token from matching on its first character alone.
bool isPunctuation(const SlToken& token, char c) {
    return token.kind == SlToken::Kind::Punctuation && token.text.size() == 1 && token.text[0] == c;
}

// The type names that can open a constructor. Any other identifier ends in no value, which is how
// function calls and variables are turned away.
bool isNumericTypeName(const std::string& name) {
    return name == "float" || name == "color" || name == "point" || name == "vector" || name == "normal" ||
           name == "matrix";
}

// Expects a name isNumericTypeName accepts; whatever is neither float nor matrix counts as a tuple
// of three.
size_t componentsOf(const std::string& typeName) {
    if (typeName == "float") return 1;
    if (typeName == "matrix") return 16;
    return 3;
}

// Relies on SlValue starting out as Kind::Numbers with no space.
SlValue numbers(std::vector<float> values) {
    SlValue value;
    value.numbers = std::move(values);
    return value;
}

// A value of one size spread to another, as the language widens a float to a tuple or
// to a matrix (a scaled identity).
std::optional<SlValue> widen(const SlValue& value, size_t size) {
    if (value.kind != SlValue::Kind::Numbers) return std::nullopt;
    if (value.numbers.size() == size) return value;
    if (value.numbers.size() != 1) return std::nullopt;
    const float x = value.numbers[0];
    SlValue wide = value;
    if (size == 16) {
        wide.numbers.assign(16, 0.0f);
        // Row-major 4x4, so the diagonal is at 0, 5, 10 and 15.
        for (int i = 0; i < 4; ++i) wide.numbers[i * 5] = x;
    } else {
        wide.numbers.assign(size, x);
    }
    return wide;
}

// Parses and computes in one pass, without building a tree. The tokens are held by reference and
// must outlive the object.
class Evaluator {
  public:
    Evaluator(const std::vector<SlToken>& tokens, size_t start, size_t end) : tokens_(tokens), pos_(start), end_(end) {}

    std::optional<SlValue> run() {
        auto value = sum();
        // Tokens left over mean the range was not one expression: in "1 2" the sum stops after 1
        // and the whole is refused.
        if (!value || pos_ != end_) return std::nullopt;
        return value;
    }

  private:
    const SlToken& current() const { return tokens_[pos_ < end_ ? pos_ : end_]; }
    bool at(char c) const { return pos_ < end_ && isPunctuation(tokens_[pos_], c); }

    std::optional<SlValue> sum() {
        auto left = product();
        // Looping rather than recursing groups from the left: 8 - 3 - 2 is (8 - 3) - 2 = 3. A
        // failed combine leaves left empty, which ends the loop and is returned.
        while (left && (at('+') || at('-'))) {
            const char op = tokens_[pos_++].text[0];
            auto right = product();
            if (!right) return std::nullopt;
            left = combine(*left, *right, op);
        }
        return left;
    }

    std::optional<SlValue> product() {
        auto left = unary();
        while (left && (at('*') || at('/'))) {
            const char op = tokens_[pos_++].text[0];
            auto right = unary();
            if (!right) return std::nullopt;
            left = combine(*left, *right, op);
        }
        return left;
    }

    // A sign binds tighter than any binary operator. Repeated signs, as in "- - 1", recurse
    // through nested so that a long run of them meets the depth limit.
    std::optional<SlValue> unary() {
        if (at('-') || at('+')) {
            const bool negate = tokens_[pos_++].text[0] == '-';
            auto value = nested(&Evaluator::unary);
            if (!value || value->kind != SlValue::Kind::Numbers) return std::nullopt;
            // Negating in place keeps the value's space.
            if (negate)
                for (float& x : value->numbers) x = -x;
            return value;
        }
        return primary();
    }

    std::optional<SlValue> primary() {
        if (pos_ >= end_) return std::nullopt;
        const SlToken& token = tokens_[pos_];
        switch (token.kind) {
            case SlToken::Kind::Number:
                return number();
            case SlToken::Kind::String: {
                ++pos_;
                SlValue value;
                value.kind = SlValue::Kind::String;
                value.text = token.text;
                return value;
            }
            case SlToken::Kind::Identifier:
                return constructor();
            default:
                break;
        }
        if (at('(')) return nested(&Evaluator::tuple);
        if (at('{')) return nested(&Evaluator::list);
        return std::nullopt;
    }

    std::optional<SlValue> number() {
        const std::string& text = tokens_[pos_++].text;
        // strtof sets errno on a range error but does not clear it on success, so an old ERANGE
        // would otherwise refuse a good number.
        errno = 0;
        char* stop = nullptr;
        const float x = std::strtof(text.c_str(), &stop);
        // The whole token must convert; a literal with characters left after the number has no
        // value.
        if (*stop != '\0' || errno == ERANGE) return std::nullopt;
        return numbers({x});
    }

    // type ["space"] value: the value converted to the type, keeping the space's name.
    std::optional<SlValue> constructor() {
        const std::string typeName = tokens_[pos_].text;
        if (!isNumericTypeName(typeName)) return std::nullopt;
        ++pos_;
        std::string space;
        if (pos_ < end_ && current().kind == SlToken::Kind::String) space = tokens_[pos_++].text;
        // The operand is a primary, not a sum, so color 1 + 2 is (color 1) + 2, giving 3, 3, 3,
        // while color -1 needs parentheses around the -1.
        auto value = nested(&Evaluator::primary);
        if (!value) return std::nullopt;
        auto converted = widen(*value, componentsOf(typeName));
        // Replaces any space the operand had, even when this constructor names none.
        if (converted) converted->space = space;
        return converted;
    }

    // ( expr ) groups; ( x, y, z ) is a tuple and sixteen floats a matrix.
    std::optional<SlValue> tuple() {
        ++pos_;
        std::vector<float> parts;
        std::optional<SlValue> only;
        for (;;) {
            auto part = sum();
            if (!part) return std::nullopt;
            // A closing bracket after the first part means grouping, so the part is returned as it
            // is, whatever its kind or size. With parts already collected, the same bracket ends a
            // tuple.
            if (at(')') && parts.empty()) {
                ++pos_;
                return part;
            }
            if (part->kind != SlValue::Kind::Numbers || part->numbers.size() != 1) return std::nullopt;
            parts.push_back(part->numbers[0]);
            if (at(')')) break;
            if (!at(',')) return std::nullopt;
            ++pos_;
        }
        ++pos_;
        if (parts.size() != 3 && parts.size() != 16) return std::nullopt;
        return numbers(std::move(parts));
    }

    // Accepts an empty list, but not a list within a list. A trailing comma fails too, because sum
    // finds no value at the closing brace.
    std::optional<SlValue> list() {
        ++pos_;
        SlValue value;
        value.kind = SlValue::Kind::List;
        if (at('}')) {
            ++pos_;
            return value;
        }
        for (;;) {
            auto item = sum();
            if (!item || item->kind == SlValue::Kind::List) return std::nullopt;
            value.items.push_back(std::move(*item));
            if (at('}')) break;
            if (!at(',')) return std::nullopt;
            ++pos_;
        }
        ++pos_;
        return value;
    }

    // Every recursion goes through here, so depth_ bounds the stack: 64 levels may be open, and
    // the next gets no value. The single exit after the call keeps the count balanced on failure
    // as well.
    std::optional<SlValue> nested(std::optional<SlValue> (Evaluator::*parse)()) {
        if (depth_ >= kMaxNesting) return std::nullopt;
        ++depth_;
        auto value = (this->*parse)();
        --depth_;
        return value;
    }

    // Element by element, with a float widened to the other side's size. A matrix
    // product means something else in the language, so only a float scales a matrix.
    static std::optional<SlValue> combine(const SlValue& a, const SlValue& b, char op) {
        if (a.kind != SlValue::Kind::Numbers || b.kind != SlValue::Kind::Numbers) return std::nullopt;
        const size_t size = std::max(a.numbers.size(), b.numbers.size());
        if ((op == '*' || op == '/') && size == 16 && a.numbers.size() == b.numbers.size()) return std::nullopt;
        // spread would put the float into all sixteen elements, not just the diagonal as widen
        // does, so a float and a matrix are neither added nor subtracted.
        if ((op == '+' || op == '-') && size == 16 && a.numbers.size() != b.numbers.size()) return std::nullopt;
        auto wideA = a.numbers.size() == size ? std::optional<SlValue>(a) : spread(a, size);
        auto wideB = b.numbers.size() == size ? std::optional<SlValue>(b) : spread(b, size);
        if (!wideA || !wideB) return std::nullopt;
        SlValue result = numbers(std::vector<float>(size));
        // The left side's space wins, and the right side's serves when the left has none: 2 *
        // color "hsv" (1,0,0) stays in "hsv".
        result.space = a.space.empty() ? b.space : a.space;
        for (size_t i = 0; i < size; ++i) {
            const float x = wideA->numbers[i], y = wideB->numbers[i];
            float r = 0.0f;
            switch (op) {
                case '+':
                    r = x + y;
                    break;
                case '-':
                    r = x - y;
                    break;
                case '*':
                    r = x * y;
                    break;
                default:
                    // One zero divisor among the elements leaves the whole result without a value.
                    if (y == 0.0f) return std::nullopt;
                    r = x / y;
                    break;
            }
            // An overflow or an indeterminate form (inf - inf) is no value a parameter
            // can start from, as a literal out of range is none.
            if (!std::isfinite(r)) return std::nullopt;
            result.numbers[i] = r;
        }
        return result;
    }

    // A float repeated into every element, as arithmetic with a float means.
    static std::optional<SlValue> spread(const SlValue& value, size_t size) {
        if (value.numbers.size() != 1) return std::nullopt;
        return numbers(std::vector<float>(size, value.numbers[0]));
    }

    const std::vector<SlToken>& tokens_;
    size_t pos_;
    size_t end_;
    int depth_ = 0;
};

}  // namespace

// The loop has no bound but the End token, so the list must hold one at or after start. In
// "(1,0,0), b" the inner commas lie at depth 1 and the comma before b is returned. Bracket kinds
// are not matched against each other here; a mismatch is left for the evaluator to refuse.
size_t findExpressionEnd(const std::vector<SlToken>& tokens, size_t start) {
    int depth = 0;
    size_t i = start;
    for (; tokens[i].kind != SlToken::Kind::End; ++i) {
        const SlToken& token = tokens[i];
        // Brackets and commas inside a string literal must not count.
        if (token.kind != SlToken::Kind::Punctuation) continue;
        const char c = token.text[0];
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) break;
            --depth;
        } else if ((c == ',' || c == ';') && depth == 0) {
            break;
        }
    }
    return i;
}

// An empty range has no value, since primary finds no token to read.
std::optional<SlValue> evaluateConstant(const std::vector<SlToken>& tokens, size_t start, size_t end) {
    return Evaluator(tokens, start, end).run();
}

}  // namespace slo
