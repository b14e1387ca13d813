#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/net/ping.h"
#include "engine/net/reachability.h"
#include "engine/sdk/publisher_sdk.h"
#include "game/services/connection_service.h"
#include "game/services/vorlin_app.h"

namespace rubout_test {

// What a fake echo saw and how it answers. Shared with every transport it made.
struct EchoScript {
  // Real seconds (runtime clock) at which the reply is there; negative: it never comes.
  double replyAt = 0;
  // The echo cannot be sent at all (no socket here).
  bool noSocket = false;
  int sent = 0;
  int open = 0;  // transports alive: a socket left behind shows here
  std::uint32_t lastAddress = 0;
};

class FakeEchoTransport : public engine::EchoTransport {
 public:
  FakeEchoTransport(std::shared_ptr<EchoScript> script, engine::Runtime& rt)
      : script_(std::move(script)), rt_(rt) {
    ++script_->open;
  }
  ~FakeEchoTransport() override { --script_->open; }
  bool Send(std::uint32_t address) override {
    ++script_->sent;
    script_->lastAddress = address;
    return true;
  }
  bool ReceiveReply(double) override {
    return script_->replyAt >= 0 && rt_.realTime() >= script_->replyAt - 1e-9;
  }

 private:
  std::shared_ptr<EchoScript> script_;
  engine::Runtime& rt_;
};

// Echo requests through the real request handle, on a fake wire and the runtime's clock.
inline ConnectionService::EchoStarter FakeEcho(std::shared_ptr<EchoScript> script, engine::Runtime& rt) {
  return [script, &rt](const std::string& address, double timeout) {
    engine::PingOptions options;
    options.clock = [&rt] { return rt.realTime(); };
    options.transport = [script, &rt]() -> std::unique_ptr<engine::EchoTransport> {
      if (script->noSocket) return nullptr;
      return std::make_unique<FakeEchoTransport>(script, rt);
    };
    return engine::Ping(address, timeout, options);
  };
}

// The first frame at or after `seconds` of real time on the headless clock.
inline std::int64_t FirstFrameAt(double seconds) {
  std::int64_t f = 0;
  while (static_cast<double>(f) * (1.0 / 60.0) < seconds) ++f;
  return f;
}

// The simulated SDK as the run has it: started through the game's start-up, updated first thing
// each frame, forgotten when the test ends.
class GameSdk {
 public:
  explicit GameSdk(engine::Runtime& rt, engine::SdkConfig config = engine::SdkConfig::Defaults())
      : rt_(rt), sdk_(std::move(config)) {
    VorlinApp::init(sdk_);
    rt.inputPhase = [this] { sdk_.Update(rt_.frameCount(), rt_.realTime()); };
  }
  ~GameSdk() {
    rt_.inputPhase = nullptr;
    VorlinApp::Shutdown();
  }
  GameSdk(const GameSdk&) = delete;
  GameSdk& operator=(const GameSdk&) = delete;

  engine::PublisherSdk& operator*() { return sdk_; }
  engine::PublisherSdk* operator->() { return &sdk_; }
  int Count(const char* call) const { return sdk_.CallLog().Count(call); }

 private:
  engine::Runtime& rt_;
  engine::PublisherSdk sdk_;
};

}  // namespace rubout_test
