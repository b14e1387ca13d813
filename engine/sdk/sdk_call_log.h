#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using SdkArg = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string>;

// One call the game made on the publisher SDK (or one advertisement finishing).
struct SdkCall {
  std::int64_t frame = 0;
  double time = 0;  // real seconds
  std::string call;
  std::vector<SdkArg> args;
};

// {"frame":120,"time":2.0,"call":"level_completed","args":[3,0]}
std::string ToJsonLine(const SdkCall& call);

// Every SDK call, in memory and optionally appended to a JSON-lines file, flushed per call so a
// crashed run still leaves its log behind.
class SdkCallLog {
 public:
  SdkCallLog() = default;
  ~SdkCallLog();
  SdkCallLog(const SdkCallLog&) = delete;
  SdkCallLog& operator=(const SdkCallLog&) = delete;

  // Appends to `path` from now on; an empty path stops writing. False (with an error line naming
  // the file) when it cannot be opened; the in-memory log goes on either way.
  bool SetFile(const std::string& path);
  void Record(SdkCall call);
  // True once a write to the file failed (the file is then no longer written).
  bool WriteFailed() const { return writeFailed_; }

  const std::vector<SdkCall>& Calls() const { return calls_; }
  int Count(std::string_view call) const;
  // The latest call of that name, or null.
  const SdkCall* Last(std::string_view call) const;
  void Clear() { calls_.clear(); }

 private:
  void CloseFile();

  std::vector<SdkCall> calls_;
  std::FILE* file_ = nullptr;
  std::string path_;
  bool writeFailed_ = false;
};

}  // namespace engine
