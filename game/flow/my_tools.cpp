#include "game/flow/my_tools.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A signed 32-bit decimal with optional surrounding white space (a trailing line break is common).
bool TryParseInt(std::string_view token, int& value) {
  while (!token.empty() && IsWhiteSpace(token.front())) token.remove_prefix(1);
  while (!token.empty() && IsWhiteSpace(token.back())) token.remove_suffix(1);
  // from_chars takes a minus but no plus; both signs go before the digits only.
  std::string_view number = token;
  std::string_view digits = token;
  if (!token.empty() && token.front() == '+') {
    number.remove_prefix(1);
    digits.remove_prefix(1);
  } else if (!token.empty() && token.front() == '-') {
    digits.remove_prefix(1);
  }
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  int parsed = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
  if (ec != std::errc() || end != number.data() + number.size()) return false;
  value = parsed;
  return true;
}

}  // namespace

bool MyTools::IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsWhiteSpace); }

std::vector<int> MyTools::ConvertNumStringToIntList(std::string_view stringNums, int min, int max) {
  std::vector<int> out;
  size_t pos = 0;
  while (pos <= stringNums.size()) {
    size_t next = stringNums.find(' ', pos);
    if (next == std::string_view::npos) next = stringNums.size();
    std::string_view token = stringNums.substr(pos, next - pos);
    pos = next + 1;
    if (token.empty()) continue;

    int value = 0;
    if (!TryParseInt(token, value)) {
      engine::Log::Error("CAN NOT PARSE " + std::string(token));
    } else if (value < min || value >= max) {
      engine::Log::Error("INDEX IS NOT IN A RANGE - " + std::to_string(value));
    } else {
      out.push_back(value);
    }
  }
  return out;
}

std::string MyTools::ConvertIndexListToString(const std::vector<int>& levelSequencesIndexes) {
  std::string out;
  for (size_t i = 0; i < levelSequencesIndexes.size(); ++i) {
    if (i > 0) out += ' ';
    out += std::to_string(levelSequencesIndexes[i]);
  }
  return out;
}

void MyTools::ShuffleLevelIndexes(int skipStartLevelsNumAfterLap, int skipFinishLevelsNumAfterLap,
                                  std::vector<int>& currentLevelIndexesList) {
  ShuffleLevelIndexes(skipStartLevelsNumAfterLap, skipFinishLevelsNumAfterLap, currentLevelIndexesList,
                      [](int min, int max) { return engine::Random::Range(min, max); });
}

void MyTools::ShuffleLevelIndexes(int skipStartLevelsNumAfterLap, int skipFinishLevelsNumAfterLap,
                                  std::vector<int>& list, const RandomRange& random) {
  const int n = static_cast<int>(list.size());
  const int start = std::max(skipStartLevelsNumAfterLap, 0);
  // An order shorter than the tail segment shuffles what it has: the tail never starts below 0.
  const int t = std::clamp(n - skipFinishLevelsNumAfterLap, 0, n);

  // Middle segment, start .. t-1.
  if (t > start) {
    for (int k = t; k > start; --k) {
      int j = random(start, k);
      std::swap(list[j], list[k - 1]);
    }
  }
  // Tail segment, t .. n-2; the loop starts at n-1 so the last position never moves.
  for (int m = n - 1; m > t; --m) {
    int j = random(t, m);
    std::swap(list[j], list[m - 1]);
  }
}
