/*
 * Renders a song to samples in one pass. Every part plays its notes into a buffer of its own,
 * which is added to a dry mix and, scaled by the part's send, to the reverb input. The reverb's
 * output then joins the dry mix, and the sum is normalised last so the peak covers both.
 */
#include "content/Sequencer.h"

#include <algorithm>
#include <cmath>

namespace content::synth {


double playedSeconds(const Song& song) {
  if (song.loops) return song.seconds;
  double end = song.seconds;
  for (const Part& part : song.parts) {
    if (part.instrument >= song.instruments.size()) continue;
    const Instrument& instrument = song.instruments[part.instrument];
    for (const Note& note : part.notes) {
      for (const Layer& l : instrument.sound.layers)
        end = std::max(end, note.start + layerSeconds(l, instrument.pitched ? note.length : -1.0));
    }
  }
  return end + song.reverb.seconds;
}

std::vector<float> renderLoop(const Song& song) {
  const auto loop = static_cast<std::size_t>(std::llround(playedSeconds(song) * kSampleRate));
  std::vector<float> dry(loop, 0.0f);
  std::vector<float> send(loop, 0.0f);
  for (const Part& part : song.parts) {
    if (part.instrument >= song.instruments.size()) continue;
    const Instrument& instrument = song.instruments[part.instrument];
    std::vector<float> voice(loop, 0.0f);
    std::uint32_t seed = seedOf(song.name + "/" + instrument.name);
    for (const Note& note : part.notes) {
      const auto at = static_cast<std::size_t>(std::llround(note.start * kSampleRate));
      const double pitch = instrument.pitched ? note.frequency : 1.0;
      addLayers(instrument.sound, voice, at, pitch, instrument.pitched ? note.length : -1.0,
                note.velocity * part.gain, seed);
      // Steps the seed so that the next note starts from a different one; unsigned arithmetic
      // wraps.
      seed = seed * 1664525u + 1013904223u;
    }
    if (song.loops) foldLoop(voice, loop);
    // The mixing below reads exactly `loop` samples of each voice, whatever length it has by now.
    voice.resize(loop, 0.0f);
    for (std::size_t i = 0; i < loop; ++i) {
      dry[i] += voice[i];
      send[i] += voice[i] * part.reverbSend;
    }
  }
  std::vector<float> wet = send;
  if (song.loops) {
    wet = loopReverb(song.reverb, send);
  } else {
    // A copy with full mix, since `send` already holds each part's share.
    Reverb all = song.reverb;
    all.mix = 1.0f;
    applyReverb(all, wet);
  }
  for (std::size_t i = 0; i < loop; ++i) dry[i] += wet[i];
  normalize(dry, song.peakDb);
  return dry;
}

}  // namespace content::synth
