/*
 * Evaluates a textual condition to true or false, or to a reason why it cannot be evaluated. The
 * evaluator is a recursive descent that computes while it parses: each method handles one level of
 * precedence, from || down to single values, and parentheses start again at the top. All levels
 * share one cursor into the text. The `live` flag passed down is false for operands whose value no
 * longer matters; these are still parsed, so their syntax must be right, but references in them
 * are not looked up. Errors leave the descent as an exception that is caught at the entry point.
 */
#include "ConditionExpression.h"

#include <charconv>

namespace ri::reader {

namespace {

// Why an expression cannot be evaluated; thrown out of the descent, caught at its top.
struct Unevaluable {
    std::string why;
};

bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameCharacter(char c) { return isNameStart(c) || isDigit(c); }

ConditionValue number(double value) { return {ConditionValue::Kind::Number, value, {}}; }
ConditionValue text(std::string value) { return {ConditionValue::Kind::String, 0, std::move(value)}; }

// Writes the shortest text that reads back as the same number, so 3.0 gives "3" and 0.1 gives
// "0.1". That is at most 24 characters for a double, so the buffer cannot run out.
std::string numberText(double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// A string is true when it is not empty, so '0' is true while the number 0 is false.
bool truth(const ConditionValue& v) { return v.kind == ConditionValue::Kind::String ? !v.text.empty() : v.number != 0; }

// Whether a character is in the class that starts just after '[' at `at`; `at` is left
// on the closing ']'. A class without its ']' is the character '[' itself.
bool inClass(std::string_view pattern, std::size_t& at, char c, bool& isClass) {
    std::size_t i = at + 1;
    const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
    if (negated) ++i;
    bool found = false;
    bool first = true;
    // A ']' in first place, after any negation, is a member and not the end: "[]a]" matches ']' or
    // 'a'.
    for (; i < pattern.size() && (first || pattern[i] != ']'); ++i, first = false) {
        // A '-' makes a range only with a character after it that is not the closing ']', so
        // "[a-]" matches 'a' or '-'. A range takes three characters: two are skipped here and one
        // by the loop.
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            found = found || (c >= pattern[i] && c <= pattern[i + 2]);
            i += 2;
        } else {
            found = found || c == pattern[i];
        }
    }
    isClass = i < pattern.size();
    // `at` stays on the '[', so the caller goes on with the character after it as ordinary pattern
    // text.
    if (!isClass) return c == '[';
    at = i;
    return found != negated;
}

// Glob matching of the whole text: '*' any run, '?' any character, '[...]' a class,
// '\' makes the next character plain. One position to go back to (the last '*') is
// enough, so the cost is at most the product of the two lengths.
bool globMatches(std::string_view textToMatch, std::string_view pattern) {
    std::size_t t = 0, p = 0;
    // Where the last '*' stands in the pattern, and where in the text its run currently ends.
    std::size_t starP = std::string_view::npos, starT = 0;
    while (t < textToMatch.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first takes an empty run; it grows only when the rest fails to match.
            starP = p++;
            starT = t;
            continue;
        }
        if (p < pattern.size()) {
            const char c = textToMatch[t];
            // The last pattern character used up by this element: the ']' of a class, the
            // character after a backslash, otherwise `p` itself.
            std::size_t next = p;
            bool matched = false;
            if (pattern[p] == '?') {
                matched = true;
            } else if (pattern[p] == '[') {
                bool isClass = false;
                matched = inClass(pattern, next, c, isClass);
            } else if (pattern[p] == '\\' && p + 1 < pattern.size()) {
                // A backslash that ends the pattern has nothing to quote and falls to the last
                // branch, where it matches a backslash.
                matched = pattern[++next] == c;
            } else {
                matched = pattern[p] == c;
            }
            if (matched) {
                p = next + 1;
                ++t;
                continue;
            }
        }
        // On a mismatch the last star takes one character more and matching restarts behind it.
        // For "aab" against "*ab", 'b' fails at the second 'a'; the star then takes the first 'a',
        // and "ab" matches the rest.
        if (starP == std::string_view::npos) return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up; only stars, skipped just above, can match nothing, so any other pattern
    // left over is a mismatch.
    return p == pattern.size();
}

class Evaluator {
  public:
    // Keeps a view and a reference, not copies, so the text and the lookup must outlive the
    // evaluator.
    Evaluator(std::string_view expression, const ConditionLookup& lookup) : in_(expression), lookup_(lookup) {}

    bool run() {
        const ConditionValue result = expression(true);
        skipSpace();
        // A complete expression may be followed only by white space: "1 2" fails here, quoting at
        // most 20 characters of the rest.
        if (at_ < in_.size()) fail("unexpected \"" + std::string(in_.substr(at_, 20)) + "\"");
        return truth(result);
    }

  private:
    [[noreturn]] void fail(const std::string& why) const { throw Unevaluable{why}; }

    void skipSpace() {
        while (at_ < in_.size() && (in_[at_] == ' ' || in_[at_] == '\t' || in_[at_] == '\n' || in_[at_] == '\r'))
            ++at_;
    }

    // Skips white space even when the symbol is not there, but otherwise moves only on a match. It
    // compares a prefix, so callers whose symbols begin alike must try the longer one first.
    bool take(std::string_view symbol) {
        skipSpace();
        if (in_.substr(at_, symbol.size()) != symbol) return false;
        at_ += symbol.size();
        return true;
    }

    // Counts one level of nesting while it lives.
    struct Nested {
        explicit Nested(Evaluator& e) : e_(e) {
            // When this throws, the destructor does not run and the count stays one too high; that
            // has no effect, as the exception ends the evaluation.
            if (++e_.depth_ > kMaxConditionDepth)
                e_.fail("nested more than " + std::to_string(kMaxConditionDepth) + " deep");
        }
        ~Nested() { --e_.depth_; }
        Evaluator& e_;
    };

    // An unusable value carries its reason in `text`. It becomes an error only when a live operand
    // needs it, so merely looking one up does not fail.
    static void need(bool live, const ConditionValue& v) {
        if (live && v.kind == ConditionValue::Kind::Unusable) throw Unevaluable{v.text};
    }

    void needNumbers(bool live, const ConditionValue& a, const ConditionValue& b, const char* op) const {
        // Checked before the kinds, so that the value's own reason is reported rather than the
        // general message about numbers.
        need(live, a);
        need(live, b);
        if (live && (a.kind != ConditionValue::Kind::Number || b.kind != ConditionValue::Kind::Number))
            fail(std::string("'") + op + "' takes numbers");
    }

    ConditionValue expression(bool live) {
        const Nested level(*this);
        return either(live);
    }

    ConditionValue either(bool live) {
        // Without an operator the value passes through unchanged and a string stays a string; with
        // one the result is 1 or 0.
        ConditionValue left = both(live);
        while (take("||")) {
            need(live, left);
            // A true left side settles the result, so the right side is parsed but not live: "1 ||
            // $x" is 1 even when $x is not defined.
            const bool decided = live && truth(left);
            const ConditionValue right = both(live && !decided);
            need(live && !decided, right);
            left = number(live && (decided || truth(right)) ? 1 : 0);
        }
        return left;
    }

    ConditionValue both(bool live) {
        ConditionValue left = equality(live);
        while (take("&&")) {
            need(live, left);
            // The mirror case: a false left side settles it, so "0 && 1/0" is 0 and not a division
            // by zero.
            const bool decided = live && !truth(left);
            const ConditionValue right = equality(live && !decided);
            need(live && !decided, right);
            left = number(live && !decided && truth(right) ? 1 : 0);
        }
        return left;
    }

    // Chains group from the left, each result being a number: "2 == 2 == 2" becomes 1 == 2, which
    // is 0.
    ConditionValue equality(bool live) {
        ConditionValue left = ordering(live);
        for (;;) {
            const char* op = take("==") ? "==" : take("!=") ? "!=" : take("=~") ? "=~" : nullptr;
            if (!op) return left;
            const ConditionValue right = ordering(live);
            // The operator and its operand have been read, which is all a dead branch needs; the
            // loop goes on to the next operator.
            if (!live) continue;
            need(live, left);
            need(live, right);
            if (left.kind != right.kind) fail(std::string("'") + op + "' compares a string with a number");
            if (op[1] == '~') {
                if (left.kind != ConditionValue::Kind::String) fail("'=~' matches strings");
                left = number(globMatches(left.text, right.text) ? 1 : 0);
            } else {
                const bool equal = left.kind == ConditionValue::Kind::String ? left.text == right.text
                                                                              : left.number == right.number;
                // For "==" the result is `equal` itself; for "!=" the right side is false, which
                // inverts it.
                left = number(equal == (op[0] == '=') ? 1 : 0);
            }
        }
    }

    ConditionValue ordering(bool live) {
        ConditionValue left = sum(live);
        for (;;) {
            // "<=" before "<": the longer symbol wins.
            const char* op = take("<=") ? "<=" : take(">=") ? ">=" : take("<") ? "<" : take(">") ? ">" : nullptr;
            if (!op) return left;
            const ConditionValue right = sum(live);
            if (!live) continue;
            need(live, left);
            need(live, right);
            if (left.kind != right.kind) fail(std::string("'") + op + "' compares a string with a number");
            // Reduces both kinds to a sign. Strings compare character by character, so '10' comes
            // before '9', while the number 10 is greater than 9.
            const int order = left.kind == ConditionValue::Kind::String
                                  ? left.text.compare(right.text)
                                  : (left.number < right.number ? -1 : left.number > right.number ? 1 : 0);
            // `op[1]` is the terminating zero for "<" and ">", and '=' for the two that admit
            // equality: 3 <= 3 has order 0 and holds, 3 < 3 does not.
            const bool holds = op[0] == '<' ? (op[1] ? order <= 0 : order < 0) : (op[1] ? order >= 0 : order > 0);
            left = number(holds ? 1 : 0);
        }
    }

    ConditionValue sum(bool live) {
        ConditionValue left = product(live);
        for (;;) {
            const char* op = take("+") ? "+" : take("-") ? "-" : nullptr;
            // The loop, rather than a recursive call on the right, makes equal operators group
            // from the left: 10 - 3 - 2 is 5, not 9.
            if (!op) return left;
            const ConditionValue right = product(live);
            needNumbers(live, left, right, op);
            if (live) left = number(op[0] == '+' ? left.number + right.number : left.number - right.number);
        }
    }

    ConditionValue product(bool live) {
        ConditionValue left = unary(live);
        for (;;) {
            const char* op = take("*") ? "*" : take("/") ? "/" : nullptr;
            if (!op) return left;
            const ConditionValue right = unary(live);
            needNumbers(live, left, right, op);
            if (!live) continue;
            // Reached only for live operands; the message takes the place of an infinite or
            // undefined quotient.
            if (op[0] == '/' && right.number == 0) fail("division by zero");
            left = number(op[0] == '*' ? left.number * right.number : left.number / right.number);
        }
    }

    ConditionValue unary(bool live) {
        skipSpace();
        // "!=" is no negation; it cannot start an operand anyway.
        if (at_ < in_.size() && (in_[at_] == '!' || in_[at_] == '-' || in_[at_] == '+')) {
            const char op = in_[at_++];
            // Each sign recurses without passing through expression(), so it counts its own level;
            // otherwise a long row of '!' would not be bounded.
            const Nested level(*this);
            const ConditionValue operand = unary(live);
            need(live, operand);
            if (!live) return number(0);
            // Signs bind tighter than every binary operator, so "!1 == 0" is (!1) == 0, which is
            // 1. Unlike '-' and '+', '!' also takes a string.
            if (op == '!') return number(truth(operand) ? 0 : 1);
            if (operand.kind != ConditionValue::Kind::Number) fail(std::string("'") + op + "' takes a number");
            return number(op == '-' ? -operand.number : operand.number);
        }
        return primary(live);
    }

    ConditionValue primary(bool live) {
        skipSpace();
        if (at_ >= in_.size()) fail("ends where a value was expected");
        const char c = in_[at_];
        if (c == '(') {
            ++at_;
            ConditionValue inner = expression(live);
            if (!take(")")) fail("'(' without ')'");
            return inner;
        }
        if (c == '\'' || c == '"') return quoted();
        if (isDigit(c) || c == '.') return numberLiteral();
        if (c == '$') {
            ++at_;
            // The name is parsed before `live` is looked at, so a malformed reference is an error
            // even in a skipped operand.
            const std::string name = referenceName();
            if (!live) return number(0);
            std::optional<ConditionValue> value = lookup_.find(name);
            // An unknown name is an error, not an empty value; "defined(X) && $X == 1" avoids it,
            // because the right side is then not live.
            if (!value) fail("$" + name + " is not defined");
            if (value->kind == ConditionValue::Kind::String && value->text.size() > kMaxConditionTextBytes)
                fail("$" + name + " is longer than " + std::to_string(kMaxConditionTextBytes) + " bytes");
            return *value;
        }
        // A bare word is only good as a function name; text needs quotes and a reference needs its
        // '$'.
        if (isNameStart(c)) {
            const std::string function = plainName();
            if (!take("(")) fail("\"" + function + "\" is not a value");
            if (function == "defined") return defined(live);
            if (function == "concat") return concat(live);
            fail("no function \"" + function + "\"");
        }
        fail("unexpected \"" + std::string(in_.substr(at_, 20)) + "\"");
    }

    // The '$' is optional here. Any value that is found counts, even an unusable one, since its
    // kind is not examined.
    ConditionValue defined(bool live) {
        skipSpace();
        if (at_ < in_.size() && in_[at_] == '$') ++at_;
        const std::string name = referenceName();
        if (!take(")")) fail("defined() takes one name");
        return number(live && lookup_.find(name) ? 1 : 0);
    }

    ConditionValue concat(bool live) {
        const Nested level(*this);
        std::string joined;
        // At least one argument is required: for "concat()" the first expression meets the ')' and
        // fails.
        do {
            const ConditionValue part = expression(live);
            need(live, part);
            joined += part.kind == ConditionValue::Kind::String ? part.text : numberText(part.number);
            // Checked after each part, so the text never grows beyond the limit by more than one
            // part.
            if (joined.size() > kMaxConditionTextBytes)
                fail("concat() makes more than " + std::to_string(kMaxConditionTextBytes) + " bytes");
        } while (take(","));
        if (!take(")")) fail("concat() without ')'");
        return text(live ? std::move(joined) : std::string());
    }

    std::string plainName() {
        const std::size_t start = at_;
        while (at_ < in_.size() && isNameCharacter(in_[at_])) ++at_;
        return std::string(in_.substr(start, at_ - start));
    }

    // NAME, or names joined by ':' ("Option:user:pass"), or any of them in braces.
    std::string referenceName() {
        const bool braced = at_ < in_.size() && in_[at_] == '{';
        if (braced) ++at_;
        std::string name;
        // Every ':' that is stepped over must be followed by another name, so "Option:user:pass"
        // takes three rounds and "$a:" fails.
        do {
            if (at_ >= in_.size() || !isNameStart(in_[at_])) fail("a reference without a name");
            if (!name.empty()) name += ':';
            name += plainName();
        } while (at_ < in_.size() && in_[at_] == ':' && (++at_, true));
        // The test itself steps over the '}'.
        if (braced && (at_ >= in_.size() || in_[at_++] != '}')) fail("'${' without '}'");
        return name;
    }

    ConditionValue quoted() {
        const char quote = in_[at_++];
        std::string value;
        for (;;) {
            if (at_ >= in_.size()) fail("a string without its closing quote");
            char c = in_[at_++];
            if (c == quote) break;
            // A backslash makes the next character plain, also a quote; '\n' is the letter n. A
            // backslash meant for the pattern of "=~" must therefore be written twice.
            if (c == '\\' && at_ < in_.size()) c = in_[at_++];
            // Tested before appending, so a string of exactly the limit is still accepted.
            if (value.size() == kMaxConditionTextBytes)
                fail("a string longer than " + std::to_string(kMaxConditionTextBytes) + " bytes");
            value += c;
        }
        return text(std::move(value));
    }

    ConditionValue numberLiteral() {
        double value = 0;
        const char* begin = in_.data() + at_;
        // Reads the longest number it can, independent of the locale, and leaves what follows to
        // the callers. A lone "." and a value out of range such as 1e999 both end in the error
        // below.
        const auto [end, error] = std::from_chars(begin, in_.data() + in_.size(), value);
        if (error != std::errc() || end == begin) fail("\"" + std::string(in_.substr(at_, 20)) + "\" is not a number");
        at_ += static_cast<std::size_t>(end - begin);
        return number(value);
    }

    std::string_view in_;
    const ConditionLookup& lookup_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

}  // namespace

// The outcome holds either a value or a reason. Only the evaluator's own exception is caught;
// others, such as one for lack of memory, pass on to the caller.
ConditionOutcome evaluateCondition(std::string_view expression, const ConditionLookup& lookup) {
    try {
        return {Evaluator(expression, lookup).run(), {}};
    } catch (const Unevaluable& stop) {
        return {std::nullopt, stop.why};
    }
}

}  // namespace ri::reader
