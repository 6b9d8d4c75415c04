// The arguments of one request, taken in order by the code that replays it. Each
// accessor checks what it finds; the first mismatch is kept as the request's error
// and later accessors return harmless values, so a replay function reads straight
// through and checks ok() once before it makes the call.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Argument.h"
#include "ClassCounts.h"
#include "DeclarationTable.h"
#include "Diagnostics.h"
#include "ParameterList.h"
#include "ritypes.h"

namespace ri::reader {

template <typename T>
struct Span {
    T* data = nullptr;
    std::size_t size = 0;
    T& operator[](std::size_t i) const { return data[i]; }
};

class RequestArguments {
  public:
    RequestArguments(std::vector<Argument>& arguments, std::size_t count, const char* request, Diagnostics& diagnostics,
                     int line)
        : arguments_(arguments), count_(count), request_(request), diagnostics_(diagnostics), line_(line) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void fail(std::string why);
    const char* request() const { return request_; }

    bool atEnd() const { return next_ >= count_; }
    std::size_t remaining() const { return next_ < count_ ? count_ - next_ : 0; }
    // The kind of the next argument, for requests whose forms differ by it.
    bool nextIsString() const;

    RtFloat real();
    RtInt integer();
    RtToken string();
    // n numbers, given one by one or as one array.
    RtFloat* reals(std::size_t n);
    Span<RtFloat> realArray();
    Span<RtInt> integerArray();
    Span<RtToken> stringArray();

    // For primitives that only their positions size (Polygon, Points): how many
    // vertices the first vertex parameter ("P", "Pw", ...) holds.
    RtInt verticesFromParameters();
    // Checks that the entries of `counts` are not negative and add up to `expected`.
    bool sumIs(const Span<RtInt>& counts, std::size_t expected, const char* what);

    // The rest: "token" value pairs, each sized on a primitive with these counts.
    // A token that nothing declares (or whose standard declaration its values do not
    // fit) is carried with the values as read. Empty (and the request failed) when
    // values are not what a declaration of the scene says.
    ParameterList& parameters(const ClassCounts& counts, const ParameterScope& scope = {});
    // The carried parameters of the list, for the stream that writes the call.
    const std::vector<UndeclaredParameter>& undeclaredParameters() const { return parameters_.undeclared; }
    // Requests that take no parameter list.
    void expectEnd();
    // Writes the request with all its arguments as they were read, with a note why.
    void carryAsRead(const std::string& why);

  private:
    Argument* take(const char* what);
    void carry(Argument& token, Argument& value, const std::string& why);

    std::vector<Argument>& arguments_;
    std::size_t count_;
    std::size_t next_ = 0;
    const char* request_;
    Diagnostics& diagnostics_;
    int line_;
    std::string error_;
    // One vector per call of reals(): each result stays valid for the whole request.
    std::vector<std::vector<RtFloat>> gathered_;
    std::vector<std::vector<RtToken>> stringViews_;
    ParameterList parameters_;
};

}  // namespace ri::reader
