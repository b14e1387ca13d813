/*
 * Checks an address, then records it or hands it to SDL, depending on a process-wide switch. Open
 * runs IsOpenable before it looks at the switch, so a headless run refuses the same addresses as a
 * window run. Recorded addresses pile up until ClearRecorded.
 */
#include "engine/device/url.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::size_t kMaxLength = 2048;

bool& Launch() {
  static bool enabled = false;
  return enabled;
}

std::vector<std::string>& Record() {
  static std::vector<std::string> urls;
  return urls;
}

// The size test must come first, since std::equal reads prefix.size() characters of `text`. The
// casts are needed because std::tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Keeps refused text to one short log line: control characters become '?', and a 100-byte text is
// cut to its first 80 bytes plus "...".
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 80)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (text.size() > 80) out += "...";
  return out;
}

}  // namespace

bool Url::IsOpenable(std::string_view url) {
  if (url.empty() || url.size() > kMaxLength) return false;
  // The address goes to the system's opener: no whitespace or control characters that could split it.
  if (std::any_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
      }))
    return false;
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  // With no delimiter, find_first_of gives npos and the whole rest is the host. A rest of "/x"
  // leaves an empty host and ":80" one without a name; both are refused.
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  return !host.empty() && host.front() != ':' && host.front() != '@';
}

bool Url::Open(std::string_view url) {
  if (!IsOpenable(url)) {
    Log::Error("open URL refused: '" + Printable(url) + "' is not an http or https address");
    return false;
  }
  // A string_view need not end in a null character, which SDL_OpenURL's C string requires.
  const std::string text(url);
  if (!Launch()) {
    Record().push_back(text);
    Log::Info("open URL (recorded, headless): " + text);
    return true;
  }
  if (SDL_OpenURL(text.c_str()) != 0) {
    Log::Error("open URL failed: " + text + ": " + SDL_GetError());
    return false;
  }
  return true;
}

void Url::SetLaunchEnabled(bool enabled) { Launch() = enabled; }
bool Url::LaunchEnabled() { return Launch(); }
const std::vector<std::string>& Url::Recorded() { return Record(); }
void Url::ClearRecorded() { Record().clear(); }

}  // namespace engine
