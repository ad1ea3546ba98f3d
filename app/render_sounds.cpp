// For the sound designer: writes every designed sound (each take) and every
// song of the content to WAV files, to listen to and measure.
//   render_sounds CONTENT_DIR OUT_DIR
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "content/GameContent.h"
#include "content/Sequencer.h"
#include "platform/audio/Wav.h"

// A wrong argument count returns 2, and a failure while loading, rendering or writing returns 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: render_sounds CONTENT_DIR OUT_DIR\n";
    return 2;
  }
  try {
    const content::GameContent content = content::load(argv[1]);
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    // A failed write throws, so the first one ends the whole run; files written before it stay in
    // the folder.
    auto write = [&](const std::string& name, const std::vector<float>& samples) {
      const std::string file = (dir / (name + ".wav")).string();
      if (!eng::writeWav(file, samples, content::synth::kSampleRate)) throw std::runtime_error("cannot write " + file);
      std::printf("%-24s %7.2f s  peak %.3f\n", name.c_str(),
                  static_cast<double>(samples.size()) / content::synth::kSampleRate,
                  static_cast<double>(content::synth::peakOf(samples)));
    };
    // The first take has the plain name and later ones a number from 2: three variants of "shot"
    // give shot.wav, shot#2.wav and shot#3.wav. The seed comes from the name alone, so takes
    // differ only through the take number passed to render.
    for (const auto& [name, design] : content.sounds.effects)
      for (int take = 0; take < design.variants; ++take)
        write(take == 0 ? name : name + "#" + std::to_string(take + 1),
              content::synth::render(design, take, content::synth::seedOf(name)));
    for (const content::synth::Song& song : content.music.songs) write("Music." + song.name, content::synth::renderLoop(song));
  } catch (const std::exception& e) {
    std::cerr << "render_sounds: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
