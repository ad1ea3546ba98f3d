// Auto-fire in the real missions: on in the air raids only, and it brings a
// fighter plane down where the plane is seen, not where it took off; the
// aim indicator lights on the plane, not on the empty sky it left.
#include "GameplayFixture.h"

#include <glm/geometric.hpp>

#include "mission/Autofire.h"
#include "mission/SmoothMouseLook.h"
#include "platform/shooter/CameraRig.h"

namespace mission_test {
namespace {

class AirRaid : public Gameplay {
 protected:
  eng::GameObject& camera() { return *player().object().find("MainCamera"); }
  game::Autofire& autofire() { return *camera().get<game::Autofire>(); }
  eng::GameObject& aimIndicator() { return *camera().get<eng::CameraRig>()->aimIndicator.get(); }
  // The view turned straight at `point`, as the player turns it, for one frame.
  void lookAt(glm::vec3 point) {
    camera().transform().setRotation(eng::lookRotation(point - camera().transform().position()));
    frames(1);
  }
};

TEST_F(AirRaid, AutofireIsOnInTheMissionsWithPlanesOnly) {
  for (int mission : {1, 4, 7, 13}) {
    startMission(mission);
    const bool planes = mission == 4 || mission == 13;
    EXPECT_EQ(autofire().isActiveAndEnabled(), planes) << "mission " << mission;
  }
}

TEST_F(AirRaid, AutofireBringsAPlaneDownWhereItIsSeen) {
  startMission(4);
  ASSERT_TRUE(autofire().isActiveAndEnabled());
  // Only the planes stay, and the view is the test's to turn.
  std::vector<eng::EnemyHealth*> planes;
  for (eng::EnemyHealth* e : livingEnemies()) {
    if (e->object().name() == "FighterInterceptor") {
      planes.push_back(e);
    } else {
      e->object().setActive(false);
    }
  }
  ASSERT_EQ(planes.size(), 3u);
  camera().get<game::SmoothMouseLook>()->setEnabled(false);
  eng::EnemyHealth& plane = *planes[0];
  const float fullHealth = plane.hitPoints;

  // Where the first plane took off: its place in the level's template. Once
  // it and the others are well away, that is empty sky: nothing to fire at, nothing lit.
  const eng::GameObject* squadron = manager()._Levels[4]->object().find("Squadron");
  ASSERT_NE(squadron, nullptr);
  const glm::vec3 takeOff = squadron->child(0)->transform().position();
  auto clearOfPlanes = [&] {
    for (eng::EnemyHealth* p : planes)
      if (glm::length(p->transform().position() - takeOff) < 25.0f) return false;
    return true;
  };
  for (int i = 0; i < 600 && !clearOfPlanes(); ++i) frames(1);
  ASSERT_TRUE(clearOfPlanes());
  log->clear();
  for (int i = 0; i < 20; ++i) lookAt(takeOff);
  EXPECT_FALSE(log->contains("true"));
  EXPECT_FLOAT_EQ(plane.hitPoints, fullHealth);
  EXPECT_FALSE(aimIndicator().activeSelf());

  // Followed where it is drawn, it lights the indicator, the gun fires by itself and it falls.
  int frame = 0;
  glm::vec3 downAt(0.0f);
  for (; frame < 120 && !plane.dead(); ++frame) {
    downAt = plane.transform().position();
    lookAt(downAt);
    if (frame == 0) {
      EXPECT_TRUE(aimIndicator().activeSelf());
    }
  }
  EXPECT_TRUE(plane.dead()) << "still " << plane.hitPoints << " hit points after " << frame << " frames";
  EXPECT_TRUE(log->contains("true"));
  EXPECT_GT(glm::length(downAt - takeOff), 30.0f);
  for (eng::EnemyHealth* other : {planes[1], planes[2]}) EXPECT_FALSE(other->dead());
}

}  // namespace
}  // namespace mission_test
