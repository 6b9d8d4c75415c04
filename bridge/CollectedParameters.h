// The counted form of a variadic RenderMan parameter list: the bridge's renderers take
// only counted lists for most calls, so each variadic operation collects its pairs here.
#pragma once

#include <cstdarg>
#include <vector>

#include "ritypes.h"

class CollectedParameters {
  public:
    // Reads token and value pairs until the null token. Values are kept as they are,
    // null included; nothing the pointers lead to is read, so the caller's data must
    // stay valid until the renderer call returns. Running out of memory throws before
    // any renderer call is made.
    void collect(va_list pairs) {
        for (RtToken token = va_arg(pairs, RtToken); token != nullptr; token = va_arg(pairs, RtToken)) {
            tokens_.push_back(token);
            values_.push_back(va_arg(pairs, RtPointer));
        }
    }

    RtInt count() const { return static_cast<RtInt>(tokens_.size()); }
    bool empty() const { return tokens_.empty(); }
    // Null for an empty list, so the renderer sees count 0 with no arrays at all.
    RtToken* tokens() { return tokens_.empty() ? nullptr : tokens_.data(); }
    RtPointer* values() { return values_.empty() ? nullptr : values_.data(); }

  private:
    std::vector<RtToken> tokens_;
    std::vector<RtPointer> values_;
};

// Collects the pairs that follow the named argument lastNamed of the enclosing variadic
// function into a CollectedParameters called list. The list is closed in the function
// that opened it, as the language asks, also when collecting throws.
#define RI_BRIDGE_COLLECT_PAIRS(list, lastNamed) \
    CollectedParameters list;                    \
    {                                            \
        va_list pairs;                           \
        va_start(pairs, lastNamed);              \
        try {                                    \
            list.collect(pairs);                 \
        } catch (...) {                          \
            va_end(pairs);                       \
            throw;                               \
        }                                        \
        va_end(pairs);                           \
    }
