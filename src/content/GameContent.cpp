#include "content/GameContent.h"

#include "content/Reader.h"

#include <cctype>

namespace content {

std::string footstepSound(const std::string& terrain) {
  std::string name = "Step." + terrain;
  if (terrain.empty()) return name;
  name[5] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])));
  return name;
}

namespace {

// Every sound and song another file names exists.
void checkSoundNames(const std::string& dir, const GameContent& c) {
  const std::string missions = dir + "/missions.json";
  auto sound = [&](const std::string& name, const std::string& path) {
    if (!c.sounds.has(name)) throw Error(missions, path, "no sound " + inQuotes(name) + " in sounds.json");
  };
  for (std::size_t i = 0; i < c.missions.list.size(); ++i) {
    const Mission& m = c.missions.list[i];
    const std::string at = "missions[" + std::to_string(i) + "]";
    if (!c.music.has(m.music)) throw Error(missions, at + ".music", "no song " + inQuotes(m.music) + " in music.json");
    sound(footstepSound(m.terrain), at + ".arena.terrain");
  }
  for (std::size_t i = 0; i < c.missions.enemyKinds.size(); ++i)
    sound(c.missions.enemyKinds[i].shotSound, "enemyKinds[" + std::to_string(i) + "].shotSound");
  const std::string briefings = dir + "/briefings.json";
  for (const auto& [speaker, voice] : c.briefings.voices)
    for (const std::string& language : c.texts.languages())
      if (!voice.voices.count(language))
        throw Error(briefings, "voices." + speaker + ".voice", "no voice for the language " + inQuotes(language));
  const std::string weapons = dir + "/weapons.json";
  auto weaponSound = [&](const std::string& name, const std::string& path) {
    if (!c.sounds.has(name)) throw Error(weapons, path, "no sound " + inQuotes(name) + " in sounds.json");
  };
  weaponSound(c.armory.swapPartner.shotSound, "swapPartner.shotSound");
  for (std::size_t i = 0; i < c.armory.weapons.size(); ++i)
    weaponSound(c.armory.weapons[i].shotSound, "weapons[" + std::to_string(i) + "].shotSound");
}

}  // namespace

GameContent load(const std::string& dir) {
  GameContent content;
  content.ads = readFile(dir, "ads.json", readAdUnits);
  content.links = readFile(dir, "links.json", readLinks);
  content.texts = readFile(dir, "texts.json", readTexts);
  content.missions = readFile(dir, "missions.json", readMissions);
  content.armory = readFile(dir, "weapons.json", readArmory);
  content.menu = readFile(dir, "menu.json", readMenu);
  // The briefings' words are checked against the missions' figures.
  std::vector<int> enemyTotals;
  for (const Mission& m : content.missions.list) enemyTotals.push_back(m.enemies);
  content.briefings =
      readFile(dir, "briefings.json", [&](const Value& root) { return readBriefings(root, enemyTotals); });
  content.sounds = readFile(dir, "sounds.json", readSounds);
  content.music = readFile(dir, "music.json", readMusic);
  checkSoundNames(dir, content);
  return content;
}

}  // namespace content
