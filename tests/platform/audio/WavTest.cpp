// Reading and writing WAV files: 16-bit PCM both ways, 8-bit mu-law read (the
// browser build's spoken briefings), anything else refused with a reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Wav.h"

namespace {

// Checks writeWav, readWav and wavSeconds on real files in a temporary directory, made anew for a
// test and removed with everything in it afterwards. PCM goes out through the writer and back
// through the reader. The mu-law and refused files are put together byte by byte by file(), which
// sets the header fields freely. Samples and length are read from the same path, so the two
// readers have to agree.
class Wav : public ::testing::Test {
 protected:
  Wav() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wav-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a buffer of its own that
    // may be changed.
    dir_ = mkdtemp(pattern.data());
  }
  ~Wav() override { std::filesystem::remove_all(dir_); }

  // A mono file of `format` (1 PCM, 7 mu-law) with `bits` a sample and the given data bytes.
  std::string file(std::uint16_t format, std::uint16_t bits, int rate, const std::vector<std::uint8_t>& data) {
    // The counter gives every call a new name, so files made in a loop don't overwrite one
    // another.
    const std::string path = (dir_ / ("f" + std::to_string(count_++) + ".wav")).string();
    std::vector<std::uint8_t> b;
    // WAV numbers are stored low byte first: 11025 is 0x2B11 and goes out as 11 2B 00 00.
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
      b.push_back(static_cast<std::uint8_t>(v));
      b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, so five data bytes give 41.
    u32(36 + static_cast<std::uint32_t>(data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * bits / 8));
    u16(static_cast<std::uint16_t>(bits / 8));
    u16(bits);
    tag("data");
    u32(static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
  }

  std::filesystem::path dir_;
  int count_ = 0;
};

TEST_F(Wav, SixteenBitPcmComesBackAsWritten) {
  const std::string path = (dir_ / "mix.wav").string();
  const std::vector<float> samples{0.0f, 0.5f, -0.5f, 1.0f, -1.0f};
  ASSERT_TRUE(eng::writeWav(path, samples, 48000));
  const auto wav = eng::readWav(path);
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(wav->sampleRate, 48000);
  ASSERT_EQ(wav->samples.size(), samples.size());
  // Rounding to 16 bits can move a sample slightly, so one step of difference is allowed.
  for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(wav->samples[i], samples[i], 1.0 / 32767);
  EXPECT_DOUBLE_EQ(*eng::wavSeconds(path), 5.0 / 48000);
}

TEST_F(Wav, MuLawBytesAreTheirStandardSamples) {
  // G.711: 0xFF and 0x7F are silence, 0x80 the loudest positive sample, 0x00 the loudest negative.
  const std::string path = file(7, 8, 11025, {0xFF, 0x80, 0x00, 0x7F, 0xEF});
  const auto wav = eng::readWav(path);
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(wav->sampleRate, 11025);
  ASSERT_EQ(wav->samples.size(), 5u);
  EXPECT_EQ(wav->samples[0], 0.0f);
  EXPECT_FLOAT_EQ(wav->samples[1], 32124.0f / 32768.0f);
  EXPECT_FLOAT_EQ(wav->samples[2], -32124.0f / 32768.0f);
  EXPECT_EQ(wav->samples[3], 0.0f);
  // 0xEF inverted is 0x10: segment 1, step 0, so (132 << 1) - 132 = 132.
  EXPECT_FLOAT_EQ(wav->samples[4], 132.0f / 32768.0f);
  EXPECT_DOUBLE_EQ(*eng::wavSeconds(path), 5.0 / 11025);
}

TEST_F(Wav, OtherSampleFormatsAreRefusedWithAReason) {
  // A known format code with the wrong width must be refused too: 1 passes only with 16 bits and 7
  // only with 8.
  for (const auto& [format, bits] : {std::pair<int, int>{1, 8}, {1, 24}, {3, 32}, {7, 16}}) {
    const std::string path = file(static_cast<std::uint16_t>(format), static_cast<std::uint16_t>(bits), 22050,
                                  std::vector<std::uint8_t>(8, 0));
    std::string error;
    EXPECT_FALSE(eng::readWav(path, &error).has_value()) << format << "/" << bits;
    EXPECT_EQ(error, "not 16-bit PCM or 8-bit mu-law");
    EXPECT_FALSE(eng::wavSeconds(path).has_value());
  }
}

}  // namespace
