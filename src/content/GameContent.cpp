#include "content/GameContent.h"

#include "content/Reader.h"

namespace content {

GameContent load(const std::string& dir) {
  GameContent content;
  content.ads = readFile(dir, "ads.json", readAdUnits);
  content.links = readFile(dir, "links.json", readLinks);
  content.texts = readFile(dir, "texts.json", readTexts);
  content.missions = readFile(dir, "missions.json", readMissions);
  content.armory = readFile(dir, "weapons.json", readArmory);
  content.menu = readFile(dir, "menu.json", readMenu);
  content.briefings = readFile(dir, "briefings.json",
                               [&](const Value& v) { return readBriefings(v, content.texts.languages()); });
  return content;
}

}  // namespace content
