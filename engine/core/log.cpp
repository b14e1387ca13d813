/*
 * Sends each log line to stderr, if its level is high enough, and to the list of live captures.
 * LogCapture objects enter that list on construction and leave it on destruction, so Write reaches
 * them without knowing who made them. Queries on a capture scan its own copies of the lines.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// Built on first use, so a capture made during static initialisation of another file still finds a
// constructed list.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

LogLevel& MinLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  if (level >= MinLevel()) {
    // The length is passed explicitly because a string_view need not end in a zero byte.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
  }
  for (LogCapture* capture : Captures()) capture->entries_.push_back({level, std::string(text)});
}

void Log::SetMinimumPrintLevel(LogLevel level) { MinLevel() = level; }
LogLevel Log::MinimumPrintLevel() { return MinLevel(); }

LogCapture::LogCapture() { Captures().push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = Captures();
  // Removal is by address rather than from the back, so captures may end in any order.
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text.find(fragment) != std::string::npos;
  });
}

bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
