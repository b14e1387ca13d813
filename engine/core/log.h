#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* ToString(LogLevel level);

// The engine log. Lines go to stderr (from the minimum level up) and to every active capture.
class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Lines below this level are not printed; captures still see everything.
  static void SetMinimumPrintLevel(LogLevel level);
  static LogLevel MinimumPrintLevel();
};

struct LogEntry {
  LogLevel level;
  std::string text;
};

// Records every log line written while it lives. Captures nest; each sees all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // True when some line at `level` contains `fragment`.
  bool Contains(std::string_view fragment, LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  friend class Log;
  std::vector<LogEntry> entries_;
};

}  // namespace engine
