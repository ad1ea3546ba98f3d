/*
 * Turns parsed JSON into sound designs and songs. Effects and instruments share one reader for the
 * fields of a design, while a song is worked out from its score: tempo, key, scale and chords come
 * first, because each step token is resolved against the chord sounding at that step. Music reads
 * its instruments before its songs, since parts refer to them by name. The notes that come out
 * hold only seconds, hertz and velocity, so playback needs none of the score's notation. Faults
 * are thrown as errors at the value that caused them.
 */
#include "content/Sounds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

#include "content/Reader.h"

namespace content {

namespace {

using content::synth::Filter;
using content::synth::Glide;
using content::synth::Wave;

constexpr FloatRange kHz{0.0, 20000.0};
constexpr FloatRange kSeconds{0.0, 30.0};

float num(Fields& f, std::string_view key, FloatRange range, float otherwise) {
  return static_cast<float>(f.optionalNumber(key, range).value_or(otherwise));
}

// An absent key gives nullopt, which lets the caller keep the layer's own default through
// value_or.
std::optional<Glide> glide(Fields& f, std::string_view key, FloatRange range) {
  std::optional<Value> v = f.optional(key);
  if (!v) return std::nullopt;
  Glide g;
  // A plain number holds still; [from, to, seconds] glides.
  try {
    const float value = static_cast<float>(v->asNumber(range));
    g.from = g.to = value;
    return g;
  } catch (const Error&) {
  }
  // Exactly three items, read by position. Both ends obey the caller's range, while the time has
  // its own limit: [200, 800, 0.5] goes from 200 to 800 with seconds at 0.5.
  const std::vector<Value> items = v->asArray({3, 3});
  g.from = static_cast<float>(items[0].asNumber(range));
  g.to = static_cast<float>(items[1].asNumber(range));
  g.seconds = static_cast<float>(items[2].asNumber(kSeconds));
  return g;
}

// Matches the word exactly, case included. `known` gathers the names passed over, so when the loop
// ends without a match it holds the full table for the message. Value::fail never returns, which
// is why no return follows it.
template <class Enum, std::size_t N>
Enum choose(const Value& v, const std::array<std::pair<const char*, Enum>, N>& names) {
  const std::string text = v.asString();
  std::string known;
  for (const auto& [name, value] : names) {
    if (text == name) return value;
    known += std::string(known.empty() ? "" : ", ") + "\"" + name + "\"";
  }
  v.fail("expected one of " + known + ", found " + inQuotes(text));
}

// Most fields pass the layer's current member as the fallback, so a key left out keeps the default
// set in Layer. Only "wave" and its word are compulsory.
content::synth::Layer readLayer(const Value& v) {
  return v.asObject([](Fields& f) {
    content::synth::Layer l;
    static constexpr std::array<std::pair<const char*, Wave>, 6> kWaves{
        {{"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw},
         {"noise", Wave::Noise}, {"crackle", Wave::Crackle}}};
    static constexpr std::array<std::pair<const char*, Filter>, 3> kFilters{
        {{"lowpass", Filter::LowPass}, {"highpass", Filter::HighPass}, {"bandpass", Filter::BandPass}}};
    l.wave = choose(f.required("wave"), kWaves);
    l.frequency = glide(f, "frequency", kHz).value_or(l.frequency);
    if (auto filter = f.optional("filter")) l.filter = choose(*filter, kFilters);
    l.cutoff = glide(f, "cutoff", kHz).value_or(l.cutoff);
    l.resonance = num(f, "resonance", {0.1, 20.0}, l.resonance);
    // Unison, detune and fmRatio state their fallbacks here instead of taking them from Layer.
    l.unison = f.optionalInteger("unison", {1, 8}).value_or(1);
    l.detuneCents = num(f, "detune", {0.0, 100.0}, 0.0f);
    l.fmRatio = num(f, "fmRatio", {0.0, 32.0}, 0.0f);
    l.fmIndex = glide(f, "fmIndex", {0.0, 100.0}).value_or(l.fmIndex);
    l.attack = num(f, "attack", kSeconds, l.attack);
    l.hold = num(f, "hold", kSeconds, l.hold);
    l.decay = num(f, "decay", kSeconds, l.decay);
    l.sustain = num(f, "sustain", {0.0, 1.0}, l.sustain);
    l.release = num(f, "release", kSeconds, l.release);
    l.gain = num(f, "gain", {0.0, 4.0}, l.gain);
    l.delay = num(f, "delay", kSeconds, l.delay);
    l.drive = num(f, "drive", {0.0, 1.0}, l.drive);
    return l;
  });
}

// Without a "reverb" object the defaults of Reverb stand untouched. With one, a missing "mix"
// means 0, whereas missing seconds or damping keep their defaults.
content::synth::Reverb readReverb(Fields& f) {
  content::synth::Reverb r;
  if (auto v = f.optional("reverb")) {
    v->asObject([&](Fields& rf) {
      r.mix = num(rf, "mix", {0.0, 1.0}, 0.0f);
      r.seconds = num(rf, "seconds", {0.1, 10.0}, r.seconds);
      r.damping = num(rf, "damping", {0.0, 0.95}, r.damping);
    });
  }
  return r;
}

// The fields of a design, read from an object that may hold others too.
content::synth::SoundDesign readDesignFields(Fields& f) {
  // There is no asObject here: the caller's own asObject rejects leftover keys after all reads are
  // done, which lets "pitched" stand beside these fields in an instrument.
  content::synth::SoundDesign d;
  d.layers = f.arrayOf("layers", {1, 12}, readLayer);
  d.reverb = readReverb(f);
  d.peakDb = num(f, "peak", {-60.0, 0.0}, d.peakDb);
  d.variants = f.optionalInteger("variants", {1, 8}).value_or(1);
  d.vary = num(f, "vary", {0.0, 0.5}, 0.0f);
  // The range starts at 0.05, so a loopSeconds of 0 can only mean that the key was left out.
  d.loopSeconds = num(f, "loop", {0.05, 60.0}, 0.0f);
  return d;
}

// --- the score -----------------------------------------------------------

constexpr std::array<std::pair<const char*, std::array<int, 7>>, 6> kScales{{
    {"major", {0, 2, 4, 5, 7, 9, 11}},
    {"minor", {0, 2, 3, 5, 7, 8, 10}},
    {"harmonic", {0, 2, 3, 5, 7, 8, 11}},
    {"dorian", {0, 2, 3, 5, 7, 9, 10}},
    {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
    {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
}};

// The result is not wrapped into 0 to 11: "Cb" gives -1 and "B#" gives 12, so the note stays next
// to its written letter when the octave is added.
int keyOf(const Value& v) {
  const std::string k = v.asString();
  static constexpr std::array<std::pair<char, int>, 7> kNotes{
      {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}}};
  for (const auto& [letter, semitone] : kNotes) {
    if (k.empty() || k[0] != letter) continue;
    if (k.size() == 1) return semitone;
    if (k.size() == 2 && k[1] == '#') return semitone + 1;
    if (k.size() == 2 && k[1] == 'b') return semitone - 1;
  }
  v.fail("expected a key such as \"D\", \"F#\" or \"Bb\", found " + inQuotes(k));
}

// A chord: its tones in semitones above the key's tonic.
struct Chord {
  int root = 0;
  std::vector<int> tones;  // above the root: third, fifth (and seventh)
};

// Reads an optional accidental, a numeral and a suffix. In a major scale "V7" takes degree 5, so
// root is 7 and the tones are 4, 7 and 10; "bVII" takes 11 - 1 = 10 with tones 4 and 7.
Chord chordOf(const Value& v, const std::array<int, 7>& scale) {
  std::string s = v.asString();
  Chord c;
  int shift = 0;
  if (!s.empty() && (s[0] == 'b' || s[0] == '#')) {
    shift = s[0] == 'b' ? -1 : 1;
    s.erase(0, 1);
  }
  // Numerals are matched as prefixes, so a longer one must stand before any shorter one that
  // begins it. With "v" ahead of "vii", the chord "vii" would match "v" and fail on the suffix
  // "ii". kDegrees runs parallel and must keep the same order.
  static constexpr std::array<const char*, 7> kNumerals{"vii", "iii", "vi", "iv", "ii", "v", "i"};
  static constexpr std::array<int, 7> kDegrees{7, 3, 6, 4, 2, 5, 1};
  std::string lower = s;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  for (std::size_t i = 0; i < kNumerals.size(); ++i) {
    const std::string numeral = kNumerals[i];
    if (lower.rfind(numeral, 0) != 0) continue;
    // The case of the first letter chooses the third of a plain or seventh chord: "V" gets 4
    // semitones, "v" gets 3.
    const bool major = std::isupper(static_cast<unsigned char>(s[0])) != 0;
    const std::string rest = s.substr(numeral.size());
    c.root = scale[static_cast<std::size_t>(kDegrees[i] - 1)] + shift;
    if (rest == "" || rest == "7") {
      c.tones = {major ? 4 : 3, 7};
      if (rest == "7") c.tones.push_back(10);
    } else if (rest == "maj7") {
      c.tones = {4, 7, 11};
    } else if (rest == "sus4") {
      // A suspended chord puts its fourth or second in the slot of the third, so a chord step "3"
      // plays that tone.
      c.tones = {5, 7};
    } else if (rest == "sus2") {
      c.tones = {2, 7};
    } else if (rest == "dim") {
      c.tones = {3, 6};
    } else {
      // An unknown suffix ends the search and leads to the failure below.
      break;
    }
    return c;
  }
  // The text is read again because `s` may have lost its accidental.
  v.fail("expected a chord such as \"i\", \"VI\", \"bVII\", \"V7\", \"ivsus4\", found " + inQuotes(v.asString()));
}

// Equal temperament around MIDI note 69 at 440 Hz: 81 is twelve semitones higher and gives 880.
double frequencyOf(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Step {
  enum Kind { Rest, Hold, Notes } kind = Rest;
  std::vector<int> semitones;  // above the part's base; unpitched: one 0
  // Stands for pitched tokens without "!" or "?"; each drum token sets its own.
  float velocity = 0.8f;
};

// How step numbers are understood: as tones of the sounding chord, as degrees of the key's scale
// whatever the chord, or not at all for drum hits.
enum class Follow { Chord, Scale, None };

// One token of a part's steps, against the chord sounding at that step.
Step stepOf(const std::string& token, Follow follow, const Chord& chord, const std::array<int, 7>& scale,
            const Value& where) {
  Step s;
  if (token == ".") return s;
  if (token == "-") {
    s.kind = Step::Hold;
    return s;
  }
  s.kind = Step::Notes;
  if (follow == Follow::None) {
    if (token == "x") s.velocity = 0.75f;
    else if (token == "X") s.velocity = 1.0f;
    else if (token == "o") s.velocity = 0.4f;
    else where.fail("a drum step is \"x\", \"X\", \"o\", \".\" or \"-\", found " + inQuotes(token));
    // One entry makes readSong add one note. Its value does not matter, since renderLoop ignores
    // the frequency of an unpitched instrument.
    s.semitones = {0};
    return s;
  }
  std::string t = token;
  int octave = 0;
  // Marks are taken off the end one by one, in any order and number. "5''!" sets velocity 1,
  // raises the octave by 2 and leaves "5". With both "!" and "?", the leftmost wins because it is
  // taken last.
  while (!t.empty() && (t.back() == '\'' || t.back() == ',' || t.back() == '!' || t.back() == '?')) {
    if (t.back() == '\'') ++octave;
    if (t.back() == ',') --octave;
    if (t.back() == '!') s.velocity = 1.0f;
    if (t.back() == '?') s.velocity = 0.5f;
    t.pop_back();
  }
  // The whole chord, root included: with root 5 and tones 4 and 7, "C'" gives 17, 21 and 24.
  if (follow == Follow::Chord && t == "C") {
    s.semitones.push_back(chord.root + 12 * octave);
    for (int tone : chord.tones) s.semitones.push_back(chord.root + tone + 12 * octave);
    return s;
  }
  int accidental = 0;
  // Only scale steps take an accidental; in a chord step the sign stays in the text and fails the
  // digit test.
  if (follow == Follow::Scale && !t.empty() && (t[0] == 'b' || t[0] == '#')) {
    accidental = t[0] == 'b' ? -1 : 1;
    t.erase(0, 1);
  }
  int n = 0;
  // At most two digits, so stoi cannot overflow. Anything else leaves n at 0, which both branches
  // reject.
  const bool digits = !t.empty() && t.size() <= 2 && std::all_of(t.begin(), t.end(), [](char ch) {
    return ch >= '0' && ch <= '9';
  });
  if (digits) n = std::stoi(t);
  if (follow == Follow::Chord) {
    // Chord tones by their interval name: 1 root, 3 third, 5 fifth, 7 seventh, 8 = 1 an octave up ...
    const int base = (n - 1) % 7 + 1;
    // Step 10 gives base 3 and up 1, the chord's third one octave higher.
    const int up = (n - 1) / 7;
    // Stays -1 for numbers that name no chord tone, such as 2, 4 or 6, and is rejected below. Real
    // tones are 0 or more.
    int semis = -1;
    if (base == 1) semis = 0;
    if (base == 3 && !chord.tones.empty()) semis = chord.tones[0];
    if (base == 5 && chord.tones.size() > 1) semis = chord.tones[1];
    // A chord without a seventh of its own still answers to "7", with 10 semitones.
    if (base == 7) semis = chord.tones.size() > 2 ? chord.tones[2] : 10;
    if (!digits || n < 1 || semis < 0)
      where.fail("a chord step is 1, 3, 5, 7, 8, 10, 12, 14 or \"C\" (with ' , ! ?), found " + inQuotes(token));
    s.semitones = {chord.root + semis + 12 * (up + octave)};
  } else {
    if (!digits || n < 1 || n > 14)
      where.fail("a scale step is a degree 1 to 14 (with b # before, ' , ! ? after), found " + inQuotes(token));
    const int degree = (n - 1) % 7;
    const int up = (n - 1) / 7;
    // In major, "9" is degree index 1 one octave up: 2 + 12 = 14.
    s.semitones = {scale[static_cast<std::size_t>(degree)] + accidental + 12 * (up + octave)};
  }
  return s;
}

std::vector<std::string> tokensOf(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    std::string token;
    // The added space flushes the last token of the line, so no token runs on into the next line.
    // Bar lines only separate: "1 . |3" gives three tokens.
    for (char ch : line + " ") {
      if (ch == ' ' || ch == '\t' || ch == '|') {
        if (!token.empty()) out.push_back(token);
        token.clear();
      } else {
        token += ch;
      }
    }
  }
  return out;
}

struct Instruments {
  std::map<std::string, content::synth::Instrument> byName;
};

content::synth::Song readSong(const std::string& name, const Value& v, const Instruments& instruments) {
  return v.asObject([&](Fields& f) {
    content::synth::Song song;
    song.name = name;
    const double bpm = f.number("bpm", {30.0, 300.0});
    const int key = keyOf(f.required("key"));
    const std::string scaleName = f.string("scale");
    const std::array<int, 7>* scale = nullptr;
    for (const auto& [n, s] : kScales)
      if (scaleName == n) scale = &s;
    // Asked for again as a Value, because f.string returned only the text and the error should
    // point at "scale".
    if (!scale) f.required("scale").fail("expected major, minor, harmonic, dorian, phrygian or mixolydian");
    const int bars = f.integer("bars", {1, 128});
    const int beatsPerBar = f.optionalInteger("beatsPerBar", {2, 12}).value_or(4);
    const int stepsPerBeat = f.optionalInteger("stepsPerBeat", {1, 8}).value_or(4);
    const double swing = f.optionalNumber("swing", {0.0, 0.5}).value_or(0.0);
    song.loops = f.optionalBoolean("loop").value_or(true);
    song.peakDb = num(f, "peak", {-60.0, 0.0}, song.peakDb);
    song.reverb = readReverb(f);
    // At 120 bpm with 4 steps per beat a step lasts 60 / 120 / 4 = 0.125 s, so a bar of 4 beats
    // has 16 steps and lasts 2 s.
    const double stepSeconds = 60.0 / bpm / stepsPerBeat;
    const int stepsPerBar = beatsPerBar * stepsPerBeat;
    song.seconds = bars * stepsPerBar * stepSeconds;

    std::vector<Chord> chords;
    for (const Value& c : f.array("chords", {1, 256})) chords.push_back(chordOf(c, *scale));
    const int stepsPerChord = f.optionalInteger("beatsPerChord", {1, 64}).value_or(beatsPerBar) * stepsPerBeat;
    // Chords repeat when the list is shorter than the song: with 4 chords of 16 steps, step 70
    // gives 70 / 16 = 4, which wraps to the first. The list has at least one entry, so the
    // remainder is defined.
    auto chordAt = [&](int step) -> const Chord& {
      return chords[static_cast<std::size_t>(step / stepsPerChord) % chords.size()];
    };

    for (const Value& pv : f.array("parts", {1, 16})) {
      pv.asObject([&](Fields& p) {
        content::synth::Part part;
        Value instrumentName = p.required("instrument");
        auto instrument = instruments.byName.find(instrumentName.asString());
        if (instrument == instruments.byName.end())
          instrumentName.fail("no instrument " + inQuotes(instrumentName.asString()) + " in \"instruments\"");
        auto known = std::find_if(song.instruments.begin(), song.instruments.end(),
                                  [&](const content::synth::Instrument& i) { return i.name == instrument->first; });
        // For an instrument new to the song this equals the current size, the index push_back is
        // about to give it. It must be taken first, as push_back may invalidate `known`.
        part.instrument = static_cast<std::size_t>(known - song.instruments.begin());
        if (known == song.instruments.end()) song.instruments.push_back(instrument->second);
        Follow follow = instrument->second.pitched ? Follow::Chord : Follow::None;
        if (auto fv = p.optional("follow")) {
          static constexpr std::array<std::pair<const char*, Follow>, 3> kFollow{
              {{"chord", Follow::Chord}, {"scale", Follow::Scale}, {"none", Follow::None}}};
          follow = choose(*fv, kFollow);
          // True for both mismatches: a pitched instrument told "none", and an unpitched one told
          // "chord" or "scale".
          if ((follow == Follow::None) == instrument->second.pitched)
            fv->fail(instrument->second.pitched ? "a pitched instrument follows the chord or the scale"
                                                : "an unpitched instrument follows nothing");
        }
        const int octave = p.optionalInteger("octave", {0, 8}).value_or(4);
        part.gain = num(p, "gain", {0.0, 4.0}, 1.0f);
        part.reverbSend = num(p, "send", {0.0, 1.0}, 0.0f);
        const double gate = p.optionalNumber("gate", {0.05, 1.0}).value_or(0.9);
        int first = 1, last = bars;
        if (auto range = p.optional("bars")) {
          const std::vector<Value> r = range->asArray({2, 2});
          first = r[0].asInt({1, bars});
          // Starting the range at `first` guarantees that the part covers at least one bar.
          last = r[1].asInt({first, bars});
        }
        Value stepsValue = p.required("steps");
        std::vector<std::string> lines;
        // Steps may be one string or a list of strings; both end up as lines.
        try {
          lines = {stepsValue.asString()};
        } catch (const Error&) {
          lines = stepsValue.asStrings({1, 128});
        }
        const std::vector<std::string> tokens = tokensOf(lines);
        // Text of only spaces and bar lines gets this far, and the remainder by tokens.size()
        // below needs at least one token.
        if (tokens.empty()) stepsValue.fail("no steps");
        const int base = 12 * (octave + 1) + key;  // MIDI note of the tonic
        std::vector<content::synth::Note>& notes = part.notes;
        // Indices rather than pointers, since push_back may move the notes.
        std::vector<std::size_t> sounding;  // notes the last step started, for holds
        // Bars count from 1 and include the last: [3, 4] at 16 steps per bar covers steps 32 to
        // 63.
        const int from = (first - 1) * stepsPerBar;
        const int to = last * stepsPerBar;
        for (int i = from; i < to; ++i) {
          // The pattern repeats from the part's first bar, while chords and swing go by the step
          // within the song.
          const std::string& token = tokens[static_cast<std::size_t>(i - from) % tokens.size()];
          const Step s = stepOf(token, follow, chordAt(i), *scale, stepsValue);
          // A rest forgets the sounding notes, so a "-" after it extends nothing.
          if (s.kind == Step::Rest) {
            sounding.clear();
            continue;
          }
          if (s.kind == Step::Hold) {
            for (std::size_t n : sounding) notes[n].length += stepSeconds;
            continue;
          }
          sounding.clear();
          // Swing delays odd steps by a fraction of a step: at 0.5 and 0.125 s per step, step 3
          // starts at 3.5 * 0.125 = 0.4375 s.
          const double start = (i + ((i % 2 == 1) ? swing : 0.0)) * stepSeconds;
          for (int semis : s.semitones) {
            sounding.push_back(notes.size());
            notes.push_back({start, stepSeconds, frequencyOf(base + semis), s.velocity});
          }
        }
        // Applied once all holds are added, so the gate shortens the held note as a whole: three
        // steps of 0.125 s at 0.9 last 0.3375 s.
        for (content::synth::Note& n : notes) n.length *= gate;
        song.parts.push_back(std::move(part));
      });
    }
    return song;
  });
}

}  // namespace

bool Music::has(const std::string& name) const {
  return std::any_of(songs.begin(), songs.end(), [&](const content::synth::Song& s) { return s.name == name; });
}

// Each key under "sounds" names an effect, and its object may hold design fields only, so
// "pitched" is an error here.
Sounds readSounds(const Value& root) {
  return root.asObject([](Fields& f) {
    Sounds s;
    for (auto& [name, v] : f.entries("sounds", {1, 500}))
      s.effects[name] = v.asObject([](Fields& d) { return readDesignFields(d); });
    return s;
  });
}

// Every instrument is read and checked, even one that no song uses; each song then keeps copies of
// those its parts name, so the map can go when reading ends.
Music readMusic(const Value& root) {
  return root.asObject([](Fields& f) {
    Instruments instruments;
    for (auto& [name, v] : f.entries("instruments", {1, 64})) {
      // A named copy: clang 14 cannot capture a structured binding in a lambda.
      const std::string& instrument = name;
      instruments.byName[name] = v.asObject([&](Fields& d) {
        content::synth::Instrument i;
        i.name = instrument;
        i.pitched = d.optionalBoolean("pitched").value_or(true);
        i.sound = readDesignFields(d);
        return i;
      });
    }
    Music m;
    for (auto& [name, v] : f.entries("songs", {1, 64})) m.songs.push_back(readSong(name, v, instruments));
    return m;
  });
}

}  // namespace content
