#include "app/settings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace app {
namespace {

using nlohmann::json;

struct FieldError {
  std::string field;
  std::string what;
};

template <class T>
void Read(const json& j, const char* key, T& out, bool (*valid)(const json&), const char* expected) {
  if (!j.contains(key)) return;
  const json& v = j.at(key);
  if (!valid(v)) throw FieldError{key, std::string("expected ") + expected};
  out = v.get<T>();
}

bool IsInt(const json& v) { return v.is_number_integer(); }
bool IsNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }
bool IsString(const json& v) { return v.is_string(); }

}  // namespace

SettingsResult LoadSettings(const std::string& path) {
  SettingsResult result;
  Settings& s = result.settings;
  std::ifstream in(path);
  if (!in) {
    result.error = path + ": cannot be read";
    return result;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  json j;
  try {
    j = json::parse(buffer.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    result.error = path + ": " + e.what();
    return result;
  }
  if (!j.is_object()) {
    result.error = path + ": expected a JSON object";
    return result;
  }
  Settings parsed;
  try {
    Read(j, "headlessFrames", parsed.headlessFrames, IsInt, "a whole number");
    if (j.contains("seed") && !j.at("seed").is_null()) {
      if (!j.at("seed").is_number_unsigned()) throw FieldError{"seed", "expected null or a whole number >= 0"};
      parsed.seed = j.at("seed").get<std::uint64_t>();
    }
    Read(j, "sdkConfig", parsed.sdkConfig, IsString, "a string");
    Read(j, "dataDir", parsed.dataDir, IsString, "a string");
    Read(j, "targetFrameRate", parsed.targetFrameRate, IsInt, "a whole number");
    Read(j, "fixedDeltaTime", parsed.fixedDeltaTime, IsNumber, "a finite number");
    if (!(parsed.fixedDeltaTime > 0)) throw FieldError{"fixedDeltaTime", "expected a number above 0"};
    Read(j, "pingAddress", parsed.pingAddress, IsString, "a string");
    Read(j, "anchorAddress", parsed.anchorAddress, IsString, "a string");
    Read(j, "storeHost", parsed.storeHost, IsString, "a string");
    if (j.contains("window")) {
      const json& w = j.at("window");
      if (!w.is_object()) throw FieldError{"window", "expected an object"};
      Read(w, "width", parsed.windowWidth, IsInt, "a whole number");
      Read(w, "height", parsed.windowHeight, IsInt, "a whole number");
      Read(w, "title", parsed.windowTitle, IsString, "a string");
    }
    if (j.contains("layers")) {
      const json& l = j.at("layers");
      if (!l.is_object()) throw FieldError{"layers", "expected an object of name to layer number"};
      parsed.layers.clear();
      for (auto& [name, v] : l.items()) {
        if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 31)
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
