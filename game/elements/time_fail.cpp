#include "game/elements/time_fail.h"

#include "engine/core/game_object.h"

void TimeFail::Notify() {
  if (failAvailable_ && gameObject()->activeInHierarchy()) StartCoroutine(Timer());
}

engine::Routine TimeFail::Timer() {
  co_await engine::WaitForSeconds(timeBeforeLosing);
  // FailAvailable is looked at only when the timer starts.
  isFailed_ = true;
}
