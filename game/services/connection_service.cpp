#include "game/services/connection_service.h"

#include <cmath>
#include <utility>

#include "engine/core/time.h"

engine::Routine ConnectionService::CheckConnectionState(std::function<void(bool)> callback,
                                                        float pingTimeout) {
  const float limit = pingTimeout > 0 && std::isfinite(pingTimeout) ? pingTimeout : Ping_Timeout;
  return PingRoutine(pingAddress_, limit, std::move(callback));
}

engine::Routine ConnectionService::PingRoutine(std::string address, float timeLimit,
                                               std::function<void(bool)> callback) {
  // The routine usually runs on the caller's component and may outlive this one: take what it
  // needs now, in the first step, and touch no member afterwards.
  const ReachabilityQuery reachability = reachability_;
  // The handle owns the socket: it closes when the request ends, and also when this routine is
  // stopped and its frame destroyed.
  engine::PingHandle ping = echo_ ? echo_(address, timeLimit) : engine::Ping(address, timeLimit);
  const double deadline = timeLimit + engine::Time::timeSinceLevelLoad();
  for (;;) {
    if (!(engine::Time::timeSinceLevelLoad() < deadline)) {
      ping = engine::PingHandle();
      if (callback) callback(false);
      co_return;
    }
    ping.Poll();
    if (ping.IsDone()) break;
    co_await engine::NextFrame();
  }

  // A reply is connectivity however fast it came (a local answer can take 0 ms). A request that
  // ended without one, refused or timed out on its own, says nothing: ask the platform instead.
  bool answer = ping.HasReply();
  if (!answer) {
    const engine::NetworkReachability reach = reachability ? reachability() : engine::CurrentReachability();
    answer = reach != engine::NetworkReachability::NotReachable;
  }
  ping = engine::PingHandle();
  if (callback) callback(answer);
}
