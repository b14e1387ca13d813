#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A relative path of plain names below the content root: no "..", ".", empty parts, backslashes
// or leading slash. Content never names files outside its folder.
bool IsSafeContentPath(std::string_view path);

// content/catalog.json: asset GUIDs and addresses to content paths.
//
//   { "guids": { "<32 lower-case hex digits>": "levels/level_001.json" },
//     "addresses": { "LevelAnchor": "levels/anchor.json" } }
class Catalog {
 public:
  // Entries with errors are left out and reported; a missing file is reported too.
  static Catalog Read(const std::filesystem::path& file, const std::string& display,
                      std::vector<std::string>& errors);
  static Catalog Parse(std::string_view text, const std::string& display, std::vector<std::string>& errors);

  const std::string* PathOfGuid(const std::string& guid) const;
  const std::string* PathOfAddress(const std::string& address) const;
  const std::string* GuidOfPath(const std::string& path) const;

  const std::map<std::string, std::string>& guids() const { return guids_; }
  const std::map<std::string, std::string>& addresses() const { return addresses_; }

  // One error for every entry whose file is under none of `roots`.
  std::vector<std::string> CheckFiles(const std::vector<std::filesystem::path>& roots) const;

 private:
  std::map<std::string, std::string> guids_;
  std::map<std::string, std::string> addresses_;
  std::map<std::string, std::string> guidOfPath_;
};

}  // namespace engine
