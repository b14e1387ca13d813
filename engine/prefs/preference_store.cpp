#include "engine/prefs/preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr const char* kTempName = "prefs.json.tmp";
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

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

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

void PreferenceStore::Load() {
  const fs::path file = FilePath();
  std::error_code ec;
  // A temp file left by an interrupted save holds nothing the real file lacks for certain.
  fs::remove(dir_ / kTempName, ec);
  if (!fs::exists(fs::symlink_status(file, ec))) return;

  std::string problem;
  std::string text;
  if (FILE* in = std::fopen(file.c_str(), "rb")) {
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) text.append(chunk, n);
    if (std::ferror(in)) problem = "it cannot be read: " + ErrnoText(errno);
    std::fclose(in);
  } else {
    problem = "it cannot be opened: " + ErrnoText(errno);
  }

  std::map<std::string, Value, std::less<>> loaded;
  if (problem.empty()) {
    try {
      json root = json::parse(text);
      if (!root.is_object()) throw std::runtime_error("the top level is not an object");
      for (const auto& [key, entry] : root.items()) {
        const std::string where = "key \"" + key + "\"";
        if (!entry.is_object() || entry.size() != 1) {
          throw std::runtime_error(where + " is not an object with one typed value");
        }
        auto typed = entry.begin();
        const std::string& type = typed.key();
        const json& v = typed.value();
        if (type == "int") {
          bool fits = (v.is_number_unsigned() && v.get<unsigned long long>() <= INT_MAX) ||
                      (v.is_number_integer() && !v.is_number_unsigned() && v.get<long long>() >= INT_MIN &&
                       v.get<long long>() <= INT_MAX);
          if (!fits) throw std::runtime_error(where + " field \"int\" is not a 32-bit integer");
          loaded[key] = v.get<int>();
        } else if (type == "float") {
          double d = v.is_number() ? v.get<double>() : NAN;
          if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
            throw std::runtime_error(where + " field \"float\" is not a finite float");
          }
          loaded[key] = static_cast<float>(d);
        } else if (type == "string") {
          if (!v.is_string()) throw std::runtime_error(where + " field \"string\" is not a string");
          loaded[key] = v.get<std::string>();
        } else {
          throw std::runtime_error(where + " has unknown type \"" + type + "\"");
        }
      }
    } catch (const std::exception& e) {
      problem = e.what();
    }
  }

  if (problem.empty()) {
    values_ = std::move(loaded);
    return;
  }

  // Keep the bad file for inspection and start from defaults; never overwrite an earlier copy.
  for (int n = 1; n < INT_MAX; ++n) {
    const fs::path aside = dir_ / (kCorruptPrefix + std::to_string(n));
    int err = RenameNoReplace(file, aside);
    if (err == EEXIST) continue;
    if (err == 0) {
      Log::Error("preferences: " + Quoted(file) + " is corrupt (" + problem + "); moved it to " +
                 Quoted(aside) + " and using defaults");
    } else {
      writable_ = false;
      Log::Error("preferences: " + Quoted(file) + " is corrupt (" + problem + ") and could not be moved to " +
                 Quoted(aside) + " (" + ErrnoText(err) + "); using defaults and leaving the file untouched");
    }
    return;
  }
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  }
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
  if (it != values_.end()) values_.erase(it);
  return Save();
}

bool PreferenceStore::SetValue(std::string_view key, Value value) {
  if (!IsValidUtf8(key)) {
    Log::Error("preferences: refused a key that is not UTF-8");
    return false;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  return Save();
}

bool PreferenceStore::Save() {
  const fs::path file = FilePath();
  const fs::path temp = dir_ / kTempName;
  auto fail = [&](const std::string& what) {
    Log::Error("preferences: could not save " + Quoted(file) + ": " + what +
               "; the change is kept in memory");
    return false;
  };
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

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot open " + Quoted(temp) + ": " + ErrnoText(errno));
  auto abandon = [&](const std::string& what) {
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(what);
  };
  auto stopped = [&](PrefsWriteStep step) {
    return fail(std::string("stopped after the ") + ToString(step));
  };

  if (!WriteAll(fd, text)) return abandon("writing " + Quoted(temp) + " failed: " + ErrnoText(errno));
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
