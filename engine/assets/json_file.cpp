#include "engine/assets/json_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace engine {

using nlohmann::json;

struct JsonFile::Impl {
  json root;
};

JsonFile::JsonFile() : impl_(std::make_unique<Impl>()) {}
JsonFile::~JsonFile() = default;

const void* JsonFile::root() const { return &impl_->root; }

std::unique_ptr<JsonFile> JsonFile::Read(const std::filesystem::path& file, const std::string& display,
                                         std::vector<std::string>& errors) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    errors.push_back(display + ": file not found");
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back(display + ": cannot be read");
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), display, errors);
}

std::unique_ptr<JsonFile> JsonFile::Parse(std::string_view text, const std::string& display,
                                          std::vector<std::string>& errors) {
  std::unique_ptr<JsonFile> doc(new JsonFile());
  doc->display_ = display;

  // nlohmann keeps the last of duplicated keys silently; track each open container to catch them.
  struct Frame {
    bool array = false;
    long index = 0;
    std::string key;
    std::set<std::string> keys;
  };
  std::vector<Frame> frames;
  auto here = [&frames](size_t depth) {
    std::vector<JsonStep> steps;
    for (size_t i = 0; i < depth; ++i) {
      if (frames[i].array) {
        steps.push_back({"", frames[i].index});
      } else {
        steps.push_back({frames[i].key, -1});
      }
    }
    return steps;
  };
  auto elementDone = [&frames] {
    if (!frames.empty() && frames.back().array) ++frames.back().index;
  };
  json::parser_callback_t callback = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start: frames.push_back(Frame{}); break;
      case json::parse_event_t::array_start: frames.push_back(Frame{true, 0, {}, {}}); break;
      case json::parse_event_t::key: {
        Frame& top = frames.back();
        top.key = parsed.get<std::string>();
        if (!top.keys.insert(top.key).second) doc->duplicates_.push_back({here(frames.size() - 1), top.key});
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        frames.pop_back();
        elementDone();
        break;
      case json::parse_event_t::value: elementDone(); break;
    }
    return true;
  };

  try {
    doc->impl_->root = json::parse(text.begin(), text.end(), callback, true, true);
  } catch (const json::exception& e) {
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] " prefix; keep its position and reason.
    if (size_t cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
    errors.push_back(display + ": not valid JSON: " + what);
    return nullptr;
  }
  return doc;
}

std::string FormatJsonLocation(const std::vector<JsonStep>& where) {
  std::string out;
  for (const JsonStep& step : where) {
    if (step.index >= 0) {
      out += "[" + std::to_string(step.index) + "]";
    } else {
      if (!out.empty()) out += ".";
      out += step.key;
    }
  }
  return out.empty() ? "top level" : out;
}

}  // namespace engine
