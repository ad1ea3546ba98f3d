/*
 * Loads a folder of content files, each through its own reader, and then compares the files with
 * each other. A reader sees one file, so names that point into another file, such as a song, a
 * style or a weapon, can be checked only once all are loaded. The first fault throws, so a caller
 * gets either a complete GameContent or none. Errors blame the file that uses a name, not the one
 * that lacks it.
 */
#include "content/GameContent.h"

#include "content/Reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace content {

std::string footstepSound(const std::string& terrain) {
  std::string name = "Step." + terrain;
  // "Step." has five characters, so index 5 is the terrain's first letter. With an empty terrain
  // it would be the string's terminator, which must not be written to.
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
    // The footstep name is derived from the terrain, so a missing sound is reported at the terrain
    // field: that is the value to change, or the sound to add.
    sound(footstepSound(m.terrain), at + ".arena.terrain");
  }
  for (std::size_t i = 0; i < c.missions.enemyKinds.size(); ++i)
    sound(c.missions.enemyKinds[i].shotSound, "enemyKinds[" + std::to_string(i) + "].shotSound");
  const std::string briefings = dir + "/briefings.json";
  // Each speaker needs a voice for each language the texts offer. A voice for a further language
  // is accepted.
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

// Whether a band comes within `margin` of a block's footprint (taken at its
// widest when turned).
bool stripTouches(const Strip& s, const ArenaBlock& b, float margin) {
  // A yaw of 180 leaves a remainder of 0 and keeps the block's own half sizes. A yaw of 90 counts
  // as turned, and so does 179.5, which merely picks the wider box.
  const bool turned = std::fmod(std::abs(b.yaw), 180.0f) > 1.0f;
  const float wide = std::max(b.size[0], b.size[2]) / 2;
  // Growing the block by the margin and half the band's width lets the band be tested as its bare
  // centre line. For a block 4 wide, a margin of 0.3 and a band 3 wide, hx is 2 + 0.3 + 1.5 = 3.8.
  const float hx = (turned ? wide : b.size[0] / 2) + margin + s.width / 2;
  const float hz = (turned ? wide : b.size[2] / 2) + margin + s.width / 2;
  for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
    const Point a = s.points[i], e = s.points[i + 1];
    const float length = std::hypot(e[0] - a[0], e[1] - a[1]);
    // Samples lie less than 0.5 apart: a segment of 1.1 gets 4 steps of 0.275. At least one step
    // is taken, so two equal points do not divide by zero below.
    const int steps = std::max(1, static_cast<int>(length / 0.25f));
    for (int k = 0; k <= steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps);
      const float x = a[0] + (e[0] - a[0]) * t, z = a[1] + (e[1] - a[1]) * t;
      // Only x and z count, so a block's height above the ground makes no difference. A band that
      // exactly meets the grown edge does not touch.
      if (std::abs(x - b.at[0]) < hx && std::abs(z - b.at[2]) < hz) return true;
    }
  }
  return false;
}

// Every style a place names is one of looks.json.
void checkStyles(const Looks& looks, const Place& p, const std::string& file, const std::string& at) {
  // A fault in one of these four is reported at the place as a whole, so the message's style name
  // is what tells them apart.
  for (const std::string* style : {&p.buildings, &p.walls, &p.towers, &p.perimeter})
    if (!looks.styles.count(*style)) throw Error(file, at, "no style " + inQuotes(*style) + " in looks.json");
  for (const std::string& style : p.covers)
    if (!looks.styles.count(style)) throw Error(file, at + ".covers", "no style " + inQuotes(style) + " in looks.json");
}

// Every enemy kind, weapon and terrain has a look.
void checkLookNames(const std::string& dir, const GameContent& c) {
  const std::string missions = dir + "/missions.json";
  for (std::size_t i = 0; i < c.missions.list.size(); ++i)
    if (!c.looks.terrains.count(c.missions.list[i].terrain))
      throw Error(missions, "missions[" + std::to_string(i) + "].arena.terrain",
                  "no terrain " + inQuotes(c.missions.list[i].terrain) + " in looks.json");
  for (std::size_t i = 0; i < c.missions.enemyKinds.size(); ++i)
    if (!c.looks.soldiers.count(c.missions.enemyKinds[i].name))
      throw Error(missions, "enemyKinds[" + std::to_string(i) + "].name",
                  "no soldier " + inQuotes(c.missions.enemyKinds[i].name) + " in looks.json");
  const std::string places = dir + "/places.json";
  // The loop below uses one index for both lists, so their lengths must agree before it runs.
  if (c.looks.places.size() != c.missions.list.size())
    throw Error(places, "missions", "expected a place for each of the " + std::to_string(c.missions.list.size()) +
                                        " missions, found " + std::to_string(c.looks.places.size()));
  for (std::size_t i = 0; i < c.looks.places.size(); ++i) {
    const Place& p = c.looks.places[i];
    const std::string at = "missions[" + std::to_string(i) + "]";
    checkStyles(c.looks, p, places, at);
    // Water is walked through: it keeps clear of every block, so that no building stands in it.
    const Mission& m = c.missions.list[i];
    // Only rivers are held clear of the blocks, by 0.3 on top of their half width. Roads may run
    // under them.
    for (std::size_t r = 0; r < p.rivers.size(); ++r)
      for (const ArenaBlock& b : m.blocks)
        if (stripTouches(p.rivers[r], b, 0.3f))
          throw Error(places, at + ".rivers[" + std::to_string(r) + "]",
                      "runs into the " + b.kind + " at " + std::to_string(static_cast<int>(b.at[0])) + ", " +
                          std::to_string(static_cast<int>(b.at[2])));
  }
  const MenuPlace& menu = c.looks.menu;
  // The menu's scene is no mission, so the loops above do not cover its terrain and styles.
  if (!c.looks.terrains.count(menu.terrain))
    throw Error(places, "menu.terrain", "no terrain " + inQuotes(menu.terrain) + " in looks.json");
  checkStyles(c.looks, menu.place, places, "menu.place");
  const std::string looks = dir + "/looks.json";
  // This goes through the looks and not the enemy kinds, so a soldier that no enemy kind uses
  // still needs a known weapon.
  for (const auto& [name, soldier] : c.looks.soldiers)
    if (!c.armory.find(soldier.weapon))
      throw Error(looks, "soldiers." + name + ".weapon", "no weapon " + inQuotes(soldier.weapon) + " in weapons.json");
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
  content.looks = readFile(dir, "looks.json", readLooks);
  // Adds the places and the menu scene to the looks already loaded. It must follow looks.json,
  // because the assignment above replaces the whole Looks and would wipe them.
  readFile(dir, "places.json", [&](const Value& root) { readPlaces(root, content.looks); });
  checkSoundNames(dir, content);
  checkLookNames(dir, content);
  return content;
}

}  // namespace content
