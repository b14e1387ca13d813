#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/sdk/sdk_call_log.h"
#include "engine/sdk/sdk_config.h"

namespace engine {

// The application key from the build setting RUBOUT_SDK_APP_KEY. Hand it to Start; never print it.
const char* BuiltSdkAppKey();

// The remote game configuration as the SDK holds it.
struct SdkGameConfig {
  // Level indices separated by spaces; absent, empty or blank when no order is configured.
  std::optional<std::string> gameplay_sequence;
};

// What the renderer draws over the whole window while an advertisement is showing.
struct AdOverlay {
  std::string title;
  std::string placement;
  bool rewarded = false;
  // Real seconds until the advertisement ends by itself.
  double secondsLeft = 0;
  // The close control, in logical screen pixels (origin bottom left).
  Rect closeRect;
  // The close control takes presses (and is drawn) only from kCloseArmSeconds after the show.
  bool closeArmed = false;
};

// The publisher's advertising and analytics SDK, simulated: the remote service is out of reach, so
// its answers come from an SdkConfig and every call is logged. Advertisements are modal placeholders
// that run on real time; the game keeps running underneath.
//
// Completion callbacks run exactly once, on the caller's thread, from Update, never inside the
// show call; a show that fails completes on the next Update. Call Update at the start of every
// frame: its frame and real time stamp the calls made until the next one.
class PublisherSdk {
 public:
  static constexpr const char* kOverlayTitle = "Advertisement";
  // Top centre, where the game puts no button: a press meant for a button of the game as the
  // advertisement comes up must not land on it.
  static constexpr Rect kCloseRect{480, 2180, 120, 120};
  // Presses this soon after the show belong to the tap that brought the advertisement up (or its
  // second half, on a double tap); they cannot close it.
  static constexpr double kCloseArmSeconds = 0.4;

  explicit PublisherSdk(SdkConfig config = SdkConfig::Defaults());
  PublisherSdk(const PublisherSdk&) = delete;
  PublisherSdk& operator=(const PublisherSdk&) = delete;

  void SetConfig(SdkConfig config) { config_ = std::move(config); }
  const SdkConfig& Config() const { return config_; }
  // Appends every call as a JSON line to `path` (flushed per call). False when it cannot be opened.
  bool SetLogFile(const std::string& path) { return log_.SetFile(path); }
  const SdkCallLog& CallLog() const { return log_; }

  // ---- start-up ----
  // Until started the SDK offers no advertisements. The key is kept to this call.
  void Start(const std::string& appKey);
  bool IsStarted() const { return started_; }

  // ---- advertisements ----
  bool IsInterstitialAvailable(const std::string& placement, int countdown = 0);
  // `onClosed` may be empty.
  void ShowInterstitial(const std::string& placement, std::function<void()> onClosed, int countdown = 0);
  bool IsRewardedAvailable(const std::string& placement);
  // `onClosed` gets true when the reward was earned.
  void ShowRewarded(const std::string& placement, std::function<void(bool)> onClosed);

  bool IsShowingAd() const { return active_.has_value(); }
  std::optional<AdOverlay> Overlay() const;
  bool CloseRectContains(Vec2 screenPoint) const;
  // A press while an advertisement shows: true when the press is swallowed. A press on the armed
  // close control ends the advertisement early (a rewarded one not earned) at the next Update.
  bool HandlePointerDown(Vec2 screenPoint);

  void ShowBanner();
  void HideBanner();
  bool IsBannerShowing() const { return bannerShowing_; }

  // ---- other operations ----
  // True when the game is to show its own rating popup.
  bool RatingPrompt(int rating = 0);
  SdkGameConfig GameConfig();
  // Opens the publisher's support page; returns its text (none in the simulation).
  std::string SupportPage(const std::string& extraText);
  void LevelStarted(int level);
  void LevelCompleted(int level, int score);

  // ---- the frame ----
  void Update(std::int64_t frame, double realTime);

 private:
  enum class Ending { Completed, ClosedEarly, Failed };
  struct ActiveAd {
    std::string placement;
    bool rewarded = false;
    bool earnedAtEnd = false;
    double shownAt = 0;
    double endsAt = 0;
    bool closePressed = false;
    std::function<void(bool)> onClosed;
  };
  struct Finish {
    std::string placement;
    bool rewarded = false;
    bool earned = false;
    Ending ending = Ending::Completed;
    std::function<void(bool)> onClosed;
  };

  void Record(std::string call, std::vector<SdkArg> args);
  bool Available(const std::string& placement, const char* call, std::vector<SdkArg> args);
  void Show(const std::string& placement, bool rewarded, std::function<void(bool)> onClosed);
  // Why a show cannot happen now; empty when it can.
  std::string RefusalReason(const std::string& placement) const;
  void FinishNow(Finish finish);
  bool CloseArmed() const;

  SdkConfig config_;
  SdkCallLog log_;
  bool started_ = false;
  double startTime_ = 0;
  bool bannerShowing_ = false;
  std::int64_t frame_ = 0;
  double now_ = 0;
  std::optional<ActiveAd> active_;
  // Shows that failed; they complete at the next Update.
  std::vector<Finish> failed_;
  std::map<std::string, double> lastClosed_;
};

}  // namespace engine
