#pragma once

// Advertisement placement names as the publisher configures them.
class VorlinInterstitial {
 public:
  static constexpr const char* AFTER_LEVEL = "ad_interstitial_afterLevel";
  static constexpr const char* RESTART_LEVEL = "ad_interstitial_restartLevel";
};

class VorlinReward {
 public:
  static constexpr const char* HINT = "ad_rewarded_hint";
};
