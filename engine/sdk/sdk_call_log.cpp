/*
 * Keeps SDK calls in a vector and, while a file is open, writes each one there first as a line of
 * JSON. An open file_ is what turns writing on, so a failed write switches it off by closing the
 * file, and the memory log carries on.
 */
#include "engine/sdk/sdk_call_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

std::string ToJsonLine(const SdkCall& call) {
  // The ordered variant keeps keys in insertion order, so lines read frame, time, call, args;
  // plain nlohmann::json would sort them.
  nlohmann::ordered_json line;
  line["frame"] = call.frame;
  line["time"] = call.time;
  line["call"] = call.call;
  nlohmann::ordered_json args = nlohmann::ordered_json::array();
  for (const SdkArg& arg : call.args) {
    std::visit([&](const auto& v) { args.push_back(v); }, arg);
  }
  line["args"] = std::move(args);
  // Placement names and texts come from the game; bad UTF-8 must not throw out of the log.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

SdkCallLog::~SdkCallLog() { CloseFile(); }

void SdkCallLog::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  path_.clear();
}

bool SdkCallLog::SetFile(const std::string& path) {
  // The old file is closed first, so a failed open leaves no file being written rather than the
  // previous one.
  CloseFile();
  writeFailed_ = false;
  if (path.empty()) return true;
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) {
    Log::Error("SDK log: " + path + ": cannot be opened for appending: " + std::strerror(errno));
    return false;
  }
  path_ = path;
  return true;
}

void SdkCallLog::Record(SdkCall call) {
  if (file_) {
    const std::string line = ToJsonLine(call) + "\n";
    // A failed write stops the file, never the game: the call is still made and kept in memory.
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
      // The message needs path_, which CloseFile clears, so it is logged before closing.
      Log::Error("SDK log: " + path_ + ": write failed (" + std::strerror(errno) +
                 "); no longer writing to it");
      writeFailed_ = true;
      CloseFile();
    }
  }
  calls_.push_back(std::move(call));
}

int SdkCallLog::Count(std::string_view call) const {
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(), [&](const SdkCall& c) { return c.call == call; }));
}

// The pointer refers into calls_: a later Record may reallocate the vector and Clear empties it,
// so use the result before either.
const SdkCall* SdkCallLog::Last(std::string_view call) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->call == call) return &*it;
  }
  return nullptr;
}

}  // namespace engine
