// The expression language of IfBegin and ElseIf, case by case, over a lookup that knows
// a few values: what holds, what does not, and what cannot be evaluated and why.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ConditionExpression.h"

namespace ri::reader {
namespace {

// A fixed lookup shared by both tests below. Its keys are full names without '$' or braces, so
// "$Option:user:pass" and "${Option:user:pass}" have to arrive here as the same name. The names
// left out matter as much: Option:user:none and PROJ_FROM_ENV are missing on purpose, for the
// cases about undefined references.
class Values : public ConditionLookup {
  public:
    // The map compares std::string keys, so the view is copied into one for the search. An absent
    // name gives nullopt, which is not the same as a present but empty string: defined() and the
    // "is not defined" reason rest on that difference.
    std::optional<ConditionValue> find(std::string_view name) const override {
        const auto found = values_.find(std::string(name));
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }

  private:
    // Both helpers fill ConditionValue by position: kind, number, text. The member that the kind
    // does not use stays 0 or empty.
    static ConditionValue number(double v) { return {ConditionValue::Kind::Number, v, {}}; }
    static ConditionValue text(const char* v) { return {ConditionValue::Kind::String, 0, v}; }
    // Option:user:pair is present but Unusable: defined() holds for it, while comparing it fails
    // with the text stored here as the reason.
    std::map<std::string, ConditionValue> values_ = {
        {"Option:user:pass", text("beauty")},
        {"Option:user:lod", number(3)},
        {"Option:user:empty", text("")},
        {"Option:user:pair", {ConditionValue::Kind::Unusable, 0, "a value of 2 elements cannot be compared"}},
        {"Attribute:identifier:name", text("hairShape1")},
        {"Attribute:user:density", number(0.5)},
        {"PROJ", text("/show")},
    };
};

// Unevaluable is an outcome of its own, not a kind of False: the evaluator then returns no truth
// value at all, only a reason.
enum Expect { False, True, Unevaluable };

struct Case {
    const char* expression;
    Expect expected;
    // Read only for Unevaluable cases. Such a case needs a text here, since an empty one is found
    // in every string and would check nothing.
    const char* why = "";  // part of the reason, for an expression that cannot be evaluated
};

TEST(ConditionExpression, EvaluatesAsRenderersDo) {
    // Some rows tell two readings apart. "2 - 3 - 4" is -5 from the left but 3 from the right. "1
    // < 2 == 1" compares the 1 that "1 < 2" yields. Four backslashes here are two in the
    // expression and one in the pattern, which makes the '*' literal. The long run of 'a' has no
    // 'b' to end on, so a matcher that tried every split between the stars would hardly finish.
    const Case cases[] = {
        // Literals and their truth.
        {"1", True},
        {"0", False},
        {"0.0", False},
        {"'a'", True},
        {"''", False},
        {" \t1\n", True},
        // Arithmetic, precedence and parentheses.
        {"1 + 2 * 3 == 7", True},
        {"(1 + 2) * 3 >= 9", True},
        {"10 / 4 == 2.5", True},
        {"-2 < -1", True},
        {"2 - 3 - 4 == -5", True},
        {"1 < 2 == 1", True},
        {"!0 && !!1", True},
        {"1e3 == 1000", True},
        // Comparisons of strings, in either quotes, with escapes.
        {"'abc' < 'abd'", True},
        {"'b' >= 'a'", True},
        {"'it\\'s' == \"it's\"", True},
        {"'a' != 'a'", False},
        // References.
        {"$Option:user:pass == 'beauty'", True},
        {"${Option:user:pass} == 'beauty'", True},
        {"$Option:user:lod > 2 && $Option:user:lod <= 3", True},
        {"$Attribute:user:density * 2 == 1", True},
        {"$PROJ == '/show'", True},
        {"$Option:user:empty", False},
        // defined(), with or without '$'.
        {"defined(PROJ)", True},
        {"!defined(PROJ_FROM_ENV)", True},
        {"defined($Option:user:pass)", True},
        {"defined(Option:user:none)", False},
        {"defined(Option:user:pair)", True},
        // concat() of strings and numbers.
        {"concat('a', 'b') == 'ab' && 2 * 3 > 5", True},
        {"concat($Option:user:pass, '_', $Option:user:lod) == 'beauty_3'", True},
        {"concat('x') == 'x'", True},
        // Glob matching.
        {"$Attribute:identifier:name =~ 'hair*'", True},
        {"$Attribute:identifier:name =~ '*Shape?'", True},
        {"$Attribute:identifier:name =~ 'h[a-c]ir*'", True},
        {"$Attribute:identifier:name =~ 'h[!a]ir*'", False},
        {"$Attribute:identifier:name =~ 'hair'", False},
        {"'a*b' =~ 'a\\\\*b'", True},
        {"'axb' =~ 'a\\\\*b'", False},
        {"'' =~ '*'", True},
        {"'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' =~ '*a*a*a*a*a*a*a*b'", False},
        {"'[x' =~ '[x'", True},
        // The side that cannot change the outcome is only checked.
        {"defined(Option:user:none) && $Option:user:none == 1", False},
        {"1 || 1 / 0", True},
        {"0 && 'a' == 1", False},
        // What cannot be evaluated, and why.
        {"$Option:user:none == 1", Unevaluable, "$Option:user:none is not defined"},
        {"$Option:user:pair == 1", Unevaluable, "2 elements"},
        {"'a' == 1", Unevaluable, "compares a string with a number"},
        {"'a' < 1", Unevaluable, "compares a string with a number"},
        {"'a' + 1", Unevaluable, "'+' takes numbers"},
        {"1 =~ 'a'", Unevaluable, "compares a string with a number"},
        {"1 / 0", Unevaluable, "division by zero"},
        {"1 || (2", Unevaluable, "'(' without ')'"},
        {"1 +", Unevaluable, "ends where a value was expected"},
        {"", Unevaluable, "ends where a value was expected"},
        {"1 2", Unevaluable, "unexpected \"2\""},
        {"1 & 2", Unevaluable, "unexpected \"& 2\""},
        {"'open", Unevaluable, "without its closing quote"},
        {"beauty", Unevaluable, "\"beauty\" is not a value"},
        {"upper('a')", Unevaluable, "no function \"upper\""},
        {"$", Unevaluable, "a reference without a name"},
        {"${Option:user:pass == 1", Unevaluable, "'${' without '}'"},
        {"defined(a, b)", Unevaluable, "defined() takes one name"},
        {"concat('a'", Unevaluable, "concat() without ')'"},
        {"1 ? 2 : 3", Unevaluable, "unexpected \"? 2 : 3\""},
    };
    const Values values;
    for (const Case& c : cases) {
        const ConditionOutcome outcome = evaluateCondition(c.expression, values);
        if (c.expected == Unevaluable) {
            EXPECT_FALSE(outcome.holds.has_value()) << c.expression;
            EXPECT_NE(outcome.why.find(c.why), std::string::npos) << c.expression << ": " << outcome.why;
        } else {
            // An assertion, because the next line dereferences the optional; a failure here ends
            // the whole table, while the other checks go on to the next case.
            ASSERT_TRUE(outcome.holds.has_value()) << c.expression << ": " << outcome.why;
            EXPECT_EQ(*outcome.holds, c.expected == True) << c.expression;
        }
    }
}

// Input from anywhere: nesting, strings and concatenations are bounded, never a deep
// recursion or a large allocation.
TEST(ConditionExpression, HostileExpressionsAreRefusedWithTheirBound) {
    const Values values;
    // Builds "((1))" from "(", 2 and ")"; a prefix operator such as "!" passes an empty closing
    // part.
    const auto nested = [](const std::string& open, int depth, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += "1";
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // The deepest nesting that must still be accepted. Comparing the optional itself with true
    // also fails when it is empty.
    EXPECT_EQ(evaluateCondition(nested("(", kMaxConditionDepth - 1, ")"), values).holds, true);
    // Parentheses, prefix operators and calls each nest in their own way, so each must meet the
    // bound. The expected text spells out 200, which has to stay in step with kMaxConditionDepth.
    for (const std::string& deep : {nested("(", 100000, ")"), nested("!", 100000, ""), nested("concat(", 100000, ")")})
        EXPECT_NE(evaluateCondition(deep, values).why.find("nested more than 200 deep"), std::string::npos)
            << deep.substr(0, 20);
    const std::string longText(kMaxConditionTextBytes + 1, 'x');
    EXPECT_NE(evaluateCondition("'" + longText + "' == ''", values).why.find("a string longer than 4096 bytes"),
              std::string::npos);
    // Each half is within the limit as a literal, so only the joined result can be refused: with
    // 4096, two strings of 2049 bytes make 4098.
    const std::string half(kMaxConditionTextBytes / 2 + 1, 'x');
    EXPECT_NE(evaluateCondition("concat('" + half + "', '" + half + "') == ''", values)
                  .why.find("concat() makes more than 4096 bytes"),
              std::string::npos);
}

}  // namespace
}  // namespace ri::reader
