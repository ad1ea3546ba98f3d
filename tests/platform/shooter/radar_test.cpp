// The minimap kit: enabled markers within the radar range, placed in the
// player's own frame; disabled, distant and destroyed markers are left out.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/kits/RadarBlip.h"
#include "platform/kits/RadarMap.h"

namespace {

using eng::GameObject;

TEST(RadarMap, ShowsEnabledMarkersInRangeInThePlayersFrame) {
  eng::Engine engine;
  GameObject& player = engine.create("Player");
  player.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // facing +x
  auto blip = [&](const char* name, glm::vec3 at) -> eng::RadarBlip& {
    GameObject& o = engine.create(name);
    o.transform().localPosition = at;
    return o.add<eng::RadarBlip>();
  };
  eng::RadarBlip& ahead = blip("Ahead", {10, 0, 0});  // enabled before the map exists
  GameObject& mapObject = engine.create("Minimap");
  eng::RadarMap& map = mapObject.add<eng::RadarMap>();
  map.center = eng::Ref<GameObject>(player);
  map.setRadarDistance(20);
  eng::RadarBlip& right = blip("Right", {0, 5, -10});  // enabled after; height does not count
  blip("Far", {0, 0, 30});
  eng::RadarBlip& off = blip("Off", {5, 0, 0});
  off.setEnabled(false);
  engine.step(1.0 / 60);

  ASSERT_EQ(map.contacts().size(), 2u);
  EXPECT_EQ(map.contacts()[0].blip.get(), &ahead);
  EXPECT_NEAR(map.contacts()[0].offset.x, 0.0f, 1e-5f);
  EXPECT_NEAR(map.contacts()[0].offset.y, 0.5f, 1e-5f);
  EXPECT_EQ(map.contacts()[1].blip.get(), &right);
  EXPECT_NEAR(map.contacts()[1].offset.x, 0.5f, 1e-5f);
  EXPECT_NEAR(map.contacts()[1].offset.y, 0.0f, 1e-5f);

  map.setRadarDistance(40);
  off.setEnabled(true);
  engine.destroy(&right.object());
  engine.step(1.0 / 60);
  EXPECT_EQ(map.contacts().size(), 3u);  // ahead, far and off

  mapObject.setActive(false);  // a hidden minimap keeps what it knew
  engine.step(1.0 / 60);
  EXPECT_EQ(map.contacts().size(), 3u);
}

}  // namespace
