// One argument of a RIB request as it was read: a number, a string, or an array of
// either. Numbers are kept as reals and, while every one of them is integral, also as
// integers, because only the request (or a parameter's declaration) says which it wants.
#pragma once

#include <string>
#include <vector>

#include "ritypes.h"

namespace ri::reader {

struct Argument {
    enum class Kind { Number, String, Numbers, Strings, EmptyArray };

    Kind kind = Kind::Number;
    std::vector<RtFloat> reals;
    std::vector<RtInt> integers;
    bool integral = true;
    std::vector<std::string> strings;

    void clear(Kind newKind) {
        kind = newKind;
        reals.clear();
        integers.clear();
        integral = true;
        strings.clear();
    }
    bool isArray() const { return kind == Kind::Numbers || kind == Kind::Strings || kind == Kind::EmptyArray; }
    bool holdsNumbers() const { return kind == Kind::Number || kind == Kind::Numbers || kind == Kind::EmptyArray; }
    bool holdsStrings() const { return kind == Kind::String || kind == Kind::Strings || kind == Kind::EmptyArray; }
    std::size_t size() const { return holdsNumbers() && kind != Kind::EmptyArray ? reals.size() : strings.size(); }
};

}  // namespace ri::reader
