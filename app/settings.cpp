/*
 * Reads the settings file into a Settings value, checking type and range field by field. The small
 * readers leave a default alone when its key is absent and throw a FieldError when the value is
 * wrong; LoadSettings catches it and turns it into one message with path and field. The outcome is
 * all or nothing: values collect in a separate object that is copied to the result only after
 * every check has passed, so a caller that sees an error still holds usable defaults.
 */
#include "app/settings.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/json_file.h"
#include "engine/core/read_file.h"

namespace app {
namespace {

using nlohmann::json;

// Thrown by the readers and caught inside LoadSettings, so it does not reach callers.
struct FieldError {
  std::string field;
  std::string what;
};

// The type check comes before the conversion, so a mismatch is reported with the field's name and
// not as an exception of the JSON library.
template <class T>
void Read(const json& j, const char* key, T& out, bool (*valid)(const json&), const char* expected) {
  if (!j.contains(key)) return;
  const json& v = j.at(key);
  if (!valid(v)) throw FieldError{key, std::string("expected ") + expected};
  out = v.get<T>();
}

bool IsString(const json& v) { return v.is_string(); }

// Shortens a range limit for messages: 0.001 becomes "0.001000" and then "0.001". A whole number
// such as 10 goes from "10.000000" to "10." to "10"; the point stops the trimming before it
// reaches the zeros of the whole part.
std::string Format(double v) {
  std::string text = std::to_string(v);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// A whole number in [min, max]; out-of-range values would make the game play wrong, not fail.
template <class T>
void ReadInt(const json& j, const char* key, T& out, std::int64_t min, std::int64_t max,
             const std::string& field) {
  if (!j.contains(key)) return;
  const json& v = j.at(key);
  const std::string expected =
      "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  if (!v.is_number_integer()) throw FieldError{field, expected};
  // Checked as unsigned first: a value above the signed 64-bit range would turn negative in the
  // conversion below and be compared wrongly. The cast of `max` relies on it not being negative.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
    throw FieldError{field, expected};
  if (v.get<std::int64_t>() < min || v.get<std::int64_t>() > max) throw FieldError{field, expected};
  out = static_cast<T>(v.get<std::int64_t>());
}

void ReadNumber(const json& j, const char* key, double& out, double min, double max) {
  if (!j.contains(key)) return;
  const json& v = j.at(key);
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max)
    throw FieldError{key, "expected a number from " + Format(min) + " to " + Format(max)};
  out = v.get<double>();
}

}  // namespace

SettingsResult LoadSettings(const std::string& path) {
  SettingsResult result;
  Settings& s = result.settings;
  std::vector<std::string> errors;
  std::unique_ptr<engine::JsonFile> doc = engine::JsonFile::Read(path, path, errors);
  if (!doc) {
    result.error = errors.empty() ? path + ": cannot be read" : errors.front();
    return result;
  }
  // The later of two equal keys would win unseen.
  if (!doc->duplicates().empty()) {
    // Only the first duplicate is reported, with its enclosing location in front when it is
    // nested.
    const engine::JsonDuplicate& d = doc->duplicates().front();
    std::string field = d.where.empty() ? d.key : engine::FormatJsonLocation(d.where) + "." + d.key;
    result.error = path + ": field '" + field + "': duplicate key";
    return result;
  }
  const json& j = *static_cast<const json*>(doc->root());
  if (!j.is_object()) {
    result.error = path + ": expected a JSON object";
    return result;
  }
  // One bad field discards the whole file: a valid headlessFrames followed by a targetFrameRate of
  // 5000 leaves both at their defaults.
  Settings parsed;
  try {
    // A day of frames at 60 per second.
    ReadInt(j, "headlessFrames", parsed.headlessFrames, 0, 60LL * 60 * 60 * 24, "headlessFrames");
    // Null counts as absent. Application then seeds from the clock, unless the command line gives
    // a seed.
    if (j.contains("seed") && !j.at("seed").is_null()) {
      // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.5 both fail
      // here.
      if (!j.at("seed").is_number_unsigned())
        throw FieldError{"seed", "expected null or a whole number >= 0"};
      parsed.seed = j.at("seed").get<std::uint64_t>();
    }
    Read(j, "sdkConfig", parsed.sdkConfig, IsString, "a string");
    Read(j, "dataDir", parsed.dataDir, IsString, "a string");
    // 0 leaves a window run unpaced.
    ReadInt(j, "targetFrameRate", parsed.targetFrameRate, 0, 1000, "targetFrameRate");
    // Physics steps from 1/1000 s to 1/10 s: outside that the world tunnels or stalls.
    ReadNumber(j, "fixedDeltaTime", parsed.fixedDeltaTime, 0.001, 0.1);
    Read(j, "pingAddress", parsed.pingAddress, IsString, "a string");
    Read(j, "anchorAddress", parsed.anchorAddress, IsString, "a string");
    Read(j, "storeHost", parsed.storeHost, IsString, "a string");
    if (j.contains("window")) {
      const json& w = j.at("window");
      if (!w.is_object()) throw FieldError{"window", "expected an object"};
      ReadInt(w, "width", parsed.windowWidth, 1, 16384, "window.width");
      ReadInt(w, "height", parsed.windowHeight, 1, 16384, "window.height");
      Read(w, "title", parsed.windowTitle, IsString, "a string");
    }
    if (j.contains("layers")) {
      const json& l = j.at("layers");
      if (!l.is_object()) throw FieldError{"layers", "expected an object of name to layer number"};
      // A given object replaces the default names and is not merged with them, so an empty one
      // leaves no names at all.
      parsed.layers.clear();
      for (auto& [name, v] : l.items()) {
        if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > 31)
          throw FieldError{"layers." + name, "expected a layer number from 1 to 31"};
        parsed.layers[name] = v.get<int>();
      }
    }
  } catch (const FieldError& e) {
    result.error = path + ": field '" + e.field + "': " + e.what;
    return result;
  }
  s = parsed;
  return result;
}

}  // namespace app
