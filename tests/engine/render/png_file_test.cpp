/*
 * Checks how a picture is saved as PNG over whatever already has that name. A directory, FIFO or
 * symbolic link is refused and left as it was, a write that fails part way keeps the old picture,
 * and a successful one replaces it. After each save the folder is listed, to show that no extra
 * file stays behind.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "tests/support/read_text.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using rubout_test::ReadText;

// Noise does not compress: its PNG is about as large as its pixels.
engine::Image Noise(int size) {
  engine::Image image;
  image.width = image.height = size;
  image.rgba.resize(static_cast<size_t>(size) * size * 4);
  // The fixed seed gives the same picture for the same size in each run.
  std::mt19937 random(7);
  for (auto& v : image.rgba) v = static_cast<uint8_t>(random());
  return image;
}

// The order of the entries is unspecified, which does not matter while callers expect a single
// name.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
  return out;
}

TEST(PngFile, ATargetThatIsNotARegularFileIsLeftAloneAndRefusedWithTheReason) {
  struct Case {
    const char* kind;
    const char* reason;
  };
  const Case cases[] = {
      {"folder", "is a directory"},
      {"fifo", "is a FIFO"},
      {"link", "is a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    rubout_test::TempDir dir;
    const fs::path target = dir / "shot.png";
    if (std::string(c.kind) == "folder") fs::create_directory(target);
    if (std::string(c.kind) == "fifo") {
      ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    }
    if (std::string(c.kind) == "link") fs::create_symlink("/dev/null", target);
    // Looks at the link itself. Plain status would follow it and report the type of /dev/null.
    const fs::file_type before = fs::symlink_status(target).type();

    engine::LogCapture log;
    EXPECT_FALSE(Noise(4).SavePng(target));
    EXPECT_TRUE(log.Contains(target.string() + ": " + c.reason, engine::LogLevel::Error));
    EXPECT_EQ(fs::symlink_status(target).type(), before);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"shot.png"});
  }
}

// A full disk, as the file-size limit makes one: the write fails part way, the call says so with
// the reason, the picture that was there stays whole and no partial file is left behind.
TEST(PngFile, AFailedWriteIsReportedAndKeepsTheOldPicture) {
  rubout_test::TempDir dir;
  const fs::path target = dir / "shot.png";
  ASSERT_TRUE(Noise(8).SavePng(target));
  const std::string old = ReadText(target);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. While it is ignored,
  // the write fails with EFBIG instead, the "File too large" expected below.
  auto* savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. The 256 by 256
  // picture holds 262144 bytes of pixels, far more than these 16384.
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  engine::LogCapture log;
  // The result is kept until the limit and the handler are restored, so that nothing the checks
  // write is cut off.
  const bool written = Noise(256).SavePng(target);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);

  EXPECT_FALSE(written);
  EXPECT_TRUE(log.Contains(target.string() + ": File too large", engine::LogLevel::Error));
  EXPECT_EQ(ReadText(target), old);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"shot.png"});
}

TEST(PngFile, AWrittenPictureReplacesTheOldOneWithOrdinaryPermissions) {
  rubout_test::TempDir dir;
  const fs::path target = dir / "shot.png";
  ASSERT_TRUE(Noise(8).SavePng(target));
  const std::string first = ReadText(target);
  ASSERT_TRUE(Noise(16).SavePng(target));
  EXPECT_NE(ReadText(target), first);
  // The PNG signature has these letters at bytes 1 to 3, after one non-text byte.
  EXPECT_EQ(ReadText(target).substr(1, 3), "PNG");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"shot.png"});
  // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 the file must have mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

}  // namespace
