#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace rubout_test {

// A parameterised test's name from any text: letters and digits kept, every other run of
// characters one underscore ("empty" when none is left), and the case's index appended so two alike texts stay apart.
inline std::string ParamName(std::string_view text, std::size_t index) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  if (name.empty()) name = "empty";  // nothing but punctuation, or nothing at all
  if (name.size() > 48) name.resize(48);
  if (!name.empty() && name.back() != '_') name += '_';
  return name + std::to_string(index);
}

// Names each case by what gtest prints for its parameter (give the parameter a PrintTo).
struct PrintedParamName {
  template <class ParamType>
  std::string operator()(const testing::TestParamInfo<ParamType>& info) const {
    return ParamName(testing::PrintToString(info.param), info.index);
  }
};

}  // namespace rubout_test
