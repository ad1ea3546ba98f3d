/*
 * Reads WAV files into mono float samples, writes such samples as 16-bit PCM, and changes sample
 * rates. readWav() and wavSeconds() share readHeader(), which walks the chunks, checks the format
 * and stops at the first byte of sound; the first then decodes the data, while the second only
 * divides its size by the bytes per second. Numbers are put together and taken apart low byte
 * first, so the result does not depend on the machine's byte order. The format chunk has to come
 * before the data, as only it tells the size of a sample.
 */
#include "platform/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace eng {

namespace {

// Each byte goes through uint8_t because char may be signed, and a byte of 0x80 or more would then
// spread its sign over the higher bits.
std::uint32_t le32(const char* p) {
  return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
         std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}
std::uint16_t le16(const char* p) { return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8); }

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kMuLaw = 7;

struct Header {
  int channels = 0;
  int rate = 0;
  int sampleBytes = 2;  // 2 for 16-bit PCM, 1 for 8-bit mu-law
  std::uint32_t dataBytes = 0;
};

// One G.711 mu-law byte as a 16-bit sample.
int fromMuLaw(std::uint8_t code) {
  // Mu-law bytes are stored inverted. Byte 0x00 becomes 0xff: the magnitude is (120 + 132) << 7 =
  // 32256 and the sign bit is set, giving 132 - 32256 = -32124.
  code = static_cast<std::uint8_t>(~code);
  const int magnitude = (((code & 0x0f) << 3) + 0x84) << ((code >> 4) & 0x07);
  return (code & 0x80) ? 0x84 - magnitude : magnitude - 0x84;
}

// Reads the chunks up to the data, leaving the stream at its first sample.
std::optional<Header> readHeader(std::ifstream& in, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Header> {
    if (error) *error = why;
    return std::nullopt;
  };
  char riff[12];
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return fail("not a RIFF WAVE file");
  Header h;
  bool format = false;
  char chunk[8];
  while (in.read(chunk, 8)) {
    std::uint32_t size = le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      char fmt[16];
      if (size < 16 || !in.read(fmt, 16)) return fail("short format chunk");
      const std::uint16_t kind = le16(fmt);
      const std::uint16_t bits = le16(fmt + 14);
      if (kind == kPcm && bits == 16) {
        h.sampleBytes = 2;
      } else if (kind == kMuLaw && bits == 8) {
        h.sampleBytes = 1;
      } else {
        return fail("not 16-bit PCM or 8-bit mu-law");
      }
      h.channels = le16(fmt + 2);
      h.rate = static_cast<int>(le32(fmt + 4));
      // A rate too large for int has turned negative by now and is refused here too.
      if (h.channels < 1 || h.rate < 1000) return fail("bad channel count or rate");
      format = true;
      // Skips what a longer format chunk has beyond the 16 bytes read, and the pad byte after an
      // odd size; an 18 byte chunk leaves 2 to skip.
      in.seekg(size - 16 + (size & 1u), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!format) return fail("data before format");
      // A stream written to a pipe leaves the size unset; the rest of the file is the data.
      if (size == 0 || size == 0xffffffffu) {
        const auto here = in.tellg();
        in.seekg(0, std::ios::end);
        size = static_cast<std::uint32_t>(in.tellg() - here);
        in.seekg(here);
      }
      h.dataBytes = size;
      return h;
    } else {
      in.seekg(size + (size & 1u), std::ios::cur);
    }
  }
  return fail("no data chunk");
}

void put32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  out.write(b, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {char(v), char(v >> 8)};
  out.write(b, 2);
}

}  // namespace

std::optional<WavData> readWav(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open";
    return std::nullopt;
  }
  const std::optional<Header> h = readHeader(in, error);
  if (!h) return std::nullopt;
  std::vector<char> bytes(h->dataBytes);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Keeps only what was really read, so a file cut short gives fewer samples instead of trailing
  // zeros.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  WavData wav;
  wav.sampleRate = h->rate;
  const auto sampleBytes = static_cast<std::size_t>(h->sampleBytes);
  const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(h->channels);
  const std::size_t frames = bytes.size() / frameBytes;
  wav.samples.resize(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    int sum = 0;
    for (int c = 0; c < h->channels; ++c) {
      const char* at = bytes.data() + f * frameBytes + sampleBytes * static_cast<std::size_t>(c);
      sum += sampleBytes == 2 ? static_cast<std::int16_t>(le16(at)) : fromMuLaw(static_cast<std::uint8_t>(*at));
    }
    // Dividing by the channel count makes the average: stereo values 16384 and 0 give 16384 /
    // 65536 = 0.25.
    wav.samples[f] = static_cast<float>(sum) / (32768.0f * static_cast<float>(h->channels));
  }
  return wav;
}

std::optional<double> wavSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::optional<Header> h = readHeader(in, nullptr);
  if (!h) return std::nullopt;
  return static_cast<double>(h->dataBytes) / (static_cast<double>(h->sampleBytes) * h->channels * h->rate);
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36.
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, static_cast<std::uint32_t>(sampleRate));
  put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  // Scaled by 32767, since 1.0 times 32768 would not fit a signed 16-bit sample.
  for (float s : samples) put16(out, static_cast<std::uint16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
  return static_cast<bool>(out);
}

std::vector<float> resampled(const std::vector<float>& samples, int from, int rate) {
  if (from == rate || samples.empty()) return samples;
  const double step = static_cast<double>(from) / rate;
  const auto n = static_cast<std::size_t>(static_cast<double>(samples.size()) / step);
  std::vector<float> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) * step;
    const auto a = static_cast<std::size_t>(x);
    // The last sample has no right neighbour and is blended with itself: 2 samples brought from
    // 11025 to 22050 give 4, and the fourth, at 1.5, is samples[1].
    const std::size_t b = std::min(a + 1, samples.size() - 1);
    const float f = static_cast<float>(x - static_cast<double>(a));
    out[i] = samples[a] * (1.0f - f) + samples[b] * f;
  }
  return out;
}

}  // namespace eng
