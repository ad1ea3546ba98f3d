// The sounds and the music of the content: the score's notation read into
// notes at the right pitches and times, the shipped files, and faults named
// with their path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/GameContent.h"
#include "content/Reader.h"
#include "content/Sounds.h"

namespace content {
namespace {

constexpr const char* kInstruments = R"("instruments": {
  "keys": {"layers": [{"wave": "sine", "frequency": 1, "sustain": 1}]},
  "drum": {"pitched": false, "layers": [{"wave": "noise", "decay": 0.1}]}})";

Music music(const std::string& songs) {
  Document d = Document::parse("music.json", std::string("{") + kInstruments + ", \"songs\": {" + songs + "}}");
  return readMusic(d.root());
}

std::string musicError(const std::string& songs) {
  try {
    music(songs);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

double midi(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

TEST(Music, StepsBecomeNotesOfTheChordOrTheScaleAtTheirTimes) {
  // A minor at 120 bpm: a step is an eighth of a second, a bar two seconds.
  const Music m = music(R"("S": {"bpm": 120, "key": "A", "scale": "minor", "bars": 2, "chords": ["i", "V7"],
    "parts": [
      {"instrument": "keys", "octave": 4, "gate": 1, "steps": "1 3 5 7 C - . . | . . . . . . . .  "},
      {"instrument": "keys", "octave": 4, "follow": "scale", "gate": 1, "bars": [2, 2], "steps": "#7 b3, 8' . . . . . . . . . . . . ."},
      {"instrument": "drum", "steps": "X . o ."}]})");
  ASSERT_EQ(m.songs.size(), 1u);
  const content::synth::Song& s = m.songs[0];
  EXPECT_DOUBLE_EQ(s.seconds, 4.0);
  ASSERT_EQ(s.parts.size(), 3u);
  // Bar 1 over A minor: A4 C5 E5, the seventh (G5), then the chord held two steps.
  const auto& chord = s.parts[0].notes;
  const double expected[] = {midi(69), midi(72), midi(76), midi(79), midi(69), midi(72), midi(76)};
  ASSERT_EQ(chord.size(), 7u + 8u);  // bar 2 repeats the steps over E7
  for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(chord[i].frequency, expected[i], 1e-6) << i;
  EXPECT_DOUBLE_EQ(chord[3].start, 3 * 0.125);
  EXPECT_DOUBLE_EQ(chord[4].length, 2 * 0.125);  // "-" holds it
  // Chords climb from the tonic: V7 is E5 with G#5, B5 and D6.
  EXPECT_NEAR(chord[8].frequency, midi(80), 1e-6);
  EXPECT_NEAR(chord[10].frequency, midi(86), 1e-6);
  // The scale part in bar 2: the raised seventh G#5, the lowered third an
  // octave down (B3), the octave an octave up (A6).
  const auto& tune = s.parts[1].notes;
  ASSERT_EQ(tune.size(), 3u);
  EXPECT_DOUBLE_EQ(tune[0].start, 2.0);
  EXPECT_NEAR(tune[0].frequency, midi(80), 1e-6);
  EXPECT_NEAR(tune[1].frequency, midi(59), 1e-6);
  EXPECT_NEAR(tune[2].frequency, midi(93), 1e-6);
  // Drums: accents and ghosts, every half second.
  const auto& hits = s.parts[2].notes;
  ASSERT_EQ(hits.size(), 16u);
  EXPECT_FLOAT_EQ(hits[0].velocity, 1.0f);
  EXPECT_FLOAT_EQ(hits[1].velocity, 0.4f);
  EXPECT_DOUBLE_EQ(hits[2].start, 0.5);
}

TEST(Music, FaultsAreNamedWithTheirPath) {
  const std::string head = R"("S": {"bpm": 100, "key": "D", "scale": "minor", "bars": 1, )";
  const struct {
    std::string song;
    const char* message;
  } cases[] = {
      {head + R"("chords": ["x"], "parts": [{"instrument": "keys", "steps": "1"}]})",
       "music.json: songs.S.chords[0]: expected a chord"},
      {head + R"("chords": ["i"], "parts": [{"instrument": "flute", "steps": "1"}]})",
       "music.json: songs.S.parts[0].instrument: no instrument \"flute\""},
      {head + R"("chords": ["i"], "parts": [{"instrument": "keys", "steps": "2"}]})",
       "music.json: songs.S.parts[0].steps: a chord step is"},
      {head + R"("chords": ["i"], "parts": [{"instrument": "drum", "steps": "1"}]})",
       "music.json: songs.S.parts[0].steps: a drum step is"},
      {head + R"("chords": ["i"], "parts": [{"instrument": "drum", "follow": "scale", "steps": "x"}]})",
       "music.json: songs.S.parts[0].follow: an unpitched instrument follows nothing"},
      {R"("S": {"bpm": 100, "key": "H", "scale": "minor", "bars": 1, "chords": ["i"], "parts": []})",
       "music.json: songs.S.key: expected a key"},
  };
  for (const auto& c : cases) {
    const std::string error = musicError(c.song);
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.song << "\n  gave: " << error;
  }
}

TEST(Sounds, TheShippedSoundsAndSongsAreAllThereAndEveryNameTheGameUsesExists) {
  const GameContent c = load(COMMANDO_CONTENT_DIR);
  for (const char* kind : {"Pistol", "Rifle", "Smg", "Shotgun", "MachineGun", "Sniper"})
    EXPECT_TRUE(c.sounds.has(std::string("Shot.") + kind)) << kind;
  for (const char* terrain : {"snow", "grass", "mud", "gravel", "concrete"})
    EXPECT_TRUE(c.sounds.has(footstepSound(terrain))) << terrain;
  for (const char* song : {"MenuMusic", "Sting.Victory", "Sting.Defeat"}) EXPECT_TRUE(c.music.has(song)) << song;
  // A song that loops is exactly its bars long; the stings keep their tail.
  for (const content::synth::Song& s : c.music.songs) {
    EXPECT_GT(s.seconds, 1.0) << s.name;
    EXPECT_EQ(s.loops, s.name.rfind("Sting.", 0) != 0) << s.name;
  }
}

}  // namespace
}  // namespace content
