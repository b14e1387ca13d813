#include "game/services/connection_service.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/game/services/services_harness.h"

namespace {

using engine::NetworkReachability;
using rubout_test::EchoScript;

// One connection service on its own object, with a scripted echo and reachability.
struct CheckWorld {
  CheckWorld() {
    service = rt.scene().CreateGameObject("ConnectionService")->AddComponent<ConnectionService>();
    service->SetEchoStarter(
        [this, start = rubout_test::FakeEcho(echo, rt)](const std::string& address, double timeout) {
          return start(address, echoTimeout > 0 ? echoTimeout : timeout);
        });
    service->SetReachabilityQuery([this] { return reachability; });
  }

  // Starts the check on the service's own object, before the first frame (time 0).
  engine::RoutineHandle Check(float pingTimeout) {
    return service->StartCoroutine(service->CheckConnectionState(
        [this](bool result) {
          ++calls;
          answer = result;
          answeredAt = rt.frameCount();
        },
        pingTimeout));
  }

  void RunUntilAnswered(int frames) {
    for (int i = 0; i < frames && calls == 0; ++i) rt.RunFrame();
  }

  engine::Runtime rt;
  std::shared_ptr<EchoScript> echo = std::make_shared<EchoScript>();
  NetworkReachability reachability = NetworkReachability::ViaLocalNetwork;
  // When set, the request gives up on its own after this long, before the check's limit.
  double echoTimeout = 0;
  ConnectionService* service = nullptr;
  int calls = 0;
  std::optional<bool> answer;
  std::int64_t answeredAt = -1;
};

TEST(ConnectionServiceTest, SilenceUntilTheLimitIsNoConnection) {
  struct Case {
    float pingTimeout;
    std::int64_t falseAtFrame;  // the first frame at or after the limit
  };
  for (Case c : {Case{-1, 90}, Case{0, 90}, Case{3, 180}}) {
    CheckWorld w;
    w.echo->replyAt = -1;
    w.Check(c.pingTimeout);
    w.RunUntilAnswered(400);
    ASSERT_EQ(w.calls, 1) << c.pingTimeout;
    EXPECT_EQ(w.answer, false) << c.pingTimeout;
    EXPECT_EQ(w.answeredAt, c.falseAtFrame) << "timeout " << c.pingTimeout;
    EXPECT_EQ(w.echo->open, 0) << "the request is disposed of";
  }
}

TEST(ConnectionServiceTest, AnswersFromTheEchoElseFromReachability) {
  struct Case {
    const char* what;
    double replyAt;
    bool noSocket;
    double echoTimeout;
    NetworkReachability reachability;
    bool answer;
    std::int64_t atFrame;
  };
  const Case cases[] = {
      // Seen in the poll right after sending, the reply measures 0 ms; it is still a reply.
      {"instant reply, no network interface", 0, false, 0, NetworkReachability::NotReachable, true, 0},
      {"reply after 0.2 s", 0.2, false, 0, NetworkReachability::NotReachable, true, 12},
      {"no echo possible, local network", -1, true, 0, NetworkReachability::ViaLocalNetwork, true, 0},
      {"no echo possible, carrier", -1, true, 0, NetworkReachability::ViaCarrier, true, 0},
      {"no echo possible, no network", -1, true, 0, NetworkReachability::NotReachable, false, 0},
      // The request ends by itself at 0.5 s, before the check's own limit of 1.5 s.
      {"echo timed out, local network", -1, false, 0.5, NetworkReachability::ViaLocalNetwork, true, 30},
      {"echo timed out, no network", -1, false, 0.5, NetworkReachability::NotReachable, false, 30},
  };
  for (const Case& c : cases) {
    CheckWorld w;
    w.echo->replyAt = c.replyAt;
    w.echo->noSocket = c.noSocket;
    w.echoTimeout = c.echoTimeout;
    w.reachability = c.reachability;
    w.Check(-1);
    w.RunUntilAnswered(200);
    ASSERT_EQ(w.calls, 1) << c.what;
    EXPECT_EQ(w.answer, c.answer) << c.what;
    EXPECT_EQ(w.answeredAt, c.atFrame) << c.what;
    EXPECT_EQ(w.echo->open, 0) << c.what;
    w.rt.RunFrames(200);
    EXPECT_EQ(w.calls, 1) << c.what << ": one answer only";
  }
}

TEST(ConnectionServiceTest, EchoGoesToTheSettingsAddress) {
  CheckWorld w;
  w.Check(-1);
  in_addr loopback{};
  inet_pton(AF_INET, "127.0.0.1", &loopback);
  EXPECT_EQ(w.service->Ping_Address(), "127.0.0.1");
  EXPECT_EQ(w.echo->sent, 1);
  EXPECT_EQ(w.echo->lastAddress, loopback.s_addr);

  CheckWorld other;
  other.service->SetPingAddress("127.0.0.2");
  other.Check(-1);
  inet_pton(AF_INET, "127.0.0.2", &loopback);
  EXPECT_EQ(other.echo->lastAddress, loopback.s_addr);
}

TEST(ConnectionServiceTest, BadAddressSettingFallsBackOnReachabilityWithoutSending) {
  engine::LogCapture log;
  CheckWorld w;
  w.service->SetPingAddress("localhost");
  w.reachability = NetworkReachability::NotReachable;
  w.Check(-1);
  EXPECT_EQ(w.echo->sent, 0);
  EXPECT_EQ(w.answer, false);
  EXPECT_TRUE(log.Contains("not a numeric IPv4 address", engine::LogLevel::Error));
}

TEST(ConnectionServiceTest, StoppedCheckNeverAnswersAndClosesItsRequest) {
  CheckWorld w;
  w.echo->replyAt = 1.0;
  engine::RoutineHandle check = w.Check(-1);
  w.rt.RunFrames(10);
  ASSERT_EQ(w.echo->open, 1);
  w.service->StopCoroutine(check);
  EXPECT_EQ(w.echo->open, 0);
  w.rt.RunFrames(200);
  EXPECT_EQ(w.calls, 0);
}

struct Host : engine::Component {};

// The wrapper runs the check on its own component; the service's object may go first.
TEST(ConnectionServiceTest, CheckRunByAnotherComponentOutlivesTheService) {
  CheckWorld w;
  w.echo->replyAt = 0.5;
  auto* host = w.rt.scene().CreateGameObject("Wrapper")->AddComponent<Host>();
  host->StartCoroutine(w.service->CheckConnectionState(
      [&](bool r) {
        w.answer = r;
        ++w.calls;
      },
      -1));
  w.rt.DestroyImmediate(w.service->gameObject());
  w.RunUntilAnswered(200);
  EXPECT_EQ(w.calls, 1);
  EXPECT_EQ(w.answer, true);
  EXPECT_EQ(w.echo->open, 0);
}

// The real ICMP path, to loopback only. Hosts that allow no ICMP socket answer from reachability,
// which is what the check is for.
TEST(ConnectionServiceTest, RealEchoToLoopbackAnswersTrue) {
  engine::EchoMethod method = engine::EchoMethod::None;
  if (!engine::OpenIcmpTransport(&method)) GTEST_SKIP() << "no ICMP socket on this host";
  engine::Runtime rt;
  auto* service = rt.scene().CreateGameObject("ConnectionService")->AddComponent<ConnectionService>();
  service->SetReachabilityQuery([] { return NetworkReachability::NotReachable; });
  std::optional<bool> answer;
  service->StartCoroutine(service->CheckConnectionState([&](bool r) { answer = r; }, -1));
  for (int i = 0; i < 600 && !answer; ++i) {
    rt.RunFrame();
    if (!answer) usleep(2000);  // loopback replies come within microseconds of real time
  }
  EXPECT_EQ(answer, true);
}

}  // namespace
