/*
 * Simulates advertisements as state driven by the clock that Update hands in. A show call either
 * stores one active advertisement or queues a failed finish; a later Update turns both into Finish
 * records and runs their callbacks through FinishNow. RefusalReason is the gate that the
 * availability questions and the show calls share, and Show adds only the configured failure to
 * it. Logged calls carry the frame and time of the latest Update.
 */
#include "engine/sdk/publisher_sdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// A failure outranks an early close. The result becomes the last argument of the finish entries in
// the call log.
const char* EndingName(bool failed, bool closedEarly) {
  return failed ? "failed" : closedEarly ? "closed_early" : "completed";
}

}  // namespace

const char* BuiltSdkAppKey() { return RUBOUT_SDK_APP_KEY; }

PublisherSdk::PublisherSdk(SdkConfig config) : config_(std::move(config)) {}

void PublisherSdk::Record(std::string call, std::vector<SdkArg> args) {
  log_.Record(SdkCall{frame_, now_, std::move(call), std::move(args)});
}

// The call is recorded before the checks, so repeated and refused starts appear in the log too. A
// repeated start leaves startTime_ alone, so waits counted from it do not begin again.
void PublisherSdk::Start(const std::string& appKey) {
  // The key is a credential of the publisher account: it goes into no log line and no file.
  Record("start", {});
  if (started_) {
    Log::Warning("SDK: start-up called again; ignored");
    return;
  }
  if (appKey.empty()) {
    Log::Error("SDK: start-up refused: no application key was given");
    return;
  }
  started_ = true;
  startTime_ = now_;
  Log::Info("SDK: started");
}

std::string PublisherSdk::RefusalReason(const std::string& placement) const {
  if (!started_) return "the SDK has not been started";
  if (active_) return "another advertisement is showing";
  const AdAvailability& a = config_.ForPlacement(placement).availability;
  switch (a.mode) {
    case AdAvailability::Mode::Always: return "";
    case AdAvailability::Mode::Never: return "no advertisement at this placement";
    case AdAvailability::Mode::AfterSeconds: {
      // The wait counts from this placement's last close, or from start-up if none has closed
      // there. With 30 seconds and a start at 10, the show is refused at 39 and allowed at 40.
      auto it = lastClosed_.find(placement);
      const double since = it == lastClosed_.end() ? startTime_ : it->second;
      return now_ - since >= a.seconds ? "" : "no advertisement ready yet";
    }
  }
  return "unknown availability";
}

// Before start-up this warns and still answers false, because RefusalReason tests started_ first.
bool PublisherSdk::Available(const std::string& placement, const char* call, std::vector<SdkArg> args) {
  Record(call, std::move(args));
  if (!started_) Log::Warning(std::string("SDK: ") + call + " asked before start-up");
  return RefusalReason(placement).empty();
}

bool PublisherSdk::IsInterstitialAvailable(const std::string& placement, int countdown) {
  return Available(placement, "interstitial_available", {placement, std::int64_t{countdown}});
}

bool PublisherSdk::IsRewardedAvailable(const std::string& placement) {
  return Available(placement, "rewarded_available", {placement});
}

void PublisherSdk::ShowInterstitial(const std::string& placement, std::function<void()> onClosed,
                                    int countdown) {
  Record("show_interstitial", {placement, std::int64_t{countdown}});
  std::function<void(bool)> done;
  // An empty onClosed leaves done empty, which FinishNow skips. Wrapping it regardless would make
  // a non-empty function whose call throws std::bad_function_call.
  if (onClosed) done = [cb = std::move(onClosed)](bool) { cb(); };
  Show(placement, false, std::move(done));
}

void PublisherSdk::ShowRewarded(const std::string& placement, std::function<void(bool)> onClosed) {
  Record("show_rewarded", {placement});
  Show(placement, true, std::move(onClosed));
}

void PublisherSdk::Show(const std::string& placement, bool rewarded, std::function<void(bool)> onClosed) {
  const PlacementConfig& p = config_.ForPlacement(placement);
  std::string reason = RefusalReason(placement);
  if (reason.empty() && p.showFails) reason = "the show failed";
  if (!reason.empty()) {
    Log::Warning("SDK: advertisement at '" + placement + "' not shown: " + reason);
    // A failed show touches neither active_ nor lastClosed_, so it does not disturb an
    // advertisement on screen or restart the placement's wait.
    failed_.push_back(Finish{placement, rewarded, false, Ending::Failed, std::move(onClosed)});
    return;
  }
  // The outcome is settled here and copied into the ActiveAd, so a later SetConfig does not alter
  // an advertisement on screen. With adSeconds 5, a show at 10 and reward ClosedEarly, a rewarded
  // one ends at 12.5 unearned; an interstitial ignores the reward setting and runs to 15.
  const bool leavesEarly = rewarded && p.reward == RewardOutcome::ClosedEarly;
  ActiveAd ad;
  ad.placement = placement;
  ad.rewarded = rewarded;
  ad.earnedAtEnd = rewarded && !leavesEarly;
  ad.shownAt = now_;
  ad.endsAt = now_ + (leavesEarly ? p.adSeconds * 0.5 : p.adSeconds);
  ad.onClosed = std::move(onClosed);
  active_ = std::move(ad);
  Log::Info(std::string("SDK: showing ") + (rewarded ? "rewarded" : "interstitial") + " advertisement at '" +
            placement + "'");
}

std::optional<AdOverlay> PublisherSdk::Overlay() const {
  if (!active_) return std::nullopt;
  AdOverlay o;
  o.title = kOverlayTitle;
  o.placement = active_->placement;
  o.rewarded = active_->rewarded;
  o.secondsLeft = std::max(0.0, active_->endsAt - now_);
  o.closeRect = kCloseRect;
  o.closeArmed = CloseArmed();
  return o;
}

// A small allowance keeps the arming time exact on a clock that adds up frame steps.
bool PublisherSdk::CloseArmed() const {
  return active_.has_value() && now_ - active_->shownAt >= kCloseArmSeconds - 1e-9;
}

bool PublisherSdk::CloseRectContains(Vec2 screenPoint) const {
  return active_.has_value() && kCloseRect.Contains(screenPoint);
}

// While an advertisement shows, a press is swallowed wherever it lands. Only the first armed press
// on the control is logged, and it just sets a flag that Update acts on.
bool PublisherSdk::HandlePointerDown(Vec2 screenPoint) {
  if (!active_) return false;
  if (CloseArmed() && kCloseRect.Contains(screenPoint) && !active_->closePressed) {
    active_->closePressed = true;
    Record("close_pressed", {active_->placement});
  }
  return true;
}

void PublisherSdk::ShowBanner() {
  Record("show_banner", {});
  bannerShowing_ = true;
}

void PublisherSdk::HideBanner() {
  Record("hide_banner", {});
  bannerShowing_ = false;
}

// False until start-up, whatever the configuration says.
bool PublisherSdk::RatingPrompt(int rating) {
  Record("rating_prompt", {std::int64_t{rating}});
  return started_ && config_.ratingPrompt;
}

SdkGameConfig PublisherSdk::GameConfig() {
  Record("game_config", {});
  return SdkGameConfig{config_.gameplaySequence};
}

std::string PublisherSdk::SupportPage(const std::string& extraText) {
  Record("support_page", {extraText});
  Log::Info("SDK: support page opened");
  return "";
}

void PublisherSdk::LevelStarted(int level) { Record("level_started", {std::int64_t{level}}); }

void PublisherSdk::LevelCompleted(int level, int score) {
  Record("level_completed", {std::int64_t{level}, std::int64_t{score}});
}

// The finish is logged before the callback runs, so calls made by the callback come after it in
// the log.
void PublisherSdk::FinishNow(Finish f) {
  const bool failed = f.ending == Ending::Failed;
  const bool early = f.ending == Ending::ClosedEarly;
  if (f.rewarded) {
    Record("rewarded_finished", {f.placement, f.earned, std::string(EndingName(failed, early))});
  } else {
    Record("interstitial_finished", {f.placement, std::string(EndingName(failed, early))});
  }
  if (f.onClosed) f.onClosed(f.earned);
}

void PublisherSdk::Update(std::int64_t frame, double realTime) {
  // Returning here keeps the previous frame and time and leaves queued finishes for the next valid
  // Update. With a NaN in now_, the test against endsAt would be false and the advertisement would
  // not time out.
  if (!std::isfinite(realTime)) {
    Log::Error("SDK: update with a non-finite real time ignored");
    return;
  }
  frame_ = frame;
  now_ = realTime;

  // Take everything due before running any callback: a callback may show the next advertisement,
  // which then completes at a later Update.
  std::vector<Finish> due = std::move(failed_);
  failed_.clear();
  if (active_ && (active_->closePressed || now_ >= active_->endsAt)) {
    ActiveAd ad = std::move(*active_);
    // The slot is freed and the close time stored before callbacks run: inside one, IsShowingAd no
    // longer reports this advertisement and an AfterSeconds wait already counts from now.
    active_.reset();
    lastClosed_[ad.placement] = now_;
    // A press counts as early only if this Update comes before the natural end. With endsAt 15 and
    // a press at 14.9, an Update at 14.95 loses the reward, while a next Update at 15 still earns
    // it.
    const bool early = ad.closePressed && now_ < ad.endsAt;
    const bool earned = ad.rewarded && ad.earnedAtEnd && !early;
    // A rewarded advertisement configured as ClosedEarly reaches its shortened end without a press
    // and is still reported as closed early.
    Ending ending = early || (ad.rewarded && !ad.earnedAtEnd) ? Ending::ClosedEarly : Ending::Completed;
    due.push_back(Finish{ad.placement, ad.rewarded, earned, ending, std::move(ad.onClosed)});
  }
  for (Finish& f : due) FinishNow(std::move(f));
}

}  // namespace engine
