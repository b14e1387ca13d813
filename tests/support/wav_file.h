#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace rubout_test {

// Writes a 16-bit PCM WAV holding `frames` frames of a quiet 440 Hz tone, so audio tests need no
// sound tools at run time.
inline void WriteToneWav(const std::filesystem::path& path, uint32_t frames, uint32_t rate = 22050,
                         uint16_t channels = 1) {
  std::string out;
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(static_cast<uint16_t>(v & 0xFFFF));
    u16(static_cast<uint16_t>(v >> 16));
  };
  const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
  const uint32_t dataBytes = frames * blockAlign;
  out += "RIFF";
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(channels);
  u32(rate);
  u32(rate * blockAlign);
  u16(blockAlign);
  u16(16);
  out += "data";
  u32(dataBytes);
  for (uint32_t f = 0; f < frames; ++f) {
    auto sample = static_cast<int16_t>(3000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * f / rate));
    for (uint16_t c = 0; c < channels; ++c) u16(static_cast<uint16_t>(sample));
  }
  std::ofstream(path, std::ios::binary) << out;
}

}  // namespace rubout_test
