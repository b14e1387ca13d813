#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/net/ping.h"
#include "engine/net/reachability.h"

// Answers whether the device can reach the network before a rewarded advertisement is asked for:
// one echo request with a time limit. Also carries the two callbacks through which the advertising
// wrapper tells the user interface that the network is missing or too poor.
class ConnectionService : public engine::Component {
 public:
  // Starts one echo request; the real one sends ICMP. Tests hand in their own transport.
  using EchoStarter = std::function<engine::PingHandle(const std::string& address, double timeoutSeconds)>;
  using ReachabilityQuery = std::function<engine::NetworkReachability()>;

  static constexpr float Ping_Timeout = 1.5f;
  // The shipped value of the "pingAddress" setting.
  static constexpr const char* DefaultPingAddress = "127.0.0.1";

  std::string TypeName() const override { return "ConnectionService"; }

  engine::Callback<> OnBadConnectionCalled;
  engine::Callback<> OnNoConnectionCalled;

  // The "pingAddress" setting: a numeric IPv4 address (names are refused, never looked up).
  void SetPingAddress(std::string pingAddress) { pingAddress_ = std::move(pingAddress); }
  const std::string& Ping_Address() const { return pingAddress_; }

  // A routine, not yet started, that calls `callback` once with the answer unless it is stopped
  // first. A `pingTimeout` of 0 or less means Ping_Timeout. The limit runs on the time since the
  // scene loaded.
  engine::Routine CheckConnectionState(std::function<void(bool)> callback, float pingTimeout);

  void SetEchoStarter(EchoStarter starter) { echo_ = std::move(starter); }
  void SetReachabilityQuery(ReachabilityQuery query) { reachability_ = std::move(query); }

 private:
  engine::Routine PingRoutine(std::string address, float timeLimit, std::function<void(bool)> callback);

  std::string pingAddress_ = DefaultPingAddress;
  EchoStarter echo_;
  ReachabilityQuery reachability_;
};
