#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Upper bounds by kind of file: far above anything the game ships or a test writes, low enough
// that a file that never ends (a FIFO, /dev/zero, a runaway script) is refused before it is read.
inline constexpr std::uintmax_t kMiB = 1024 * 1024;
// Templates, levels, the level list, the catalogue, materials, clips, settings.
inline constexpr std::uintmax_t kContentFileLimit = 16 * kMiB;
inline constexpr std::uintmax_t kSdkConfigLimit = 1 * kMiB;
// A recorded input script of a long run: about 60 bytes an event.
inline constexpr std::uintmax_t kInputScriptLimit = 128 * kMiB;
// Pictures and sounds.
inline constexpr std::uintmax_t kMediaFileLimit = 256 * kMiB;

// The whole of `file`, which must be a regular file of at most `limit` bytes. Opening never waits
// (a FIFO with no writer is refused at once, not blocked on). Otherwise null, with `reason` saying
// why ("file not found", "is a directory", "is a FIFO, not a regular file", "is larger than ...");
// callers put the file's name in front.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::uintmax_t limit,
                                           std::string& reason);

// "16 MiB", for messages.
std::string DescribeSize(std::uintmax_t bytes);

}  // namespace engine
