#include "web/WebAudioOutput.h"

#include <emscripten.h>

namespace web {
namespace {

// Samples a buffer, and how far ahead of the sound playing buffers are queued:
// far enough that a late frame does not leave a gap, near enough that a shot
// is heard with its flash.
constexpr int kChunkFrames = 512;
constexpr double kLeadSeconds = 0.07;

EM_JS(void, commando_audio_open, (), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  const context = new Context({latencyHint: 'interactive'});
  Module.audio = {context: context, queuedUntil: 0};
  // A page may sound only once the player has touched it or pressed a key.
  const wake = () => {
    if (context.state === 'suspended' && !document.hidden) context.resume().catch(() => {});
  };
  for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, wake, true);
});

EM_JS(void, commando_audio_close, (), {
  if (Module.audio) Module.audio.context.close().catch(() => {});
  Module.audio = null;
});

// Seconds of sound queued beyond what plays now; -1 while the page may not sound.
EM_JS(double, commando_audio_ahead, (), {
  const audio = Module.audio;
  if (!audio || audio.context.state !== 'running') return -1;
  return Math.max(0, audio.queuedUntil - audio.context.currentTime);
});

EM_JS(void, commando_audio_queue, (const float* samples, int frames, int rate), {
  const audio = Module.audio;
  const context = audio.context;
  const buffer = context.createBuffer(1, frames, rate);
  buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames), 0);
  const source = context.createBufferSource();
  source.buffer = buffer;
  source.connect(context.destination);
  // After a gap (the first buffer, a long frame) the queue starts again a step ahead.
  const at = Math.max(audio.queuedUntil, context.currentTime + 0.02);
  source.start(at);
  audio.queuedUntil = at + frames / rate;
});

EM_JS(void, commando_audio_audible, (int audible), {
  const audio = Module.audio;
  if (!audio) return;
  if (audible) {
    audio.context.resume().catch(() => {});
  } else {
    audio.context.suspend().catch(() => {});
  }
});

}  // namespace

WebAudioOutput::WebAudioOutput() : chunk_(kChunkFrames) { commando_audio_open(); }

WebAudioOutput::~WebAudioOutput() { commando_audio_close(); }

void WebAudioOutput::sync(const eng::AudioSystem& audio, double advanced) {
  double ahead = commando_audio_ahead();
  if (ahead < 0) {
    // Silent for now: when sound comes, every voice starts where the game has it.
    if (running_) mixer_.clear();
    running_ = false;
    return;
  }
  if (!running_) mixer_.clear();
  running_ = true;
  mixer_.sync(audio.voices(), advanced);
  while (ahead < kLeadSeconds) {
    mixer_.mix(chunk_.data(), chunk_.size());
    commando_audio_queue(chunk_.data(), kChunkFrames, eng::AudioMixer::kSampleRate);
    ahead += static_cast<double>(kChunkFrames) / eng::AudioMixer::kSampleRate;
  }
}

void WebAudioOutput::setAudible(bool audible) { commando_audio_audible(audible ? 1 : 0); }

}  // namespace web
