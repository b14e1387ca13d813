/*
 * Checks the ping handle and the network reachability rule. Most ping tests replace the socket
 * with a fake echo and the time source with a local variable, so replies and timeouts happen
 * exactly when the test decides. Two tests use the real loopback address and allow for machines
 * where no ICMP socket can be opened. Reachability is tested on made-up interface lists and once
 * on the system's own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/ping.h"
#include "engine/net/reachability.h"

namespace {

using engine::EchoMethod;
using engine::NetworkReachability;
using engine::Ping;
using engine::PingHandle;
using engine::PingOptions;

// Counts entries in Linux's per-process descriptor folder. The listing itself holds a descriptor
// open, but does so in each call, so differences between two counts are right.
int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// An echo whose reply arrives when the test says so, and which tells when it is closed.
struct FakeEcho {
  bool sent = false;
  bool replyArrived = false;
  bool closed = false;
  std::uint32_t sentTo = 0;

  // The options capture the clock's address and this object, so both must outlive the handle; the
  // tests declare them before it.
  PingOptions Options(double* clock) {
    PingOptions o;
    o.clock = [clock] { return *clock; };
    o.transport = [this]() -> std::unique_ptr<engine::EchoTransport> {
      return std::make_unique<Transport>(*this);
    };
    return o;
  }

  // The handle owns and destroys the transport, while the fake stays with the test. Results are
  // therefore written through a reference and can be read after closing.
  struct Transport : engine::EchoTransport {
    explicit Transport(FakeEcho& f) : fake(f) {}
    ~Transport() override { fake.closed = true; }
    bool Send(std::uint32_t to) override {
      fake.sent = true;
      fake.sentTo = to;
      return true;
    }
    // Ignores the waiting time and answers at once, so no test sleeps.
    bool ReceiveReply(double) override { return fake.replyArrived; }
    FakeEcho& fake;
  };
};

TEST(Ping, LoopbackEchoAnswersOrFinishesWithoutReplyWhenNoIcmpSocketIsAllowed) {
  PingHandle ping = Ping("127.0.0.1", 2.0);
  if (ping.Method() == EchoMethod::None) {
    // The documented path on a machine that allows neither datagram nor raw ICMP sockets.
    EXPECT_TRUE(ping.IsDone());
    EXPECT_FALSE(ping.HasReply());
    EXPECT_EQ(ping.ReplyTimeMs(), -1);
    EXPECT_NE(ping.Error().find("without reply"), std::string::npos);
    return;
  }
  ASSERT_EQ(ping.Error(), "");
  // Up to three polls of a second each cover the two-second timeout, so the loop ends even without
  // an answer.
  for (int i = 0; i < 3 && !ping.IsDone(); ++i) ping.Poll(1.0);
  EXPECT_TRUE(ping.IsDone());
  EXPECT_TRUE(ping.HasReply());
  EXPECT_GE(ping.ReplyTimeMs(), 0);
  EXPECT_LT(ping.ReplyTimeMs(), 2000);
}

TEST(Ping, TheSocketIsClosedWhenTheHandleIsDroppedUnanswered) {
  const int before = OpenDescriptors();
  {
    PingHandle ping = Ping("127.0.0.1", 5.0);
    if (ping.Method() != EchoMethod::None) {
      EXPECT_EQ(OpenDescriptors(), before + 1);
    }
    // The socket must pass to the new handle and be closed once, at the end of this block.
    PingHandle moved = std::move(ping);
    EXPECT_TRUE(ping.IsDone()) << "a moved-from handle is finished";
    ping.Poll();
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(Ping, NoReplyBeforeTheTimeoutFinishesWithoutReplyAndClosesTheEcho) {
  double clock = 100.0;
  FakeEcho fake;
  PingHandle ping = Ping("127.0.0.2", 1.5, fake.Options(&clock));
  ASSERT_TRUE(fake.sent);
  // On a little-endian machine this value lies in memory as the bytes 7F 00 00 02, which is
  // 127.0.0.2.
  EXPECT_EQ(fake.sentTo, 0x0200007Fu) << "127.0.0.2 in network byte order";
  EXPECT_EQ(ping.Method(), EchoMethod::Custom);
  // The timeout falls at 100.0 + 1.5 = 101.5, so at 101.49 the ping is still waiting; reaching
  // 101.5 exactly finishes it.
  for (double t : {100.0, 100.5, 101.49}) {
    clock = t;
    ping.Poll();
    EXPECT_FALSE(ping.IsDone()) << "at " << t;
  }
  EXPECT_FALSE(fake.closed);
  clock = 101.5;
  ping.Poll();
  EXPECT_TRUE(ping.IsDone());
  EXPECT_FALSE(ping.HasReply());
  EXPECT_EQ(ping.ReplyTimeMs(), -1);
  EXPECT_TRUE(fake.closed);
}

TEST(Ping, AReplyCountsEvenWhenItTookNoTimeAtAll) {
  double clock = 7.0;
  FakeEcho fake;
  PingHandle ping = Ping("127.0.0.1", 1.5, fake.Options(&clock));
  ping.Poll();
  EXPECT_FALSE(ping.IsDone());
  fake.replyArrived = true;
  ping.Poll();
  EXPECT_TRUE(ping.IsDone());
  EXPECT_TRUE(ping.HasReply());
  // The clock has not moved, so the time is 0. A reply therefore cannot be recognized by a time
  // above zero; -1 marks its absence.
  EXPECT_EQ(ping.ReplyTimeMs(), 0);

  FakeEcho later;
  PingHandle slow = Ping("127.0.0.1", 1.5, later.Options(&clock));
  clock = 7.2;
  later.replyArrived = true;
  slow.Poll();
  EXPECT_TRUE(slow.HasReply());
  // From 7.0 to 7.2 is 0.2 s, or 200 ms; the tolerance absorbs floating-point rounding.
  EXPECT_NEAR(slow.ReplyTimeMs(), 200, 1e-6);
}

TEST(Ping, ANonNumericAddressOrABadTimeoutIsRefusedWithoutSendingAnything) {
  struct Case {
    std::string address;
    double timeout;
  };
  // The explicit length 15 keeps the embedded zero byte and the five characters after it, which a
  // C string would cut off after 9. NaN needs its own case because comparing it with zero is false
  // either way.
  const std::vector<Case> cases = {
      {"localhost", 1.5},
      {"example.com", 1.5},
      {"", 1.5},
      {"127.0.0.1 ", 1.5},
      {"127.1", 1.5},
      {"::1", 1.5},
      {std::string("127.0.0.1\0.evil", 15), 1.5},
      {"127.0.0.1; rm -rf /", 1.5},
      {"127.0.0.1", 0},
      {"127.0.0.1", -1},
      {"127.0.0.1", std::numeric_limits<double>::quiet_NaN()},
      {"127.0.0.1", std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address + " / " + std::to_string(c.timeout));
    engine::LogCapture capture;
    double clock = 0;
    FakeEcho fake;
    PingHandle ping = Ping(c.address, c.timeout, fake.Options(&clock));
    EXPECT_TRUE(ping.IsDone());
    EXPECT_FALSE(ping.HasReply());
    EXPECT_FALSE(fake.sent);
    EXPECT_NE(ping.Error().find("refused"), std::string::npos);
    // Exactly one error line per refusal, so the reason is neither lost nor repeated.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
  }
}

TEST(Ping, WithoutAnyEchoTransportItFinishesWithoutReply) {
  PingOptions none;
  // A null transport stands for a machine that allows no echo socket.
  none.transport = [] { return std::unique_ptr<engine::EchoTransport>(); };
  PingHandle ping = Ping("127.0.0.1", 1.5, none);
  EXPECT_TRUE(ping.IsDone());
  EXPECT_FALSE(ping.HasReply());
  EXPECT_EQ(ping.Method(), EchoMethod::None);
}

TEST(Reachability, NeedsAnInterfaceOtherThanLoopbackUpRunningAndAddressed) {
  using I = engine::NetworkInterfaceState;
  struct Case {
    const char* name;
    std::vector<I> interfaces;
    NetworkReachability expected;
  };
  // The four flags are up, running, loopback and has an address, in that order; each failing case
  // below switches off one that is needed.
  const I lo{"lo", true, true, true, true};
  const std::vector<Case> cases = {
      {"none", {}, NetworkReachability::NotReachable},
      {"loopback only", {lo}, NetworkReachability::NotReachable},
      {"ethernet", {lo, {"eth0", true, true, false, true}}, NetworkReachability::ViaLocalNetwork},
      {"down", {lo, {"eth0", false, true, false, true}}, NetworkReachability::NotReachable},
      {"no carrier", {lo, {"eth0", true, false, false, true}}, NetworkReachability::NotReachable},
      {"no address", {lo, {"eth0", true, true, false, false}}, NetworkReachability::NotReachable},
      {"one of two",
       {lo, {"wlan0", true, false, false, true}, {"eth0", true, true, false, true}},
       NetworkReachability::ViaLocalNetwork},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::ReachabilityOf(c.interfaces), c.expected) << c.name;
}

TEST(Reachability, TheSystemListsItsLoopbackInterface) {
  const auto interfaces = engine::NetworkInterfaces();
  bool loopback = false;
  // The three flags must hold for the same interface, not be spread over several.
  for (const auto& i : interfaces) loopback = loopback || (i.loopback && i.up && i.hasAddress);
  EXPECT_TRUE(loopback);
}

}  // namespace
