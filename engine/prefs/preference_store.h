#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The file-system steps of saving the preference file, in the order they run.
enum class PrefsWriteStep { WriteTemp, SyncTemp, Rename, SyncDir };

const char* ToString(PrefsWriteStep step);

// Typed key-value preferences kept in `prefs.json` inside a data folder.
// Sets and deletes change the store in memory; `Save` writes every change not yet on disk in one
// atomic replace (temp file, fsync, rename, fsync folder), so the file always holds either the
// previous or the new contents, whole. The game saves at the end of each frame and at shutdown, so
// the values one frame changes together (a win's position and shown number) reach the disk together.
// One writer per folder: the game holds a `DataFolderLock` on it first.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.json";
  // Anything larger is not a preference file of ours; reading it could exhaust memory.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  // Runs after each step of a save has completed. Returning false stops the save right there,
  // as if the process had died at that point: nothing after it runs, nothing is cleaned up, and
  // the store saves nothing any more.
  using StepHook = std::function<bool(PrefsWriteStep)>;

  // $XDG_DATA_HOME/rubout, else $HOME/.local/share/rubout.
  static std::filesystem::path DefaultDataDir();

  // Reads `dir/prefs.json`, creating `dir` when missing. A missing file gives an empty store.
  // A file that cannot be read, is not a regular file, is too large or does not parse as a JSON
  // object is moved aside as `prefs.json.corrupt-N` and defaults are used. In a file that parses,
  // an entry that is not one well-formed typed value (or whose key appears twice) is dropped alone
  // with a warning naming the key; the other entries are kept.
  static PreferenceStore Open(const std::filesystem::path& dir);

  // Saves what is not yet on disk.
  ~PreferenceStore();
  PreferenceStore(PreferenceStore&& other) noexcept;
  PreferenceStore& operator=(PreferenceStore&& other) noexcept;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A value stored under another type reads as the default (with one warning per key).
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  // Each returns true when the change is made in memory; it reaches the disk with the next save.
  // A refused value (non-finite float, text that is not UTF-8) changes nothing.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);

  // Writes every unsaved change at once. True when nothing is left unsaved; a failed save logs an
  // error and keeps the changes in memory for the next one.
  bool Save();
  // The end-of-frame save: like `Save`, but only when something changed since the last attempt,
  // so a failing disk is retried with the next change rather than every frame.
  void SaveNewChanges();
  bool HasUnsavedChanges() const { return revision_ != savedRevision_; }

  const std::filesystem::path& Directory() const { return dir_; }
  std::filesystem::path FilePath() const { return dir_ / kFileName; }

  void SetStepHook(StepHook hook) { stepHook_ = std::move(hook); }

 private:
  using Value = std::variant<int, float, std::string>;

  explicit PreferenceStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

  void Load();
  bool SetValue(std::string_view key, Value value);
  void Changed() { ++revision_; }
  bool Write();
  bool Step(PrefsWriteStep step);
  void WarnForeignType(std::string_view key, const char* wanted) const;

  std::filesystem::path dir_;
  std::map<std::string, Value, std::less<>> values_;
  StepHook stepHook_;
  // False when the file on disk must not be replaced (a corrupt file could not be set aside).
  bool writable_ = true;
  // Set when a step hook stopped a save: the simulated process is dead and saves nothing more.
  bool halted_ = false;
  // Counts changes; a save records the revision it wrote and the one it last tried.
  std::uint64_t revision_ = 0;
  std::uint64_t savedRevision_ = 0;
  std::uint64_t attemptedRevision_ = 0;
  mutable std::set<std::string, std::less<>> warnedForeign_;
};

}  // namespace engine
