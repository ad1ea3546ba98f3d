// The aim indicator: shown while the view's centre is on a collider tagged
// "Flesh" or "FighterInterceptor", hidden over any other collider, and left
// as it was over empty sky. Also the camera's recoil recovery.
#include "ShooterFixture.h"

#include "platform/shooter/LookControl.h"

namespace shooter_test {
namespace {

class AimIndicator : public ShooterWorld {
 protected:
  GameObject* indicator = nullptr;
  eng::CameraRig* rig = nullptr;
  void SetUp() override {
    ShooterWorld::SetUp();
    indicator = &engine.create("AimIndicator");
    indicator->setActive(false);
    rig = &view->add<eng::CameraRig>();
    rig->aimIndicator = eng::Ref<GameObject>(indicator);
    rig->playerObj = eng::Ref<GameObject>(player);
  }
  GameObject& target(const char* name, const char* tag, glm::vec3 at) {
    GameObject& o = engine.create(name);
    o.setTag(tag);
    o.transform().localPosition = at;
    o.addWith<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {2, 2, 2}; });
    return o;
  }
};

TEST_F(AimIndicator, FollowsTheTagOfWhatTheViewCentreIsOn) {
  target("Soldier", "Flesh", {0, 1.6f, 10});
  target("FighterInterceptor", "FighterInterceptor", {20, 1.6f, 0});
  target("Crate", "Untagged", {-20, 1.6f, 0});
  struct Step {
    glm::vec3 look;
    bool shown;
  };
  const Step steps[] = {
      {{0, 0, 1}, true},   // flesh
      {{0, 1, 0.01f}, true},  // open sky: stays as it was
      {{-1, 0, 0}, false},  // an untagged crate
      {{0, 1, 0.01f}, false},  // sky again: stays hidden
      {{1, 0, 0}, true},   // the fighter
      {{0, -1, 0.01f}, false},  // the ground is untagged
  };
  for (const Step& s : steps) {
    view->transform().setRotation(eng::lookRotation(s.look));
    frames(1);
    EXPECT_EQ(indicator->activeSelf(), s.shown) << s.look.x << "," << s.look.y << "," << s.look.z;
  }
}

TEST_F(AimIndicator, PendingRecoilRecoversOverTime) {
  ViewKick& kick = view->add<ViewKick>();
  rig->look = eng::Ref<eng::LookControl>(&kick);
  kick.recoilY = 6.0f;
  frames(10);
  EXPECT_LT(kick.recoilY, 6.0f);
  EXPECT_GT(kick.recoilY, 0.5f);
  frames(120);
  EXPECT_LT(kick.recoilY, 0.01f);
}

}  // namespace
}  // namespace shooter_test
