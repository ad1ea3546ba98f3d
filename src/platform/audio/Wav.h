// WAV files: read (the briefing voices made at build time: 16-bit PCM, or
// 8-bit mu-law in the browser build, where the download is kept small) and
// written as 16-bit PCM (a mix rendered headless, for listening and checks).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

struct WavData {
  int sampleRate = 0;
  std::vector<float> samples;  // mono: several channels are averaged
};

// The whole file; nothing when it cannot be read or is neither 16-bit PCM
// nor 8-bit mu-law (`error` says why).
std::optional<WavData> readWav(const std::string& path, std::string* error = nullptr);
// Seconds of sound in the file from its header alone; nothing as above.
std::optional<double> wavSeconds(const std::string& path);
// Mono 16-bit at `sampleRate`, samples clamped to -1..1. False when the file
// cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

// Resampled to `rate` by linear interpolation (a copy when it matches).
std::vector<float> resampled(const std::vector<float>& samples, int from, int rate);

}  // namespace eng
