// Binary RIB: request names and recurring tokens defined once and then referred to by
// number, numbers as big-endian bytes, float arrays as one counted block.
#pragma once

#include <bitset>
#include <string>
#include <unordered_map>

#include "OutputSink.h"
#include "RibEncoder.h"

namespace ri {

class BinaryEncoder final : public RibEncoder {
  public:
    explicit BinaryEncoder(OutputSink& sink) : sink_(sink) {}

    void request(Request request) override;
    void request(std::string_view name) override;
    void endRequest() override {}
    void integer(RtInt value) override;
    void real(RtFloat value) override;
    void string(std::string_view text) override;
    void token(std::string_view text) override;
    void integers(const RtInt* values, std::size_t n) override;
    void reals(const RtFloat* values, std::size_t n) override;
    void strings(const char* const* values, std::size_t n) override;
    // The binary codes tell floats from integers by themselves.
    void realShowingType(RtFloat value) override { real(value); }
    void realsShowingType(const RtFloat* values, std::size_t n) override { reals(values, n); }

  private:
    // Writes 0200+w-style codes: the code plus the byte count less one, then the value's
    // low bytes, most significant first.
    void counted(unsigned char code, std::uint32_t value, unsigned bytes);

    OutputSink& sink_;
    void useRequest(unsigned number, std::string_view name);

    std::bitset<256> definedRequests_;
    // Numbers given to requests the library does not know, from the first one its own
    // requests leave free.
    std::unordered_map<std::string, unsigned> otherRequests_;
    std::unordered_map<std::string, unsigned> tokenNumbers_;
};

}  // namespace ri
