/*
 * Checks that a folder lock admits one holder at a time, makes missing parent folders, and reports
 * a folder that cannot be made as a failure.
 */
#include "engine/prefs/data_folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;

TEST(DataFolderLock, OneHolderAtATimeAndFreeOnceReleased) {
  rubout_test::TempDir dir;
  const fs::path data = dir / "new" / "data";
  {
    // Both locks live in this inner block, so its end releases the folder before the third
    // attempt.
    DataFolderLock first(data);
    EXPECT_EQ(first.status(), DataFolderLock::Status::Held) << first.error();
    EXPECT_TRUE(fs::is_directory(data));
    DataFolderLock second(data);
    EXPECT_EQ(second.status(), DataFolderLock::Status::HeldElsewhere);
    EXPECT_NE(second.error().find("'" + data.string() + "'"), std::string::npos) << second.error();
  }
  DataFolderLock again(data);
  EXPECT_EQ(again.status(), DataFolderLock::Status::Held) << again.error();
}

TEST(DataFolderLock, AFolderThatCannotBeMadeIsAFailureNotAHolder) {
  rubout_test::TempDir dir;
  // A regular file stands where a parent directory is needed, so creating the folder below it must
  // fail.
  std::ofstream(dir / "file") << "x";
  DataFolderLock lock(dir / "file" / "data");
  EXPECT_EQ(lock.status(), DataFolderLock::Status::Failed);
  EXPECT_NE(lock.error().find((dir / "file" / "data").string()), std::string::npos) << lock.error();
}

}  // namespace
