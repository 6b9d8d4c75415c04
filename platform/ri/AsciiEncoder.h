// RIB as text: one request per line, floats in the shortest form that reads back to
// the same 32-bit value, strings escaped so that nothing can leave them.
#pragma once

#include "OutputSink.h"
#include "ParallelFloatText.h"
#include "Parallelism.h"
#include "RibEncoder.h"

namespace ri {

class AsciiEncoder final : public RibEncoder {
  public:
    explicit AsciiEncoder(OutputSink& sink) : sink_(sink) {}

    // Large float arrays are formatted on this many threads; the bytes stay the same.
    void setParallelism(const Parallelism& parallelism) { parallelism_ = parallelism; }

    void request(Request request) override;
    void request(std::string_view name) override;
    void endRequest() override;
    void integer(RtInt value) override;
    void real(RtFloat value) override;
    void string(std::string_view text) override;
    void token(std::string_view text) override { string(text); }
    void integers(const RtInt* values, std::size_t n) override;
    void reals(const RtFloat* values, std::size_t n) override;
    void strings(const char* const* values, std::size_t n) override;
    void realShowingType(RtFloat value) override;
    void realsShowingType(const RtFloat* values, std::size_t n) override;

    // Text has no infinity or NaN: such values are written as the largest finite float
    // of their sign (NaN as 0) and counted here, for the caller to report.
    std::size_t takeNonFiniteCount();

  private:
    void quoted(std::string_view text);
    void realWithPoint(RtFloat value);

    OutputSink& sink_;
    std::size_t nonFinite_ = 0;
    Parallelism parallelism_;
    ParallelFloatText parallelText_;
};

}  // namespace ri
