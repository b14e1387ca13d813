#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/read_file.h"

namespace engine {

// One step into a JSON document: a member key, or an array index when index >= 0.
struct JsonStep {
  std::string key;
  long index = -1;
};

// A duplicated member key and where it sits.
struct JsonDuplicate {
  std::vector<JsonStep> where;  // the object holding the key
  std::string key;
};

// A parsed content file. Comments are allowed; numbers out of range are syntax errors; duplicated
// keys are recorded (the later value wins in the tree) so the reader can report them precisely.
// Reading takes time linear in the text. The tree is a nlohmann::json, reached through root() in
// .cpp files only.
class JsonFile {
 public:
  ~JsonFile();
  JsonFile(const JsonFile&) = delete;
  JsonFile& operator=(const JsonFile&) = delete;

  // Null with an error naming the file (and line and column) when it cannot be read or parsed; a
  // file that is not a regular file of at most `limit` bytes is refused unread.
  static std::unique_ptr<JsonFile> Read(const std::filesystem::path& file, const std::string& display,
                                        std::vector<std::string>& errors,
                                        std::uintmax_t limit = kContentFileLimit);
  static std::unique_ptr<JsonFile> Parse(std::string_view text, const std::string& display,
                                         std::vector<std::string>& errors);

  const std::string& display() const { return display_; }
  const void* root() const;
  const std::vector<JsonDuplicate>& duplicates() const { return duplicates_; }

 private:
  JsonFile();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string display_;
  std::vector<JsonDuplicate> duplicates_;
};

// "components[1].type", for messages about a spot in a file.
std::string FormatJsonLocation(const std::vector<JsonStep>& where);

}  // namespace engine
