#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// One echo exchange on the wire. The real one is an ICMP socket; tests bring a fake when they need
// control over when (or whether) the reply comes.
class EchoTransport {
 public:
  virtual ~EchoTransport() = default;
  // Sends one echo request to an IPv4 address in network byte order; false when it was not sent.
  virtual bool Send(std::uint32_t addressNetworkOrder) = 0;
  // True once the reply to that request has arrived; may wait up to `waitSeconds` for it.
  virtual bool ReceiveReply(double waitSeconds) = 0;
};

enum class EchoMethod { None, Datagram, Raw, Custom };

struct PingOptions {
  // Monotonic seconds; the steady clock when empty.
  std::function<double()> clock;
  // Makes the transport; when empty, an ICMP datagram socket, else a raw one. A factory that
  // returns null means no echo can be sent: the request finishes without a reply.
  std::function<std::unique_ptr<EchoTransport>()> transport;
};

// An echo request in flight. Owns its socket and closes it when finished or dropped.
class PingHandle {
 public:
  PingHandle() = default;
  PingHandle(PingHandle&&) noexcept;
  PingHandle& operator=(PingHandle&&) noexcept;
  ~PingHandle();

  // Looks for the reply without blocking (or waiting up to `waitSeconds`); finishes the request
  // on a reply or once the timeout has passed. Call once a frame.
  void Poll(double waitSeconds = 0);
  bool IsDone() const { return done_; }
  // A reply came. A reply counts even when it took 0 ms.
  bool HasReply() const { return replied_; }
  // Milliseconds from send to reply; -1 without a reply.
  double ReplyTimeMs() const { return replied_ ? replyMs_ : -1; }
  EchoMethod Method() const { return method_; }
  // Why the request was refused or could not be sent; empty otherwise.
  const std::string& Error() const { return error_; }

 private:
  friend PingHandle Ping(std::string_view address, double timeoutSeconds, PingOptions options);
  void Finish();

  std::unique_ptr<EchoTransport> transport_;
  std::function<double()> clock_;
  EchoMethod method_ = EchoMethod::None;
  double sentAt_ = 0;
  double deadline_ = 0;
  double replyMs_ = 0;
  bool done_ = true;
  bool replied_ = false;
  std::string error_;
};

// Starts one echo request. Only numeric IPv4 addresses are taken (no name lookup); anything else,
// or a timeout that is not a positive finite number, is refused with an error line and the handle
// is done at once without a reply. Without ICMP sockets the handle is done at once without a reply.
PingHandle Ping(std::string_view address, double timeoutSeconds, PingOptions options = {});

// The real transport: an unprivileged ICMP datagram socket when the system allows one, else a raw
// ICMP socket; null when neither can be opened.
std::unique_ptr<EchoTransport> OpenIcmpTransport(EchoMethod* method = nullptr);

}  // namespace engine
