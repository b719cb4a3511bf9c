// The origins of a text's characters (the numbers Qt's documents give them for joining undo
// steps), kept as runs, against a plain list of one number per character.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/TextOrigins.h"

namespace {

using platform::TextOrigins;

std::vector<qsizetype> Expand(const TextOrigins::Runs& runs) {
    std::vector<qsizetype> out;
    for (const auto& r : runs)
        for (qsizetype i = 0; i < r.length; ++i)
            out.push_back(r.origin + i);
    return out;
}

// Random insertions, removals and restores of what was removed, with every character's
// number checked after each; runs of following numbers stay joined.
TEST(TextOrigins, FollowsEditsAsAPlainList) {
    std::mt19937 rng(7);
    TextOrigins origins;
    origins.reset(50);
    std::vector<qsizetype> plain(50);
    for (qsizetype i = 0; i < 50; ++i)
        plain[static_cast<size_t>(i)] = i;
    qsizetype next = 50;
    std::vector<std::pair<qsizetype, TextOrigins::Runs>> removed;
    for (int step = 0; step < 2000; ++step) {
        const auto size = static_cast<qsizetype>(plain.size());
        const qsizetype at = static_cast<qsizetype>(rng() % (size + 1));
        const int what = static_cast<int>(rng() % 3);
        if (what == 0) {
            const qsizetype n = 1 + static_cast<qsizetype>(rng() % 4);
            ASSERT_EQ(origins.insert(at, n), next);
            for (qsizetype i = 0; i < n; ++i)
                plain.insert(plain.begin() + at + i, next + i);
            next += n;
        } else if (what == 1 && at < size) {
            const qsizetype n =
                1 + static_cast<qsizetype>(rng() % std::min<qsizetype>(5, size - at));
            const TextOrigins::Runs runs = origins.remove(at, n);
            ASSERT_EQ(Expand(runs),
                      std::vector<qsizetype>(plain.begin() + at, plain.begin() + at + n));
            plain.erase(plain.begin() + at, plain.begin() + at + n);
            removed.emplace_back(at, runs);
        } else if (!removed.empty()) {
            // An undo brings the last removal back where it was.
            const auto [position, runs] = removed.back();
            removed.pop_back();
            if (position > size) continue;
            origins.restore(position, runs);
            const std::vector<qsizetype> back = Expand(runs);
            plain.insert(plain.begin() + position, back.begin(), back.end());
        }
        ASSERT_EQ(origins.next(), next);
        for (qsizetype i = 0; i < static_cast<qsizetype>(plain.size()); ++i)
            ASSERT_EQ(origins.originAt(i), plain[static_cast<size_t>(i)]) << "step " << step;
        qsizetype breaks = 1;
        for (size_t i = 1; i < plain.size(); ++i)
            breaks += plain[i] != plain[i - 1] + 1;
        EXPECT_EQ(origins.runCount(), plain.empty() ? 0 : breaks) << "step " << step;
    }
}

TEST(TextOrigins, TypingAtTheEndStaysOneRun) {
    TextOrigins origins;
    origins.reset(1'000'000);
    for (int i = 0; i < 100; ++i) {
        origins.insert(1'000'000 + i, 1);
        EXPECT_EQ(origins.runCount(), 1);
    }
    origins.remove(1'000'050, 50);
    EXPECT_EQ(origins.runCount(), 1);
    EXPECT_EQ(origins.originAt(999'999), 999'999);
}

}  // namespace
