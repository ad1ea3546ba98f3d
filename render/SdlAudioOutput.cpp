#include "render/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

namespace render {

namespace {

extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library prints its own complaints to standard error when there is
// no sound card, a dozen lines before SDL can say no. SDL loads the library
// at run time; loading it first and giving it a handler that prints nothing
// leaves the one line of our own. The library stays loaded for the process.
void quietAlsa() {
  static const bool done = [] {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&ignoreAlsaMessage);
    return true;
  }();
  (void)done;
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(const LogFn& log) {
  auto say = [&](const std::string& line) {
    if (log) log(line);
  };
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    say(std::string("No sound: ") + SDL_GetError() + "; the game runs silent");
    return;
  }
  subsystem_ = true;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  SDL_AudioSpec want{};
  want.freq = eng::AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  // SDL converts to whatever the device wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    say("No sound: no audio device with driver \"" + driver_ + "\" (" + SDL_GetError() + "); the game runs silent");
    return;
  }
  say("Sound driver: " + driver_);
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  out->mixer_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
}

void SdlAudioOutput::sync(const eng::AudioSystem& audio, double advanced) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  mixer_.sync(audio.voices(), advanced);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::setBusGain(eng::AudioBus bus, float gain) {
  if (device_ != 0) SDL_LockAudioDevice(device_);
  mixer_.setBusGain(bus, gain);
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::clear() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  mixer_.clear();
  SDL_UnlockAudioDevice(device_);
}

}  // namespace render
