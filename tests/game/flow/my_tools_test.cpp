/*
 * Checks the MyTools helpers that turn a level order into text and back and that reshuffle the
 * order for another lap. The text tests compare both the numbers kept and the exact error lines
 * logged for the rest. The shuffle is tested twice: with the engine's seeded random source, where
 * only properties that hold for every permutation can be checked, and with a recording source that
 * makes the swaps predictable. Both start from an order in which each value equals its own
 * position, so a moved entry shows at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/flow/my_tools.h"

namespace {

using Ints = std::vector<int>;
using Lines = std::vector<std::string>;

// Keeps the log order and drops the other levels, so the comparison depends only on errors and
// their sequence.
Lines ErrorLines(const engine::LogCapture& log) {
  Lines out;
  for (const auto& e : log.Entries())
    if (e.level == engine::LogLevel::Error) out.push_back(e.text);
  return out;
}

struct ReadCase {
  const char* name;
  std::string text;
  // The upper limit is exclusive and the lower limit is always 0 in this test: with 10, the values
  // 0 to 9 are kept.
  int max;
  Ints expected;
  Lines errors;
};

class OrderStringRead : public testing::TestWithParam<ReadCase> {};

TEST_P(OrderStringRead, KeepsUsableEntriesAndLogsTheRestInOrder) {
  engine::LogCapture log;
  EXPECT_EQ(MyTools::ConvertNumStringToIntList(GetParam().text, 0, GetParam().max), GetParam().expected);
  EXPECT_EQ(ErrorLines(log), GetParam().errors);
}

// Two messages separate two failures. 2147483647 still fits an int, so it is read and then found
// out of range, while 2147483648 does not fit and counts as unreadable. A tab between digits
// leaves one unreadable entry, yet a line break after the last number does no harm. -0 reads as 0
// and is in range.
INSTANTIATE_TEST_SUITE_P(
    MyTools, OrderStringRead,
    testing::Values(ReadCase{"MixedBadEntries",
                             "4 x 12 -1 3",
                             10,
                             {4, 3},
                             {"CAN NOT PARSE x", "INDEX IS NOT IN A RANGE - 12",
                              "INDEX IS NOT IN A RANGE - -1"}},
                    ReadCase{"RunsOfSpacesAndDuplicates", "  5   5 ", 10, {5, 5}, {}},
                    ReadCase{"TabIsNoSeparator", "4\t5 6", 10, {6}, {"CAN NOT PARSE 4\t5"}},
                    ReadCase{"TrailingLineBreakAndSigns", "+3 -0 7\n", 10, {3, 0, 7}, {}},
                    ReadCase{"UpperBoundIsExclusive", "0 9 10", 10, {0, 9}, {"INDEX IS NOT IN A RANGE - 10"}},
                    ReadCase{"BeyondThirtyTwoBits",
                             "2147483647 2147483648 -2147483649",
                             10,
                             {},
                             {"INDEX IS NOT IN A RANGE - 2147483647", "CAN NOT PARSE 2147483648",
                              "CAN NOT PARSE -2147483649"}},
                    ReadCase{"MalformedNumbers",
                             "+-3 1x 0x1 - +",
                             10,
                             {},
                             {"CAN NOT PARSE +-3", "CAN NOT PARSE 1x", "CAN NOT PARSE 0x1", "CAN NOT PARSE -",
                              "CAN NOT PARSE +"}},
                    ReadCase{"Empty", "", 10, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(OrderStringWrite, OneSpaceBetweenEntriesAndRoundTrips) {
  EXPECT_EQ(MyTools::ConvertIndexListToString({5, 5}), "5 5");
  EXPECT_EQ(MyTools::ConvertIndexListToString({}), "");
  const Ints order = {12, 0, 7, 7, 3};
  engine::LogCapture log;
  // The limit of 13 is one above the largest entry, 12, so nothing is dropped on the way back. The
  // two sevens show that repeats survive the round trip.
  EXPECT_EQ(MyTools::ConvertNumStringToIntList(MyTools::ConvertIndexListToString(order), 0, 13), order);
}

TEST(OrderStringBlank, OnlyWhiteSpaceIsBlank) {
  EXPECT_TRUE(MyTools::IsBlank(""));
  EXPECT_TRUE(MyTools::IsBlank("  \t\n"));
  EXPECT_FALSE(MyTools::IsBlank(" 0 "));
}

Ints Identity(int n) {
  Ints v(n);
  std::iota(v.begin(), v.end(), 0);
  return v;
}

// Takes a half-open range, as the standard algorithms do. Two ranges with the same entries in
// different orders sort to equal vectors, repeats included.
Ints Sorted(Ints::const_iterator first, Ints::const_iterator last) {
  Ints v(first, last);
  std::sort(v.begin(), v.end());
  return v;
}

struct Segment {
  int first, last;  // inclusive
};

struct ShuffleCase {
  const char* name;
  int n;
  Ints fixed;                     // positions that never move
  std::vector<Segment> segments;  // shuffled among themselves
};

class LapReshuffle : public testing::TestWithParam<ShuffleCase> {};

// Over several seeds of the real random source: fixed positions keep their entry and each segment
// keeps its multiset of entries, and the segments do actually get mixed.
TEST_P(LapReshuffle, MovesOnlyWithinItsSegments) {
  const auto& p = GetParam();
  // Collected over all seeds, since a single seed could by chance leave an order as it was.
  bool anyMoved = false;
  for (std::uint64_t seed : {1u, 2u, 3u, 77u}) {
    engine::Random::Seed(seed);
    const Ints before = Identity(p.n);
    Ints after = before;
    MyTools::ShuffleLevelIndexes(20, 60, after);
    for (int pos : p.fixed) EXPECT_EQ(after[pos], before[pos]) << "position " << pos << " seed " << seed;
    for (const Segment& s : p.segments) {
      // Segment::last is inclusive, hence the + 1 to get the end iterator.
      EXPECT_EQ(Sorted(after.begin() + s.first, after.begin() + s.last + 1),
                Sorted(before.begin() + s.first, before.begin() + s.last + 1))
          << "segment " << s.first << ".." << s.last;
    }
    anyMoved = anyMoved || after != before;
  }
  // The cases without segments must not move under any seed, so the flag has to stay false for
  // them.
  EXPECT_EQ(anyMoved, !p.segments.empty());
}

Ints Range(int first, int last) {
  Ints v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

Ints Concat(Ints a, const Ints& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The tail is the last 60 entries and the middle runs from 20 up to it. With 100 entries the tail
// starts at 40, which leaves 20..39 as the middle; with 80 it starts at 20 and the middle is
// empty; with 70 it starts at 10, so fewer than 20 entries stay in front.
INSTANTIATE_TEST_SUITE_P(
    MyTools, LapReshuffle,
    testing::Values(ShuffleCase{"Hundred", 100, Concat(Range(0, 19), {99}), {{20, 39}, {40, 98}}},
                    ShuffleCase{"Eighty", 80, Concat(Range(0, 19), {79}), {{20, 78}}},
                    ShuffleCase{"Seventy", 70, Concat(Range(0, 9), {69}), {{10, 68}}},
                    ShuffleCase{"Sixty", 60, {59}, {{0, 58}}},
                    // Shorter than the tail: only what exists is shuffled, the last entry stays.
                    ShuffleCase{"Thirty", 30, {29}, {{0, 28}}}, ShuffleCase{"One", 1, {0}, {}},
                    ShuffleCase{"Empty", 0, {}, {}}),
    [](const auto& info) { return info.param.name; });

// A source that records each draw and answers its minimum, so the swaps are known.
struct RecordingRange {
  // Held by pointer, so the draws reach the test's vector even if the functor is copied.
  std::vector<std::pair<int, int>>* draws;
  int operator()(int min, int max) const {
    draws->emplace_back(min, max);
    return min;
  }
};

TEST(LapReshuffleDraws, HundredEntriesDrawTwentyForTheMiddleThenFiftyNineForTheTail) {
  std::vector<std::pair<int, int>> draws;
  Ints order = Identity(100);
  MyTools::ShuffleLevelIndexes(20, 60, order, RecordingRange{&draws});

  std::vector<std::pair<int, int>> expected;
  // The upper bound of a draw is exclusive. The first draw (20, 40) picks from 20..39, and the
  // last one (20, 21) can only pick 20. The tail begins with (40, 99), which is why position 99 is
  // never touched.
  for (int k = 40; k >= 21; --k) expected.emplace_back(20, k);
  for (int m = 99; m >= 41; --m) expected.emplace_back(40, m);
  EXPECT_EQ(draws, expected);

  // Always drawing the minimum swaps each segment's first entry down the segment: a rotation by one.
  Ints rotated = Identity(100);
  // With three entries 1 2 3, swapping the last with the first gives 3 2 1, and swapping the
  // second with the first gives 2 3 1: a rotation to the left. The last entry of the order lies
  // outside the second rotation.
  std::rotate(rotated.begin() + 20, rotated.begin() + 21, rotated.begin() + 40);
  std::rotate(rotated.begin() + 40, rotated.begin() + 41, rotated.begin() + 99);
  EXPECT_EQ(order, rotated);
}

TEST(LapReshuffleDraws, ShortOrdersNeverDrawBelowZeroOrPastTheEnd) {
  for (int n : {0, 1, 2, 30, 59}) {
    std::vector<std::pair<int, int>> draws;
    Ints order = Identity(n);
    MyTools::ShuffleLevelIndexes(20, 60, order, RecordingRange{&draws});
    // These orders are shorter than 60, so the tail starts at 0 and takes n - 1 draws: 29 for 30
    // entries, none for one. The max keeps the empty order from expecting -1.
    EXPECT_EQ(static_cast<int>(draws.size()), std::max(n - 1, 0)) << n;
    for (auto [min, max] : draws) {
      EXPECT_GE(min, 0);
      EXPECT_LE(max, n - 1);
    }
  }
}

}  // namespace
