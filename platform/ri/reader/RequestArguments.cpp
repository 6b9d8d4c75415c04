/*
 * Walks the arguments of one request from left to right for the function that replays it, and
 * turns them into the plain pointers and arrays that the Ri calls take. The accessors move a
 * shared position, next_, and share one error: the first failure fills it, after which take()
 * hands out nothing more and placeholder values come back. Fixed arguments come first, then either
 * expectEnd() or parameters(), which uses up what is left as token and value pairs. Pointers
 * handed out lead into the arguments themselves or into vectors kept by this object, so both must
 * outlive the Ri call.
 */
#include "RequestArguments.h"

#include <cstdint>
#include <string>

#include "StreamSizing.h"
#include "VerbatimRequest.h"

namespace ri::reader {

namespace {
// A writable array rather than a literal, because RtToken points to non-const characters. After a
// failure string() returns this, so callers may compare or print the result without a null test.
char emptyText[1] = "";

// A value must point somewhere even when it holds nothing (an empty array), since a
// null value means that none was given.
template <typename T>
RtPointer valuesOf(std::vector<T>& values) {
    // Static, so that the address is still good after the return; there is one such placeholder
    // per element type.
    static T none{};
    return values.empty() ? static_cast<RtPointer>(&none) : static_cast<RtPointer>(values.data());
}

const char* kindName(Argument::Kind kind) {
    switch (kind) {
        case Argument::Kind::Number:
            return "a number";
        case Argument::Kind::String:
            return "a string";
        case Argument::Kind::Numbers:
            return "an array of numbers";
        case Argument::Kind::Strings:
            return "an array of strings";
        case Argument::Kind::EmptyArray:
            return "an empty array";
    }
    return "a value";
}
}  // namespace

// Later failures are usually consequences of the first, so only the first text is kept. Callers
// may therefore go on checking after a failure without hiding its cause.
void RequestArguments::fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
}

// Looks without taking. An array holding one string does not count here, although string() would
// accept it.
bool RequestArguments::nextIsString() const {
    return next_ < count_ && arguments_[next_].kind == Argument::Kind::String;
}

// The position moves only on success. Afterwards next_ equals the one-based number of the argument
// just taken, which is why the accessors print next_ in their messages while the message here,
// printed before any move, needs next_ + 1.
Argument* RequestArguments::take(const char* what) {
    if (!ok()) return nullptr;
    if (next_ >= count_) {
        fail(std::string("expects ") + what + " as argument " + std::to_string(next_ + 1) + ", found nothing");
        return nullptr;
    }
    return &arguments_[next_++];
}

// An array of one number passes as a number, so 5 and [5] read alike.
RtFloat RequestArguments::real() {
    Argument* a = take("a number");
    if (!a) return 0;
    if (a->kind == Argument::Kind::Number || (a->kind == Argument::Kind::Numbers && a->reals.size() == 1))
        return a->reals[0];
    fail("expects a number as argument " + std::to_string(next_) + ", found " + kindName(a->kind));
    return 0;
}

// The value must have been read as integral: 2.5 fails here instead of being rounded.
RtInt RequestArguments::integer() {
    Argument* a = take("an integer");
    if (!a) return 0;
    if ((a->kind == Argument::Kind::Number || (a->kind == Argument::Kind::Numbers && a->reals.size() == 1)) &&
        a->integral)
        return a->integers[0];
    fail("expects an integer as argument " + std::to_string(next_) + ", found " +
         (a->holdsNumbers() ? "a number that is not one" : kindName(a->kind)));
    return 0;
}

// The result points into the argument's own string and is no copy, so it lasts only as long as
// that argument is left alone.
RtToken RequestArguments::string() {
    Argument* a = take("a string");
    if (!a) return emptyText;
    if (a->kind == Argument::Kind::String || (a->kind == Argument::Kind::Strings && a->strings.size() == 1))
        return a->strings[0].data();
    fail("expects a string as argument " + std::to_string(next_) + ", found " + kindName(a->kind));
    return emptyText;
}

RtFloat* RequestArguments::reals(std::size_t n) {
    // Made before any check, so that even a failed call returns n readable zeros and the caller
    // may index the result. When gathered_ grows it moves the inner vectors, which keep their
    // buffers, so pointers from earlier calls stay good.
    std::vector<RtFloat>& gathered = gathered_.emplace_back(n, 0.0f);
    if (!ok()) return gathered.data();
    if (next_ < count_ && arguments_[next_].isArray()) {
        Argument& a = arguments_[next_++];
        // A fitting array is handed out in place; the zeros gathered above then go unused.
        if (a.holdsNumbers() && a.size() == n) return a.reals.data();
        fail("expects " + std::to_string(n) + " numbers in argument " + std::to_string(next_) + ", found " +
             std::to_string(a.size()));
        return gathered.data();
    }
    // For loose numbers: with n = 4, the arguments 1 -1 1 "P" fail at the fourth, and the
    // remaining entry stays 0.
    for (std::size_t i = 0; i < n && ok(); ++i) gathered[i] = real();
    return gathered.data();
}

Span<RtFloat> RequestArguments::realArray() {
    Argument* a = take("an array of numbers");
    if (!a) return {};
    if (!a->holdsNumbers()) {
        fail("expects numbers as argument " + std::to_string(next_) + ", found " + kindName(a->kind));
        return {};
    }
    return {a->reals.data(), a->reals.size()};
}

Span<RtInt> RequestArguments::integerArray() {
    Argument* a = take("an array of integers");
    if (!a) return {};
    if (!a->holdsNumbers() || !a->integral) {
        fail("expects integers as argument " + std::to_string(next_) + ", found " +
             (a->holdsNumbers() ? "numbers that are not all integers" : kindName(a->kind)));
        return {};
    }
    return {a->integers.data(), a->integers.size()};
}

Span<RtToken> RequestArguments::stringArray() {
    Argument* a = take("an array of strings");
    if (!a) return {};
    if (!a->holdsStrings()) {
        fail("expects strings as argument " + std::to_string(next_) + ", found " + kindName(a->kind));
        return {};
    }
    // The Ri calls want an array of character pointers, which the argument does not hold. Each
    // call gets a view of its own, so a second string array does not disturb the first.
    std::vector<RtToken>& view = stringViews_.emplace_back();
    for (std::string& s : a->strings) view.push_back(s.data());
    return {view.data(), view.size()};
}

// Only looks ahead: next_ stays put, so parameters() later reads the same pairs again, now with
// the counts derived from this result.
RtInt RequestArguments::verticesFromParameters() {
    if (!ok()) return 0;
    const DeclarationTable& declarations = currentDeclarations();
    const int colorSamples = currentSizing().colorSamples;
    for (std::size_t i = next_; i + 1 < count_; i += 2) {
        const Argument& token = arguments_[i];
        if (token.kind != Argument::Kind::String) break;
        const auto declaration = declarations.lookup(token.strings[0], nullptr);
        // Undeclared tokens and other classes say nothing about the number of vertices, so the
        // search moves on to the next pair.
        if (!declaration || declaration->parameterClass != ParameterClass::Vertex) continue;
        const std::size_t perVertex = componentsOf(*declaration, colorSamples) * declaration->arraySize;
        const std::size_t values = arguments_[i + 1].size();
        // With three components per vertex, 12 values give 4 vertices and 13 are refused. The zero
        // test guards the division, and the upper limit keeps the cast to RtInt exact.
        if (perVertex == 0 || values % perVertex != 0 || values / perVertex > std::size_t(INT32_MAX)) {
            fail("parameter \"" + token.strings[0] + "\" carries " + std::to_string(values) +
                 " values, which is no whole number of vertices");
            return 0;
        }
        return static_cast<RtInt>(values / perVertex);
    }
    fail("needs a vertex parameter such as \"P\" to know how many vertices it has");
    return 0;
}

bool RequestArguments::sumIs(const Span<RtInt>& counts, std::size_t expected, const char* what) {
    if (!ok()) return false;
    // Summed in 64 bits, so that large counts cannot wrap round to the expected total. Negative
    // entries are refused before the cast, which would turn them into huge ones.
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < counts.size; ++i) {
        if (counts[i] < 0) {
            fail(std::string("a negative count in ") + what);
            return false;
        }
        sum += static_cast<std::uint64_t>(counts[i]);
    }
    if (sum != expected) {
        fail(std::string(what) + " add up to " + std::to_string(sum) + ", but " + std::to_string(expected) +
             " values follow");
        return false;
    }
    return true;
}

// At this point next_ is the number of arguments the request uses, so a fourth argument after
// three gives "takes 3 arguments, found 4".
void RequestArguments::expectEnd() {
    if (ok() && next_ < count_) fail("takes " + std::to_string(next_) + " arguments, found " + std::to_string(count_));
}

// Writes from the first argument on, however many have been taken. The note is made only if the
// request was written.
void RequestArguments::carryAsRead(const std::string& why) {
    if (writeVerbatim(request_, arguments_, count_))
        diagnostics_.noteOnce(std::string(request_) + " as read", line_, request_, why + "; carried as read");
}

// With no declaration to go by, the values themselves choose the storage: strings, then integers,
// then floats. An empty array shows no type and goes out as float with a count of 0. One entry is
// added to tokens and one to values, which keeps the two lists parallel.
void RequestArguments::carry(Argument& token, Argument& value, const std::string& why) {
    UndeclaredParameter carried{token.strings[0].data(), ValueStorage::Float, value.size()};
    if (value.holdsStrings() && value.kind != Argument::Kind::EmptyArray) {
        carried.storage = ValueStorage::String;
        std::vector<RtToken>& view = parameters_.stringValues.emplace_back();
        for (std::string& s : value.strings) view.push_back(s.data());
        parameters_.values.push_back(valuesOf(view));
    } else if (value.integral && value.kind != Argument::Kind::EmptyArray) {
        carried.storage = ValueStorage::Integer;
        parameters_.values.push_back(valuesOf(value.integers));
    } else {
        parameters_.values.push_back(valuesOf(value.reals));
    }
    parameters_.tokens.push_back(token.strings[0].data());
    parameters_.undeclared.push_back(carried);
    const char* shape = carried.storage == ValueStorage::String    ? "string"
                        : carried.storage == ValueStorage::Integer ? "integer"
                                                                   : "float";
    diagnostics_.noteOnce(
        std::string(request_) + " " + token.strings[0], line_, request_,
        why + "; carried as read, as " + std::to_string(carried.count) + " " + shape + " value(s) under its bare name");
}

// Each pair ends in one of three ways: added as declared, carried as read, or failing the whole
// request. The list returned is a member that the next call clears, so a request can hold only one
// at a time.
ParameterList& RequestArguments::parameters(const ClassCounts& counts, const ParameterScope& scope) {
    parameters_.clear();
    const DeclarationTable& declarations = currentDeclarations();
    const int colorSamples = currentSizing().colorSamples;
    while (ok() && next_ < count_) {
        Argument& token = arguments_[next_];
        if (token.kind != Argument::Kind::String) {
            fail("expects a parameter name as argument " + std::to_string(next_ + 1) + ", found " +
                 kindName(token.kind));
            break;
        }
        const std::string& name = token.strings[0];
        if (next_ + 1 >= count_) {
            fail("parameter \"" + name + "\" has no value");
            break;
        }
        Argument& value = arguments_[next_ + 1];
        // Moves past the pair before it is judged, so that the branches that continue go on with
        // the next token.
        next_ += 2;
        std::string why;
        const auto resolved = declarations.resolve(name, counts, colorSamples, &why, scope);
        if (!resolved) {
            // An inline declaration that cannot be read leaves no name to carry.
            if (isInlineDeclaration(name))
                diagnostics_.problem(line_, request_, why + "; parameter left out");
            else
                carry(token, value, why);
            continue;
        }
        // The kind is tested before the number of values, so a wrong kind is reported as such even
        // when the count is wrong too. Integers are accepted where floats are declared, but not
        // the reverse.
        const bool numbers = resolved->storage != ValueStorage::String;
        std::string mismatch;
        if (numbers ? !value.holdsNumbers() : !value.holdsStrings())
            mismatch = std::string("expects ") + (numbers ? "numbers" : "strings") + ", found " + kindName(value.kind);
        else if (resolved->storage == ValueStorage::Integer && !value.integral)
            mismatch = "expects integers";
        else if (value.size() != resolved->valueCount)
            mismatch = "carries " + std::to_string(value.size()) + " values where " +
                       std::to_string(resolved->valueCount) + " are expected";
        if (!mismatch.empty()) {
            // The renderers' own declarations give way to what the file says.
            if (resolved->declaration.shapeMayVary) {
                carry(token, value, "\"" + name + "\" " + mismatch + " by its usual declaration");
                continue;
            }
            fail("parameter \"" + name + "\" " + mismatch);
            break;
        }
        parameters_.tokens.push_back(token.strings[0].data());
        switch (resolved->storage) {
            case ValueStorage::Float:
                parameters_.values.push_back(valuesOf(value.reals));
                break;
            case ValueStorage::Integer:
                parameters_.values.push_back(valuesOf(value.integers));
                break;
            case ValueStorage::String: {
                std::vector<RtToken>& view = parameters_.stringValues.emplace_back();
                for (std::string& s : value.strings) view.push_back(s.data());
                parameters_.values.push_back(valuesOf(view));
                break;
            }
        }
    }
    // A failure may come after some good pairs; clearing keeps a partial list from being used.
    if (!ok()) parameters_.clear();
    return parameters_;
}

}  // namespace ri::reader
