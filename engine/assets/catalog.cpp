/*
 * Turns catalogue JSON into three lookup maps and decides which content paths are acceptable. Read
 * and Parse differ only in where the text comes from; both hand the parsed document to
 * FromDocument, which fills the maps and appends problems to the caller's error list. A bad entry
 * is dropped on its own, so the returned catalogue can be partial and callers must look at the
 * errors to know. Lookups give pointers into the maps, usable only while that catalogue lives.
 * Whether the files exist is a separate question, answered by CheckFiles.
 */
#include "engine/assets/catalog.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/asset_ref.h"
#include "engine/assets/json_file.h"

namespace engine {

using nlohmann::json;

bool IsSafeContentPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "levels/" start becomes 7, equal to
  // the size, and the last part is empty and refused.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      // Without the cast, bytes of UTF-8 names above 0x7F would be negative where char is signed,
      // and would be refused as control characters.
      if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

namespace {

// Lookups compare exact text, so upper-case digits are refused to leave each GUID a single
// spelling.
bool IsCatalogGuid(const std::string& text) {
  if (!IsGuid(text)) return false;
  for (char c : text) {
    if (c >= 'A' && c <= 'F') return false;
  }
  return true;
}

// A null document leaves the maps as they were; entries are checked one by one, so one mistake
// does not hide the others.
void FromDocument(const JsonFile* doc, const std::string& display, std::vector<std::string>& errors,
                  std::map<std::string, std::string>& guids, std::map<std::string, std::string>& addresses,
                  std::map<std::string, std::string>& guidOfPath) {
  if (!doc) return;
  // A name listed twice is ambiguous: neither of its entries is taken.
  std::set<std::pair<std::string, std::string>> ambiguous;
  for (const JsonDuplicate& d : doc->duplicates()) {
    // A location of one step means the repeated key is itself a GUID or an address. A repeat
    // elsewhere is reported but excludes no entry.
    if (d.where.size() == 1 && d.where[0].key == "guids") {
      errors.push_back(display + ": GUID '" + d.key + "' is listed twice");
      ambiguous.emplace("guids", d.key);
    } else if (d.where.size() == 1 && d.where[0].key == "addresses") {
      errors.push_back(display + ": address '" + d.key + "' is listed twice");
      ambiguous.emplace("addresses", d.key);
    } else {
      errors.push_back(display + ": duplicate key '" + d.key + "' in " + FormatJsonLocation(d.where));
    }
  }
  const json& root = *static_cast<const json*>(doc->root());
  if (!root.is_object()) {
    errors.push_back(display + ": expected { \"guids\": {...}, \"addresses\": {...} }");
    return;
  }
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() != "guids" && it.key() != "addresses")
      errors.push_back(display + ": unknown key '" + it.key() + "'");
  }
  // Does the checks both sections share, then leaves the rest to `add`. An absent section is not
  // an error.
  auto readMap = [&](const char* key, auto&& add) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_object()) {
      errors.push_back(display + ": '" + key + "' must map names to content paths");
      return;
    }
    for (auto e = it->begin(); e != it->end(); ++e) {
      if (ambiguous.count({key, e.key()})) continue;
      // The string test must come first, because get<std::string>() throws on any other JSON type.
      if (!e->is_string() || !IsSafeContentPath(e->get<std::string>())) {
        errors.push_back(display + ": " + key + " '" + e.key() +
                         "': expected a content path (relative, no '..')");
        continue;
      }
      add(e.key(), e->get<std::string>());
    }
  };
  readMap("guids", [&](const std::string& guid, const std::string& path) {
    if (!IsCatalogGuid(guid)) {
      errors.push_back(display + ": '" + guid + "' is not a GUID (32 lower-case hex digits)");
      return;
    }
    // emplace keeps an existing entry, so the first GUID read for a path wins and the second is
    // left out of both maps. That keeps the two maps exact inverses of each other.
    auto [at, fresh] = guidOfPath.emplace(path, guid);
    if (!fresh) {
      errors.push_back(display + ": '" + path + "' has two GUIDs, " + at->second + " and " + guid);
      return;
    }
    guids[guid] = path;
  });
  // Several addresses may share one path, since no reverse map is kept for them.
  readMap("addresses", [&](const std::string& address, const std::string& path) {
    if (address.empty()) {
      errors.push_back(display + ": an address cannot be empty");
      return;
    }
    addresses[address] = path;
  });
}

}  // namespace

Catalog Catalog::Read(const std::filesystem::path& file, const std::string& display,
                      std::vector<std::string>& errors) {
  Catalog c;
  auto doc = JsonFile::Read(file, display, errors);
  FromDocument(doc.get(), display, errors, c.guids_, c.addresses_, c.guidOfPath_);
  return c;
}

Catalog Catalog::Parse(std::string_view text, const std::string& display, std::vector<std::string>& errors) {
  Catalog c;
  auto doc = JsonFile::Parse(text, display, errors);
  FromDocument(doc.get(), display, errors, c.guids_, c.addresses_, c.guidOfPath_);
  return c;
}

const std::string* Catalog::PathOfGuid(const std::string& guid) const {
  auto it = guids_.find(guid);
  return it == guids_.end() ? nullptr : &it->second;
}

const std::string* Catalog::PathOfAddress(const std::string& address) const {
  auto it = addresses_.find(address);
  return it == addresses_.end() ? nullptr : &it->second;
}

const std::string* Catalog::GuidOfPath(const std::string& path) const {
  auto it = guidOfPath_.find(path);
  return it == guidOfPath_.end() ? nullptr : &it->second;
}

std::vector<std::string> Catalog::CheckFiles(const std::vector<std::filesystem::path>& roots) const {
  std::vector<std::string> errors;
  auto exists = [&](const std::string& path) {
    std::error_code ec;
    for (const auto& root : roots) {
      // The error_code overload does not throw, so a root that cannot be read counts as not having
      // the file.
      if (std::filesystem::is_regular_file(root / path, ec)) return true;
    }
    return false;
  };
  for (const auto& [guid, path] : guids_) {
    if (!exists(path))
      errors.push_back("catalogue GUID " + guid + ": no file '" + path + "' in the content folders");
  }
  for (const auto& [address, path] : addresses_) {
    if (!exists(path))
      errors.push_back("catalogue address '" + address + "': no file '" + path + "' in the content folders");
  }
  return errors;
}

}  // namespace engine
