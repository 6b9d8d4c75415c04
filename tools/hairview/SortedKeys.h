// Millions of 64-bit sort keys put in order on several threads without a second array
// of them: each thread sorts a share of the keys in place, and the shares are merged as
// the keys are taken, a stretch at a time. A view of a groom of ten million strands
// sorts 80 MB of keys; a second array to spread them into would hold that twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hairview {

class SortedKeys {
  public:
    // Sorts `keys` share by share on up to `threads` threads; they are taken from `keys`,
    // which must outlive this.
    SortedKeys(std::vector<std::uint64_t>& keys, unsigned threads);

    // Copies up to `count` of the keys not yet taken, smallest first, to `out`; returns
    // how many, none once all are taken.
    std::size_t take(std::uint64_t* out, std::size_t count);

  private:
    const std::vector<std::uint64_t>& keys_;
    std::vector<std::size_t> next_, end_;  // per share
};

}  // namespace hairview
