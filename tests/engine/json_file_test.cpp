/*
 * Checks that JSON parsing records duplicate keys with their place and turns malformed text into
 * one error naming the file.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/json_file.h"

namespace {

// The document hands out its root as an untyped pointer, so the cast here must match the type
// stored behind it.
const nlohmann::json& Tree(const engine::JsonFile& doc) {
  return *static_cast<const nlohmann::json*>(doc.root());
}

// Each duplicated key is found where it sits, however deep in arrays and objects, and the later
// value stands in the tree.
TEST(JsonFile, DuplicateKeysAreRecordedWithTheirPlace) {
  std::vector<std::string> errors;
  auto doc = engine::JsonFile::Parse(R"({
      // a comment
      "k": 1, "k": 2,
      "list": [0, {"x": 1}, [{"y": 1}, {"y": 2, "z": {"w": 1, "w": [3]}}]],
      "o": {"p": {"q": 1, "q": {"r": 5}}}
    })",
                                     "t.json", errors);
  ASSERT_NE(doc, nullptr) << (errors.empty() ? "" : errors.front());
  std::vector<std::string> found;
  for (const engine::JsonDuplicate& d : doc->duplicates())
    found.push_back(engine::FormatJsonLocation(d.where) + " " + d.key);
  // Duplicates come in document order. Indices count from 0: list[2][1] is the second object in
  // the nested array.
  EXPECT_EQ(found, (std::vector<std::string>{"top level k", "list[2][1].z w", "o.p q"}));
  const nlohmann::json& t = Tree(*doc);
  EXPECT_EQ(t["k"], 2);
  EXPECT_EQ(t["list"][2][1]["z"]["w"], nlohmann::json::array({3}));
  EXPECT_EQ(t["o"]["p"]["q"]["r"], 5);
  EXPECT_EQ(t["list"][1]["x"], 1);
}

TEST(JsonFile, TextThatIsNotOneJsonValueIsAnErrorWithItsPlace) {
  struct Case {
    const char* text;
    const char* said;
  };
  // The first object fills columns 1 to 8 and a space column 9, so the extra value starts at
  // column 10. 1e400 is beyond the range of a double.
  const Case cases[] = {
      {R"({"a": 1} {"b": 2})", "line 1, column 10"},
      {R"({"a": 1e400})", "number overflow"},
      {R"({"a": [1, 2)", "unexpected end of input"},
      {"", "unexpected end of input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> errors;
    EXPECT_EQ(engine::JsonFile::Parse(c.text, "t.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test.
    EXPECT_EQ(errors[0].rfind("t.json: not valid JSON: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.said), std::string::npos) << errors[0];
  }
}

}  // namespace
