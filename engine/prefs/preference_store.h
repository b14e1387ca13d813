#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The file-system steps of saving the preference file, in the order they run.
enum class PrefsWriteStep { WriteTemp, SyncTemp, Rename, SyncDir };

const char* ToString(PrefsWriteStep step);

// Typed key-value preferences kept in `prefs.json` inside a data folder.
// Every set or delete is saved at once and atomically (temp file, fsync, rename, fsync folder),
// so the file on disk always holds either the previous or the new contents.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.json";

  // Runs after each step of a save has completed. Returning false stops the save right there,
  // as if the process had died at that point: nothing after it runs and nothing is cleaned up.
  using StepHook = std::function<bool(PrefsWriteStep)>;

  // $XDG_DATA_HOME/rubout, else $HOME/.local/share/rubout.
  static std::filesystem::path DefaultDataDir();

  // Reads `dir/prefs.json`, creating `dir` when missing. A missing file gives an empty store;
  // a corrupt or unreadable one is moved aside as `prefs.json.corrupt-N` and defaults are used.
  static PreferenceStore Open(const std::filesystem::path& dir);

  PreferenceStore(PreferenceStore&&) = default;
  PreferenceStore& operator=(PreferenceStore&&) = default;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A value stored under another type reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  // Each returns true when the change is in memory and safely on disk. A failed save logs an
  // error and keeps the in-memory change; a refused value (non-finite float, text that is not
  // UTF-8) changes nothing.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);

  const std::filesystem::path& Directory() const { return dir_; }
  std::filesystem::path FilePath() const { return dir_ / kFileName; }

  void SetStepHook(StepHook hook) { stepHook_ = std::move(hook); }

 private:
  using Value = std::variant<int, float, std::string>;

  explicit PreferenceStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

  void Load();
  bool SetValue(std::string_view key, Value value);
  bool Save();
  bool Step(PrefsWriteStep step) const { return !stepHook_ || stepHook_(step); }

  std::filesystem::path dir_;
  std::map<std::string, Value, std::less<>> values_;
  StepHook stepHook_;
  // False when the file on disk must not be replaced (a corrupt file could not be set aside).
  bool writable_ = true;
};

}  // namespace engine
