#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/catalog.h"

namespace {

// The shipped catalogue parses cleanly (GUIDs well formed and unique, safe paths) and every entry
// names a file that exists in the source content or in what the build generates from it.
TEST(ContentCatalog, EveryEntryIsWellFormedAndNamesAnExistingFile) {
  const std::filesystem::path source = std::filesystem::path(RUBOUT_TEST_SOURCE_DIR) / "content";
  std::vector<std::string> errors;
  engine::Catalog catalog = engine::Catalog::Read(source / "catalog.json", "content/catalog.json", errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  for (const auto& e : catalog.CheckFiles({source, RUBOUT_DEFAULT_BUILT_CONTENT_DIR})) ADD_FAILURE() << e;
}

}  // namespace
