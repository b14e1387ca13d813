/*
 * Sends one ICMP echo request and watches for its reply without blocking the frame. Ping checks
 * its input, opens a transport, sends, and returns a handle; the caller then polls the handle
 * until it is done. The handle measures time and enforces the timeout, while the transport builds
 * the packet and decides which incoming packet answers it. Failures are logged and leave a
 * finished handle with an error text, so callers need no separate path for them.
 */
#include "engine/net/ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::size_t kHeader = 8;
constexpr std::size_t kPayload = 16;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Adds the data as big-endian 16-bit words, folds the carries back into the low half and inverts
// the result. Bytes 08 00 00 01 give 0x0800 + 0x0001 = 0x0801, inverted 0xf7fe. An odd last byte
// counts as the high half of a word.
std::uint16_t Checksum(const unsigned char* data, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < size; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
  if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum & 0xffff);
}

// For error lines: the address as given, without control characters and within reason.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 64)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (text.size() > 64) out += "...";
  return out;
}

class IcmpTransport : public EchoTransport {
 public:
  IcmpTransport(int fd, bool raw) : fd_(fd), raw_(raw) {
    // Atomic, so transports made on different threads still draw different numbers; the
    // identifier, sequence and token are all derived from that number.
    static std::atomic<std::uint32_t> counter{0};
    const std::uint32_t n = ++counter;
    id_ = static_cast<std::uint16_t>((static_cast<std::uint32_t>(getpid()) ^ (n << 8)) & 0xffff);
    seq_ = static_cast<std::uint16_t>(n & 0xffff);
    // Tells our reply apart from other echo traffic a raw socket also sees.
    const std::uint64_t stamp = static_cast<std::uint64_t>(SteadySeconds() * 1e9) ^ (std::uint64_t{n} << 40);
    // The eight bytes of the stamp are used twice, and the XOR with a value depending on i makes
    // the two halves differ.
    for (std::size_t i = 0; i < kPayload; ++i)
      token_[i] = static_cast<unsigned char>(stamp >> ((i % 8) * 8)) ^ static_cast<unsigned char>(i * 37);
  }
  ~IcmpTransport() override { ::close(fd_); }
  IcmpTransport(const IcmpTransport&) = delete;
  IcmpTransport& operator=(const IcmpTransport&) = delete;

  bool Send(std::uint32_t addressNetworkOrder) override {
    to_ = addressNetworkOrder;
    unsigned char packet[kHeader + kPayload] = {};
    packet[0] = ICMP_ECHO;
    packet[4] = static_cast<unsigned char>(id_ >> 8);
    packet[5] = static_cast<unsigned char>(id_ & 0xff);
    packet[6] = static_cast<unsigned char>(seq_ >> 8);
    packet[7] = static_cast<unsigned char>(seq_ & 0xff);
    std::memcpy(packet + kHeader, token_, kPayload);
    // The sum must be taken last, with the token in place and bytes 2 and 3 still zero from the
    // initialiser, because the checksum field counts as zero in its own calculation.
    const std::uint16_t sum = Checksum(packet, sizeof packet);
    packet[2] = static_cast<unsigned char>(sum >> 8);
    packet[3] = static_cast<unsigned char>(sum & 0xff);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = addressNetworkOrder;
    const ssize_t sent =
        ::sendto(fd_, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return sent == static_cast<ssize_t>(sizeof packet);
  }

  bool ReceiveReply(double waitSeconds) override {
    // A negative or NaN wait becomes 0; the socket is still drained once before the time is looked
    // at.
    const double until = SteadySeconds() + (waitSeconds > 0 ? waitSeconds : 0);
    for (;;) {
      if (DrainForReply()) return true;
      const double left = until - SteadySeconds();
      if (left <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      // Rounding up turns a remaining 0.4 ms into 1 ms; rounded down it would be 0 and the loop
      // would spin. A timeout or a failed poll both mean no reply yet.
      if (::poll(&p, 1, static_cast<int>(std::ceil(left * 1000))) <= 0) return false;
    }
  }

 private:
  // Reads queued packets until one matches or the queue is empty, discarding the others. An
  // interrupted read is repeated; any other error, including an empty queue, ends the search.
  bool DrainForReply() {
    unsigned char buffer[1500];
    for (;;) {
      sockaddr_in from{};
      socklen_t fromSize = sizeof from;
      const ssize_t n =
          ::recvfrom(fd_, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromSize);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (IsOurReply(buffer, static_cast<std::size_t>(n), from)) return true;
    }
  }

  bool IsOurReply(const unsigned char* data, std::size_t size, const sockaddr_in& from) const {
    std::size_t offset = 0;
    if (raw_) {
      // A raw socket hands over the IP header too.
      if (size < 20) return false;
      // The low four bits give the IP header's length in 32-bit words, so 5 means 20 bytes, and
      // options make it longer.
      offset = static_cast<std::size_t>(data[0] & 0x0f) * 4;
    }
    // Covers every read below: 24 bytes must follow the IP header, 8 of ICMP header and 16 of
    // token.
    if (size < offset + kHeader + kPayload) return false;
    const unsigned char* icmp = data + offset;
    if (icmp[0] != ICMP_ECHOREPLY || icmp[1] != 0) return false;
    if (from.sin_addr.s_addr != to_) return false;
    const std::uint16_t seq = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
    if (seq != seq_) return false;
    // A datagram socket rewrites the identifier itself; only a raw socket can check it.
    const std::uint16_t id = static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]);
    if (raw_ && id != id_) return false;
    return std::memcmp(icmp + kHeader, token_, kPayload) == 0;
  }

  int fd_;
  bool raw_;
  std::uint16_t id_ = 0;
  std::uint16_t seq_ = 0;
  std::uint32_t to_ = 0;
  unsigned char token_[kPayload] = {};
};

}  // namespace

// Tries the datagram socket first because a raw one usually needs extra privileges. The transport
// takes over the descriptor and closes it in its destructor.
std::unique_ptr<EchoTransport> OpenIcmpTransport(EchoMethod* method) {
  if (method) *method = EchoMethod::None;
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd >= 0) {
    if (method) *method = EchoMethod::Datagram;
    return std::make_unique<IcmpTransport>(fd, false);
  }
  fd = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd >= 0) {
    if (method) *method = EchoMethod::Raw;
    return std::make_unique<IcmpTransport>(fd, true);
  }
  return nullptr;
}

PingHandle::PingHandle(PingHandle&& other) noexcept { *this = std::move(other); }

PingHandle& PingHandle::operator=(PingHandle&& other) noexcept {
  if (this == &other) return *this;
  // If this handle still had a request running, replacing its transport drops that request and
  // closes its socket.
  transport_ = std::move(other.transport_);
  clock_ = std::move(other.clock_);
  method_ = other.method_;
  sentAt_ = other.sentAt_;
  deadline_ = other.deadline_;
  replyMs_ = other.replyMs_;
  done_ = other.done_;
  replied_ = other.replied_;
  error_ = std::move(other.error_);
  // A moved-from handle is a finished one, never a dangling request.
  other.done_ = true;
  other.replied_ = false;
  return *this;
}

PingHandle::~PingHandle() = default;

void PingHandle::Finish() {
  done_ = true;
  transport_.reset();
}

// While done_ is false, transport_ and clock_ are both set. The reply is looked for before the
// deadline is checked, so one already waiting counts even if this poll comes late.
void PingHandle::Poll(double waitSeconds) {
  if (done_) return;
  if (transport_->ReceiveReply(std::isfinite(waitSeconds) ? waitSeconds : 0)) {
    replied_ = true;
    // A supplied clock may step backwards; the result then stays at 0.
    replyMs_ = std::max(0.0, (clock_() - sentAt_) * 1000.0);
    Finish();
  } else if (clock_() >= deadline_) {
    Finish();
  }
}

PingHandle Ping(std::string_view address, double timeoutSeconds, PingOptions options) {
  // A fresh handle counts as done, so the early returns below hand back a finished request; done_
  // turns false only once the echo has been sent.
  PingHandle h;
  in_addr parsed{};
  const std::string text(address);
  if (text.find('\0') != std::string::npos || inet_pton(AF_INET, text.c_str(), &parsed) != 1) {
    h.error_ = "ping refused: '" + Printable(address) + "' is not a numeric IPv4 address";
    Log::Error(h.error_);
    return h;
  }
  if (!std::isfinite(timeoutSeconds) || timeoutSeconds <= 0) {
    h.error_ = "ping refused: the timeout must be a positive number of seconds";
    Log::Error(h.error_);
    return h;
  }
  h.clock_ = options.clock ? std::move(options.clock) : std::function<double()>(SteadySeconds);
  if (options.transport) {
    h.transport_ = options.transport();
    h.method_ = h.transport_ ? EchoMethod::Custom : EchoMethod::None;
  } else {
    h.transport_ = OpenIcmpTransport(&h.method_);
  }
  if (!h.transport_) {
    h.error_ = "ping: no ICMP socket can be opened here; finished without reply";
    Log::Warning(h.error_);
    return h;
  }
  // Taken before sending, so the measured time includes the send call itself.
  h.sentAt_ = h.clock_();
  if (!h.transport_->Send(parsed.s_addr)) {
    h.error_ = "ping: the echo request to " + text + " could not be sent; finished without reply";
    Log::Warning(h.error_);
    h.Finish();
    return h;
  }
  h.deadline_ = h.sentAt_ + timeoutSeconds;
  h.done_ = false;
  return h;
}

}  // namespace engine
