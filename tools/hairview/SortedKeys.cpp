#include "SortedKeys.h"

#include <algorithm>
#include <cstring>

#include "Parallel.h"

namespace hairview {

namespace {

// Merging costs a look at every share for every key: a few shares keep two or more
// threads busy while sorting, and take no time to merge.
constexpr std::size_t kMostShares = 8;
// Fewer keys than this take a thread no time to sort.
constexpr std::size_t kSmallestShare = 1 << 14;

// Sorts [first, last) in place: spread first into buckets by the bits that follow what
// the smallest and the largest key share, each key swapped into the first free place of
// its bucket until the place it came from holds a key of its own bucket, then each
// bucket sorted on its own. A comparison sort of the whole takes twice as long.
void sortInPlace(std::uint64_t* first, std::uint64_t* last) {
    if (last - first < 2) return;
    const auto [smallest, largest] = std::minmax_element(first, last);
    const std::uint64_t differing = *smallest ^ *largest;
    if (differing == 0) return;
    constexpr int kBucketBits = 12;
    int highest = 63;
    while (!(differing >> highest & 1)) --highest;
    const int shift = std::max(0, highest + 1 - kBucketBits);
    const std::uint64_t low = *smallest >> shift;
    // Every key's bucket lies below 2^kBucketBits: the bits above the shift differ from
    // the smallest key's only in the kBucketBits below the highest differing one.
    auto bucketOf = [&](std::uint64_t key) { return std::size_t((key >> shift) - low); };
    constexpr std::size_t kBuckets = std::size_t(1) << kBucketBits;
    std::vector<std::size_t> start(kBuckets + 1, 0);
    for (const std::uint64_t* key = first; key != last; ++key) ++start[bucketOf(*key) + 1];
    for (std::size_t b = 0; b < kBuckets; ++b) start[b + 1] += start[b];
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t b = 0; b < kBuckets; ++b)
        while (next[b] < start[b + 1]) {
            std::uint64_t key = first[next[b]];
            for (std::size_t home = bucketOf(key); home != b; home = bucketOf(key)) std::swap(key, first[next[home]++]);
            first[next[b]++] = key;
        }
    for (std::size_t b = 0; b < kBuckets; ++b) std::sort(first + start[b], first + start[b + 1]);
}

}  // namespace

SortedKeys::SortedKeys(std::vector<std::uint64_t>& keys, unsigned threads) : keys_(keys) {
    const std::size_t shares =
        std::max<std::size_t>(1, std::min({std::size_t(threads), kMostShares, keys.size() / kSmallestShare}));
    for (std::size_t s = 0; s < shares; ++s) {
        next_.push_back(keys.size() * s / shares);
        end_.push_back(keys.size() * (s + 1) / shares);
    }
    forEachTask(threads, shares, [&](std::size_t s) { sortInPlace(keys.data() + next_[s], keys.data() + end_[s]); });
}

std::size_t SortedKeys::take(std::uint64_t* out, std::size_t count) {
    const std::size_t shares = next_.size();
    if (shares == 1) {
        const std::size_t taken = std::min(count, end_[0] - next_[0]);
        if (taken > 0) std::memcpy(out, &keys_[next_[0]], taken * sizeof *out);
        next_[0] += taken;
        return taken;
    }
    std::size_t taken = 0;
    for (; taken < count; ++taken) {
        std::size_t from = shares;
        for (std::size_t s = 0; s < shares; ++s)
            if (next_[s] < end_[s] && (from == shares || keys_[next_[s]] < keys_[next_[from]])) from = s;
        if (from == shares) break;
        out[taken] = keys_[next_[from]++];
    }
    return taken;
}

}  // namespace hairview
