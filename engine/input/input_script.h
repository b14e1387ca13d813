#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A scripted pointer for tests and replays:
//   {"events":[{"frame":N,"type":"down"|"move"|"up","x":X,"y":Y}, ...]}
// in logical pixels, frames non-decreasing. While the pointer is held, its position moves
// linearly, frame by frame, from one event to the next.
class InputScript {
 public:
  enum class Type { Down, Move, Up };
  struct Event {
    std::int64_t frame = 0;
    Type type = Type::Move;
    Vec2 position;
  };

  // Null with `error` naming the file and the event (events[i]) when the script is malformed.
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string* error);
  static std::optional<InputScript> Parse(std::string_view text, const std::string& source,
                                          std::string* error);

  // A script from events already in frame order.
  static InputScript FromEvents(std::vector<Event> events);

  // Feeds the pointer for `frame` into Input (after Input::BeginFrame).
  void Apply(std::int64_t frame) const;

  const std::vector<Event>& events() const { return events_; }

 private:
  std::vector<Event> events_;
};

}  // namespace engine
