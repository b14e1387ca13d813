#include "engine/prefs/preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/core/write_all.h"

namespace engine {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr const char* kTempPrefix = "prefs.json.tmp";
constexpr const char* kCorruptPrefix = "prefs.json.corrupt-";

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string ErrnoText(int err) { return std::strerror(err); }

// The JSON writer throws on text that is not UTF-8; refusing it at the door keeps saves from failing.
bool IsValidUtf8(std::string_view text) {
  try {
    (void)json(std::string(text)).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

// Moves `from` to `to` unless `to` exists; never replaces a file already there.
// Returns 0, or the errno of the failure (EEXIST when `to` is taken).
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
  // The file system cannot refuse to replace; check first (nobody else writes this folder).
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Empty when `st` is a regular file of acceptable size, else why it is refused.
std::string RefusalOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "it is a directory, not a regular file";
  if (S_ISFIFO(st.st_mode)) return "it is a FIFO, not a regular file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(st.st_mode)) return "it is a socket, not a regular file";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (static_cast<std::uintmax_t>(st.st_size) > PreferenceStore::kMaxFileBytes) {
    return "it is larger than the 16 MiB a preference file may hold";
  }
  return {};
}

// Reads the whole preference file into `text`; empty on success, else the reason it was refused.
// A FIFO would block start-up and a device could be read for ever, so only a regular file under
// the size limit is read, and opening never waits.
std::string ReadPrefsFile(const fs::path& file, std::string& text) {
  struct stat st {};
  // Checked before opening too: opening some device nodes has effects of its own.
  if (::stat(file.c_str(), &st) != 0) return "it cannot be opened: " + ErrnoText(errno);
  if (std::string refused = RefusalOf(st); !refused.empty()) return refused;
  // The shared reader checks again on what it opened: the name may have been switched meanwhile.
  std::string reason;
  std::optional<std::string> read = ReadRegularFile(file, PreferenceStore::kMaxFileBytes, reason);
  // Gone since the check above: said as the check would have said it.
  if (!read) return reason == "file not found" ? "it cannot be opened: " + ErrnoText(ENOENT) : "it " + reason;
  text = std::move(*read);
  return {};
}

// One top-level entry as read: its fields with their scalar values (a container shows as an
// empty one of its kind), or why it cannot be an entry at all.
struct RawEntry {
  std::string key;
  std::vector<std::pair<std::string, json>> fields;
  std::string problem;
};

// Reads the file as a stream of parse events, so that a key given twice is seen (a DOM keeps only
// the last) and nothing below an entry's typed value is kept in memory.
class PrefsReader : public nlohmann::json_sax<json> {
 public:
  std::vector<RawEntry> entries;
  std::set<std::string, std::less<>> duplicates;
  std::string error;  // set when the file as a whole is unusable

  bool null() override { return Scalar(json(nullptr)); }
  bool boolean(bool v) override { return Scalar(json(v)); }
  bool number_integer(number_integer_t v) override { return Scalar(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Scalar(json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Scalar(json(v)); }
  bool string(string_t& v) override { return Scalar(json(v)); }
  bool binary(binary_t&) override { return Scalar(json()); }
  bool start_object(std::size_t) override { return Open('o'); }
  bool start_array(std::size_t) override { return Open('a'); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& k) override {
    if (stack_.size() == 1) {
      if (!seen_.insert(k).second) duplicates.insert(k);
      entries.push_back(RawEntry{k, {}, {}});
    } else if (InEntryObject()) {
      entries.back().fields.emplace_back(k, json());
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    error = ex.what();
    return false;
  }

 private:
  static constexpr const char* kNotTyped = "is not an object with one typed value";

  bool InEntryObject() const { return stack_.size() == 2 && stack_[1] == 'o'; }

  bool Scalar(json v) {
    if (stack_.empty()) return TopLevelNotObject();
    if (stack_.size() == 1) {
      entries.back().problem = kNotTyped;
    } else if (InEntryObject()) {
      entries.back().fields.back().second = std::move(v);
    }
    return true;
  }

  bool Open(char kind) {
    if (stack_.empty() && kind != 'o') return TopLevelNotObject();
    if (stack_.size() == 1 && kind == 'a') entries.back().problem = kNotTyped;
    if (InEntryObject()) entries.back().fields.back().second = kind == 'o' ? json::object() : json::array();
    stack_.push_back(kind);
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  bool TopLevelNotObject() {
    error = "the top level is not an object";
    return false;
  }

  std::string stack_;
  std::set<std::string, std::less<>> seen_;
};

// The value of one well-formed entry; else fills `problem`.
std::optional<std::variant<int, float, std::string>> TypedValue(const RawEntry& entry, std::string& problem) {
  if (!entry.problem.empty()) {
    problem = entry.problem;
    return std::nullopt;
  }
  if (entry.fields.size() != 1) {
    problem = "is not an object with one typed value";
    return std::nullopt;
  }
  const auto& [type, v] = entry.fields.front();
  if (type == "int") {
    bool fits = (v.is_number_unsigned() && v.get<unsigned long long>() <= INT_MAX) ||
                (v.is_number_integer() && !v.is_number_unsigned() && v.get<long long>() >= INT_MIN &&
                 v.get<long long>() <= INT_MAX);
    if (fits) return v.get<int>();
    problem = "field \"int\" is not a 32-bit integer";
  } else if (type == "float") {
    double d = v.is_number() ? v.get<double>() : NAN;
    if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return static_cast<float>(d);
    problem = "field \"float\" is not a finite float";
  } else if (type == "string") {
    if (v.is_string()) return v.get<std::string>();
    problem = "field \"string\" is not a string";
  } else {
    problem = "has unknown type \"" + type + "\"";
  }
  return std::nullopt;
}

// Temp names are unique per writer, so two stores saving into one folder never share a file.
std::atomic<unsigned> tempCounter{0};

}  // namespace

const char* ToString(PrefsWriteStep step) {
  switch (step) {
    case PrefsWriteStep::WriteTemp: return "write";
    case PrefsWriteStep::SyncTemp: return "fsync";
    case PrefsWriteStep::Rename: return "rename";
    case PrefsWriteStep::SyncDir: return "folder fsync";
  }
  return "?";
}

fs::path PreferenceStore::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid by the XDG rules and would make the folder depend on the cwd.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "rubout";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (home && *home) return fs::path(home) / ".local" / "share" / "rubout";
  return fs::path("rubout");
}

PreferenceStore PreferenceStore::Open(const fs::path& dir) {
  PreferenceStore store(dir);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    Log::Error("preferences: cannot create the data folder " + Quoted(dir) + ": " + ec.message() +
               "; changes will not be saved");
  }
  store.Load();
  return store;
}

PreferenceStore::~PreferenceStore() {
  if (!HasUnsavedChanges()) return;
  try {
    Save();
  } catch (const std::exception& e) {
    Log::Error(std::string("preferences: could not save at shutdown: ") + e.what());
  }
}

PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept
    : dir_(std::move(other.dir_)),
      values_(std::move(other.values_)),
      stepHook_(std::move(other.stepHook_)),
      writable_(other.writable_),
      halted_(other.halted_),
      revision_(other.revision_),
      savedRevision_(other.savedRevision_),
      attemptedRevision_(other.attemptedRevision_),
      warnedForeign_(std::move(other.warnedForeign_)) {
  // What was moved out is saved by its new owner, not by the husk.
  other.savedRevision_ = other.attemptedRevision_ = other.revision_;
}

PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept {
  if (this == &other) return *this;
  if (HasUnsavedChanges()) {
    try {
      Save();
    } catch (const std::exception&) {
    }
  }
  dir_ = std::move(other.dir_);
  values_ = std::move(other.values_);
  stepHook_ = std::move(other.stepHook_);
  writable_ = other.writable_;
  halted_ = other.halted_;
  revision_ = other.revision_;
  savedRevision_ = other.savedRevision_;
  attemptedRevision_ = other.attemptedRevision_;
  warnedForeign_ = std::move(other.warnedForeign_);
  other.savedRevision_ = other.attemptedRevision_ = other.revision_;
  return *this;
}

void PreferenceStore::Load() {
  const fs::path file = FilePath();
  std::error_code ec;
  // A temp file left by an interrupted save holds nothing the real file lacks for certain; the
  // folder's lock says no other writer is mid-save.
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind(kTempPrefix, 0) == 0) {
      std::error_code removeEc;
      fs::remove(it->path(), removeEc);
    }
  }
  if (!fs::exists(fs::symlink_status(file, ec))) return;

  std::string text;
  std::string problem = ReadPrefsFile(file, text);
  // A file refused unread is not known to be corrupt, only unusable.
  const char* verdict = problem.empty() ? " is corrupt (" : " cannot be used (";
  PrefsReader reader;
  if (problem.empty()) {
    try {
      if (!json::sax_parse(text, &reader) && reader.error.empty()) reader.error = "it does not parse";
    } catch (const std::exception& e) {
      reader.error = e.what();
    }
    problem = reader.error;
  }

  if (problem.empty()) {
    for (const RawEntry& entry : reader.entries) {
      const std::string where = "key \"" + entry.key + "\" ";
      if (reader.duplicates.count(entry.key)) continue;
      std::string why;
      if (auto value = TypedValue(entry, why)) {
        values_[entry.key] = std::move(*value);
      } else {
        Log::Warning("preferences: " + Quoted(file) + ": " + where + why +
                     "; dropped that entry, the key reads its default");
      }
    }
    for (const std::string& key : reader.duplicates) {
      Log::Warning("preferences: " + Quoted(file) + ": key \"" + key +
                   "\" appears more than once; dropped that entry, the key reads its default");
    }
    return;
  }

  // Keep the bad file for inspection and start from defaults; never overwrite an earlier copy.
  for (int n = 1; n < INT_MAX; ++n) {
    const fs::path aside = dir_ / (kCorruptPrefix + std::to_string(n));
    int err = RenameNoReplace(file, aside);
    if (err == EEXIST) continue;
    if (err == 0) {
      Log::Error("preferences: " + Quoted(file) + verdict + problem + "); moved it to " + Quoted(aside) +
                 " and using defaults");
    } else {
      writable_ = false;
      Log::Error("preferences: " + Quoted(file) + verdict + problem + ") and could not be moved to " +
                 Quoted(aside) + " (" + ErrnoText(err) + "); using defaults and leaving the file untouched");
    }
    return;
  }
}

void PreferenceStore::WarnForeignType(std::string_view key, const char* wanted) const {
  if (!warnedForeign_.insert(std::string(key)).second) return;
  Log::Warning("preferences: key \"" + std::string(key) + "\" holds a value of another type than " + wanted +
               "; reading the default");
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  WarnForeignType(key, "int");
  return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const float* v = std::get_if<float>(&it->second)) return *v;
  WarnForeignType(key, "float");
  return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  WarnForeignType(key, "string");
  return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool PreferenceStore::SetInt(std::string_view key, int value) { return SetValue(key, value); }

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("preferences: refused a non-finite float for key \"" + std::string(key) + "\"");
    return false;
  }
  return SetValue(key, value);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (!IsValidUtf8(value)) {
    Log::Error("preferences: refused a string that is not UTF-8 for key \"" + std::string(key) + "\"");
    return false;
  }
  return SetValue(key, std::string(value));
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    values_.erase(it);
    Changed();
  }
  return true;
}

bool PreferenceStore::SetValue(std::string_view key, Value value) {
  if (!IsValidUtf8(key)) {
    Log::Error("preferences: refused a key that is not UTF-8");
    return false;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (it->second == value) {
    return true;  // nothing to write
  } else {
    it->second = std::move(value);
  }
  if (auto warned = warnedForeign_.find(key); warned != warnedForeign_.end()) warnedForeign_.erase(warned);
  Changed();
  return true;
}

bool PreferenceStore::Save() {
  if (!HasUnsavedChanges()) return true;
  attemptedRevision_ = revision_;
  if (!Write()) return false;
  savedRevision_ = attemptedRevision_;
  return true;
}

void PreferenceStore::SaveNewChanges() {
  if (revision_ != attemptedRevision_) Save();
}

bool PreferenceStore::Step(PrefsWriteStep step) {
  if (!stepHook_ || stepHook_(step)) return true;
  halted_ = true;
  return false;
}

bool PreferenceStore::Write() {
  const fs::path file = FilePath();
  auto fail = [&](const std::string& what) {
    Log::Error("preferences: could not save " + Quoted(file) + ": " + what +
               "; the change is kept in memory");
    return false;
  };
  if (halted_) return false;
  if (!writable_) return fail("the corrupt file there could not be moved aside");

  json root = json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      root[key] = {{"int", *i}};
    } else if (const float* f = std::get_if<float>(&value)) {
      root[key] = {{"float", *f}};
    } else {
      root[key] = {{"string", std::get<std::string>(value)}};
    }
  }
  std::string text;
  try {
    text = root.dump(2) + "\n";
  } catch (const json::exception& e) {
    return fail(e.what());
  }

  fs::path temp;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    temp = dir_ / (std::string(kTempPrefix) + "-" + std::to_string(::getpid()) + "-" +
                   std::to_string(tempCounter.fetch_add(1)));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail("cannot create " + Quoted(temp) + ": " + ErrnoText(errno));
  auto abandon = [&](const std::string& what) {
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(what);
  };
  auto stopped = [&](PrefsWriteStep step) {
    return fail(std::string("stopped after the ") + ToString(step));
  };

  if (!WriteAll(fd, text.data(), text.size()))
    return abandon("writing " + Quoted(temp) + " failed: " + ErrnoText(errno));
  if (!Step(PrefsWriteStep::WriteTemp)) {
    ::close(fd);
    return stopped(PrefsWriteStep::WriteTemp);
  }
  if (::fsync(fd) != 0) return abandon("fsync of " + Quoted(temp) + " failed: " + ErrnoText(errno));
  if (!Step(PrefsWriteStep::SyncTemp)) {
    ::close(fd);
    return stopped(PrefsWriteStep::SyncTemp);
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return fail("closing " + Quoted(temp) + " failed: " + ErrnoText(err));
  }
  if (std::rename(temp.c_str(), file.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return fail("renaming " + Quoted(temp) + " failed: " + ErrnoText(err));
  }
  if (!Step(PrefsWriteStep::Rename)) return stopped(PrefsWriteStep::Rename);

  // The rename is only durable once the folder entry itself reaches the disk.
  int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return fail("cannot open the folder for fsync: " + ErrnoText(errno));
  int syncResult = ::fsync(dirFd);
  int syncErr = errno;
  ::close(dirFd);
  if (syncResult != 0 && syncErr != EINVAL) return fail("fsync of the folder failed: " + ErrnoText(syncErr));
  if (!Step(PrefsWriteStep::SyncDir)) return stopped(PrefsWriteStep::SyncDir);
  return true;
}

}  // namespace engine
