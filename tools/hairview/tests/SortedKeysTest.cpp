// Keys sorted share by share and merged as they are taken come out as one sort of them
// all would put them, on any number of threads and in stretches of any size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "SortedKeys.h"

namespace {

std::vector<std::uint64_t> takeAll(std::vector<std::uint64_t> keys, unsigned threads, std::size_t stretch) {
    hairview::SortedKeys sorted(keys, threads);
    std::vector<std::uint64_t> out, part(stretch);
    while (const std::size_t count = sorted.take(part.data(), part.size()))
        out.insert(out.end(), part.begin(), part.begin() + count);
    EXPECT_EQ(sorted.take(part.data(), part.size()), 0u);
    return out;
}

TEST(SortedKeys, ComeOutAsOneSortOfThemAllOnAnyThreadsInAnyStretches) {
    std::mt19937_64 random(7);
    std::vector<std::vector<std::uint64_t>> sets;
    sets.push_back({});
    sets.push_back({42});
    sets.push_back(std::vector<std::uint64_t>(50000, 9));  // all alike
    std::vector<std::uint64_t> wide(300000), narrow(200000), repeated(100000);
    for (auto& key : wide) key = random();
    for (auto& key : narrow) key = 1000 + random() % 3;  // differing in their lowest bits only
    for (auto& key : repeated) key = (random() % 5000) << 40;
    sets.push_back(wide);
    sets.push_back(narrow);
    sets.push_back(repeated);
    for (const auto& keys : sets) {
        std::vector<std::uint64_t> expected = keys;
        std::sort(expected.begin(), expected.end());
        for (const unsigned threads : {1u, 2u, 3u, 16u})
            for (const std::size_t stretch : {std::size_t(1), std::size_t(4096), keys.size() + 1}) {
                if (stretch == 1 && keys.size() > 1000) continue;
                EXPECT_EQ(takeAll(keys, threads, stretch), expected)
                    << keys.size() << " keys, " << threads << " threads, stretches of " << stretch;
            }
    }
}

}  // namespace
