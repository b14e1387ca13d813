/*
 * Reads a scripted pointer from JSON and plays it back into Input. Load reads the file and hands
 * its text to Parse, which checks every event in order and gives up at the first mistake, so a
 * returned script follows the down, move, up sequence. Apply is then called per frame and looks up
 * the events by binary search; it keeps no playback position, so the result depends on the frame
 * number and on what Input currently holds.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/json_file.h"
#include "engine/core/read_file.h"
#include "engine/input/input.h"

namespace engine {
namespace {

using nlohmann::json;

struct ScriptError {
  std::string text;
};

// Comments allowed; a key given twice is refused rather than letting the later one win.
std::unique_ptr<JsonFile> ParseStrict(std::string_view text, const std::string& source) {
  std::vector<std::string> errors;
  std::unique_ptr<JsonFile> doc = JsonFile::Parse(text, source, errors);
  if (!doc) {
    // The reader's message starts with the source, which the caller adds again.
    std::string what = errors.empty() ? "not valid JSON" : errors.front();
    // With source "a.json" the prefix "a.json: " is 8 characters, and substr(6 + 2) leaves the
    // bare message.
    if (what.rfind(source + ": ", 0) == 0) what = what.substr(source.size() + 2);
    throw ScriptError{what};
  }
  if (!doc->duplicates().empty())
    throw ScriptError{"duplicate key \"" + doc->duplicates().front().key + "\""};
  return doc;
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string* error) {
  std::string reason;
  std::optional<std::string> text = ReadRegularFile(file, kInputScriptLimit, reason);
  if (!text) {
    if (error) *error = "input script " + file.string() + ": " + reason;
    return std::nullopt;
  }
  return Parse(*text, file.string(), error);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& source,
                                              std::string* error) {
  InputScript script;
  try {
    // The document is held for the whole block because root, events and e below are references
    // into it.
    const std::unique_ptr<JsonFile> doc = ParseStrict(text, source);
    const json& root = *static_cast<const json*>(doc->root());
    if (!root.is_object()) throw ScriptError{"expected an object with \"events\""};
    for (const auto& [key, value] : root.items())
      if (key != "events") throw ScriptError{"unknown field \"" + key + "\""};
    // The presence test comes first because operator[] on a const json object must not be given a
    // missing key.
    if (!root.contains("events") || !root["events"].is_array())
      throw ScriptError{"\"events\" must be an array"};

    bool held = false;
    std::int64_t last_frame = 0;
    const json& events = root["events"];
    for (size_t i = 0; i < events.size(); ++i) {
      const std::string where = "events[" + std::to_string(i) + "]";
      const json& e = events[i];
      if (!e.is_object()) throw ScriptError{where + ": expected an object"};
      for (const auto& [key, value] : e.items())
        if (key != "frame" && key != "type" && key != "x" && key != "y")
          throw ScriptError{where + ": unknown field \"" + key + "\""};
      Event event;
      const json* frame = e.contains("frame") ? &e["frame"] : nullptr;
      // A value written as 3.0 is a floating-point number and is refused. An unsigned value too
      // large for int64 turns negative in the conversion, so the test below zero refuses it too.
      if (frame == nullptr || !(frame->is_number_unsigned() || frame->is_number_integer()) ||
          frame->get<std::int64_t>() < 0)
        throw ScriptError{where + ": \"frame\" must be a whole number from 0"};
      event.frame = frame->get<std::int64_t>();
      // Equal frames pass, so one frame can hold several events, for instance a down and an up.
      if (event.frame < last_frame)
        throw ScriptError{where + ": frame " + std::to_string(event.frame) + " comes before frame " +
                          std::to_string(last_frame) + " of the event above"};
      last_frame = event.frame;
      const std::string type =
          e.contains("type") && e["type"].is_string() ? e["type"].get<std::string>() : "";
      if (type == "down") {
        event.type = Type::Down;
      } else if (type == "move") {
        event.type = Type::Move;
      } else if (type == "up") {
        event.type = Type::Up;
      } else {
        throw ScriptError{where + ": \"type\" must be \"down\", \"move\" or \"up\""};
      }
      for (const char* axis : {"x", "y"}) {
        if (!e.contains(axis) || !e[axis].is_number() || !std::isfinite(e[axis].get<double>()))
          throw ScriptError{where + ": \"" + axis + "\" must be a finite number"};
      }
      event.position = {e["x"].get<float>(), e["y"].get<float>()};
      // A double such as 1e300 is finite but overflows a float, so the converted position is
      // tested again.
      if (!IsFinite(event.position)) throw ScriptError{where + ": position is out of range"};
      // These two tests keep the sequence legal: a down needs a free pointer, a move or an up
      // needs a held one. A script may still end while the pointer is held.
      if (event.type == Type::Down && held)
        throw ScriptError{where + ": \"down\" while the pointer is already down"};
      if (event.type != Type::Down && !held)
        throw ScriptError{where + ": \"" + type + "\" while the pointer is up"};
      held = event.type != Type::Up;
      script.events_.push_back(event);
    }
  } catch (const ScriptError& e) {
    if (error) *error = "input script " + source + ": " + e.text;
    return std::nullopt;
  }
  return script;
}

// Nothing is checked or sorted here; events out of frame order would break the binary search in
// Apply.
InputScript InputScript::FromEvents(std::vector<Event> events) {
  InputScript script;
  script.events_ = std::move(events);
  return script;
}

void InputScript::Apply(std::int64_t frame) const {
  // Finds the first event at or after the frame. With events at 10, 10 and 20, frame 10 finds the
  // first of the pair and the loop applies both, while frame 15 finds the event at 20.
  auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                [](const Event& e, std::int64_t f) { return e.frame < f; });
  if (first != events_.end() && first->frame == frame) {
    for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
      switch (it->type) {
        case Type::Down: Input::Press(it->position); break;
        case Type::Move: Input::Move(it->position); break;
        case Type::Up: Input::Release(it->position); break;
      }
    }
    return;
  }
  // Between events: glide from the last one towards the next while held.
  if (first == events_.begin()) return;
  const Event& previous = *std::prev(first);
  if (previous.type == Type::Up) return;
  // Past the last event a pointer still held simply stays at its last position.
  if (first == events_.end()) {
    Input::Move(previous.position);
    return;
  }
  // The frame lies strictly between the two events, so the divisor is at least 2. From x 100 at
  // frame 10 to x 200 at frame 20, frame 15 gives t = 5 / 10 = 0.5 and x = 150.
  const float t =
      static_cast<float>(frame - previous.frame) / static_cast<float>(first->frame - previous.frame);
  Input::Move(Vec2::Lerp(previous.position, first->position, t));
}

}  // namespace engine
