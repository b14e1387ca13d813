#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// Every test gets a fresh XDG_DATA_HOME so preferences never leak between tests.
class FreshDataHome : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    dir_ = std::make_unique<rubout_test::TempDir>("xdg");
    setenv("XDG_DATA_HOME", dir_->path().c_str(), 1);
  }
  void OnTestEnd(const testing::TestInfo&) override { dir_.reset(); }

 private:
  std::unique_ptr<rubout_test::TempDir> dir_;
};

}  // namespace

// Read only in the sanitizer build. Tracking dynamic TLS through __tls_get_addr makes
// LeakSanitizer's tracer read a stale slot of the GL driver's thread-local storage at exit and
// crash, depending on how the heap happens to be laid out.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // One rasteriser thread: worker threads still alive at exit crash LeakSanitizer's tracer.
  setenv("LP_NUM_THREADS", "0", 0);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshDataHome);
  return RUN_ALL_TESTS();
}
