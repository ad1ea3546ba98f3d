// A build step: lists every briefing line to be spoken, in every language
// the game offers, for cmake/Speech.cmake to turn into sound files.
//   speech_lines CONTENT_DIR SPEECH_DIR
// writes SPEECH_DIR/lines.tsv (one line each: file stem, voice, pitch,
// speed) and SPEECH_DIR/<stem>.txt holding the text to speak.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "content/GameContent.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: speech_lines CONTENT_DIR SPEECH_DIR\n";
    return 2;
  }
  try {
    const content::GameContent content = content::load(argv[1]);
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    std::ofstream list(dir / "lines.tsv.part", std::ios::trunc);
    for (const content::SpokenLine& s : content.briefings.allSpoken(content.texts.languages())) {
      const std::string stem = std::filesystem::path(s.file).stem().string();
      const std::filesystem::path text = dir / (stem + ".txt");
      if (!std::filesystem::exists(text)) std::ofstream(text, std::ios::trunc) << s.text << '\n';
      list << stem << '\t' << s.voice << '\t' << s.pitch << '\t' << s.speed << '\n';
    }
    list.close();
    if (!list) throw std::runtime_error("cannot write " + (dir / "lines.tsv").string());
    std::filesystem::rename(dir / "lines.tsv.part", dir / "lines.tsv");
  } catch (const std::exception& e) {
    std::cerr << "speech_lines: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
