// Enemies: the die event is raised once and the body falls over and lies on
// the ground; the state machine is driven through each of its transitions
// (seen, glimpsed, heard, hit, comrade down, called by the squad, lost
// sight, search over) on small fixtures; sight depends on range, field of
// view, walls and the player's posture; shots hit less with distance and
// against a crouching, prone or moving player, and runs repeat.
#include "ShooterFixture.h"

#include <glm/geometric.hpp>

#include "platform/input/VirtualInput.h"
#include "platform/kits/RadarBlip.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/shooter/ArenaMap.h"
#include "platform/shooter/Battlefield.h"

namespace shooter_test {
namespace {

// Adds enemies with predictable shooting, walls and noises to the shooter world. Most tests place
// an enemy along +z from the player at the origin, so its z is also its distance.
class Enemies : public ShooterWorld {
 protected:
  void SetUp() override {
    ShooterWorld::SetUp();
    // Enemies stop firing at a dead player, so without this a long exchange could end the shooting
    // that a test is counting.
    shooter->invulnerable = true;
  }
  // A fighter with the figures the tests count on: sure shots, a quick look.
  eng::EnemyAI& ai(GameObject& e, float range = 30.0f) {
    // Full accuracy with a very long accurate range takes chance out of a standing shot, so a test
    // can expect one hit for one shot. Hold keeps the enemy in its place, so the distance a test
    // sets stays the same. Tests that need movement or misses override these fields afterwards.
    return e.addWith<eng::EnemyAI>([&](eng::EnemyAI& a) {
      a.sightRange = range;
      a.accuracy = 1.0f;
      a.accurateRange = 1000.0f;
      a.reaction = 0.5f;
      a.burst = 1;
      a.burstPause = 1.0f;
      a.damage = 5.0f;
      a.tactics = eng::EnemyAI::Tactics::Hold;
    });
  }
  GameObject& wall(glm::vec3 centre, glm::vec3 size) {
    GameObject& w = engine.create("Wall");
    w.transform().localPosition = centre;
    w.addWith<eng::BoxCollider>([&](eng::BoxCollider& b) { b.size = size; });
    return w;
  }
  void playerShotNoise(glm::vec3 at, float reach) {
    eng::Noise n;
    n.at = at;
    n.reach = reach;
    eng::Battlefield::of(engine).makeNoise(n);
  }
  // Give a point at the enemy's own height, as the callers do with y = 0, or the whole body tilts
  // towards it.
  void face(GameObject& e, glm::vec3 toward) {
    e.transform().setRotation(eng::lookRotation(toward - e.transform().position()));
  }
};

TEST_F(Enemies, TheDieEventIsRaisedOnceAndTheBodyStopsTakingHits) {
  GameObject& e = enemy("Enemy", {0, 0, 10}, 50);
  e.add<eng::RadarBlip>();
  eng::EnemyAI& brain = ai(e);
  // Of 50 hit points this leaves 20, so no death is counted yet. The second shot of 30 kills, and
  // the third, on the head, must not raise the event again.
  zone(e, "Body").applyDamage(shot(30, {0, 1.6f, 0}));
  EXPECT_EQ(counter->deaths, 0);
  zone(e, "Body").applyDamage(shot(30, {0, 1.6f, 0}));
  zone(e, "Head").applyDamage(shot(30, {0, 1.6f, 0}));
  EXPECT_EQ(counter->deaths, 1);
  EXPECT_TRUE(health(e).dead());
  EXPECT_FALSE(brain.enabled());
  EXPECT_FALSE(e.get<eng::RadarBlip>()->enabled());
  eng::RaycastHit hit;
  // At height 1.6 along +z this ray would pass through the head at z = 10 if its collider still
  // took hits. The mask keeps the ground and the player out of the answer.
  EXPECT_FALSE(eng::PhysicsWorld::of(engine).raycast({{0, 1.6f, 0}, {0, 0, 1}}, hit, 50, eng::layerBit(eng::layers::Enemy)));
}

TEST_F(Enemies, ADeadEnemyFallsAwayFromTheShotInHalfASecondAndLiesOnTheGround) {
  GameObject& e = enemy("Enemy", {0, 0, 10});
  eng::EnemyHealth& h = health(e);
  h.restHeight = 0.3f;  // the body capsule's radius
  const glm::vec3 head0 = e.find("Head")->transform().position();
  zone(e, "Body").applyDamage(shot(500, {0, 1.6f, 0}));
  ASSERT_TRUE(h.dead());
  std::vector<float> fall, headHeight;
  // Entry f is recorded after f + 1 steps, so fall[9] is the tenth frame and fall[29] the
  // thirtieth, at half a second. The last ten frames show that the body has come to rest.
  for (int f = 0; f < 40; ++f) {
    frames(1);
    fall.push_back(h.deathFall());
    headHeight.push_back(e.find("Head")->transform().position().y);
  }
  // Over several frames, gathering speed, done at half a second (frame 30).
  EXPECT_GT(fall[9], 0.2f);
  EXPECT_LT(fall[9], 0.5f);
  EXPECT_LT(headHeight[9], head0.y);
  EXPECT_GT(headHeight[9], headHeight[19]);
  EXPECT_FLOAT_EQ(fall[29], 1.0f);
  EXPECT_EQ(headHeight[29], headHeight[39]) << "it stays where it fell";
  // Away from the shot (which came from -z): the head lies beyond the feet.
  const glm::vec3 head = e.find("Head")->transform().position();
  // The feet are at z = 10 and the head is 1.65 along the body, so lying flat away from the shot
  // puts it near 11.65. A fall towards the shooter would put it near 8.35.
  EXPECT_GT(head.z, 11.4f);
  EXPECT_NEAR(head.x, 0.0f, 1e-3f);
  // On the ground, not in it: the body's axis lies its radius above the ground.
  const glm::vec3 body = e.find("Body")->transform().position();
  EXPECT_NEAR(body.y, 0.3f, 0.01f);
  EXPECT_NEAR(head.y, 0.3f, 0.01f);
}

TEST_F(Enemies, SeenNearByItEngagesAndFiresAfterItsReaction) {
  GameObject& e = enemy("Enemy", {0, 0, 12});
  // The player is 12 away, well inside the range of 30, so for the first second only the field of
  // view keeps it from being noticed.
  face(e, {0, 0, 100});  // facing away: it notices only what is inside its view
  eng::EnemyAI& brain = ai(e);
  frames(60);
  EXPECT_EQ(brain.state(), State::Idle);
  player->transform().setPosition({0, 0, 24});  // in front of it, within half its range
  const double seen = until(1, [&] { return brain.state() == State::Engaging; });
  ASSERT_GE(seen, 0.0);
  EXPECT_LE(seen, 0.25);  // at its next look
  // This wait starts counting where the last one ended, at the moment of engaging, so it measures
  // the reaction alone. The tolerance of 0.05 is three frames.
  const double fired = until(2, [&] { return brain.shotsFired() > 0; });
  EXPECT_NEAR(fired, 0.5, 0.05) << "its reaction time";
  EXPECT_EQ(brain.hits(), 1);
  EXPECT_EQ(shooter->shotsAt(), 1);
  EXPECT_TRUE(brain.pose().aiming);
}

TEST_F(Enemies, APlayerNotYetInPlayIsNeverNoticedNorFiredAt) {
  GameObject& e = enemy("Enemy", {0, 0, 10});
  eng::EnemyAI& brain = ai(e);
  shooter->inPlay = false;
  // Two seconds is longer than a look and the half-second reaction together, at a distance where
  // it would otherwise engage. The same enemy fires once the flag is set, which shows that the
  // flag alone held it back.
  frames(120);
  EXPECT_FALSE(brain.seesTarget());
  EXPECT_EQ(brain.state(), State::Idle);
  EXPECT_EQ(brain.shotsFired(), 0);
  shooter->inPlay = true;
  EXPECT_GE(until(2, [&] { return brain.shotsFired() > 0; }), 0.0);
}

TEST_F(Enemies, AFarGlimpseMakesItSuspiciousAndEngagesOnlyIfItLasts) {
  // At 22 it is inside the range of 30 but beyond half of it, so the sight makes it suspicious
  // first instead of engaging at once.
  GameObject& e = enemy("Enemy", {0, 0, 22});
  eng::EnemyAI& brain = ai(e);
  brain.noticeTime = 1.0f;
  ASSERT_GE(until(1, [&] { return brain.state() == State::Suspicious; }), 0.0);
  // Out of sight before it was sure: it calms down after a while.
  GameObject& cover = wall({0, 1.5f, 5}, {6, 3, 0.5f});
  eng::PhysicsWorld::syncTransforms(cover);
  frames(30);
  EXPECT_EQ(brain.state(), State::Suspicious);
  EXPECT_GE(until(brain.suspicionTime + 1, [&] { return brain.state() == State::Idle; }), 0.0);
  EXPECT_EQ(brain.shotsFired(), 0);
  // Seen for long enough: it engages.
  engine.destroy(&cover);
  const double engaged = until(3, [&] { return brain.state() == State::Engaging; });
  // It looks only once every thinkInterval, so the moment it becomes sure can be off by one look
  // either way. The extra 0.05 allows for whole frames.
  EXPECT_GE(engaged, brain.noticeTime - brain.thinkInterval - 0.05);
  EXPECT_LE(engaged, brain.noticeTime + brain.thinkInterval + 0.05);
}

TEST_F(Enemies, SightIsShorterAgainstACrouchingOrProneAndBlockedByWalls) {
  struct Case {
    const char* posture;
    bool crouch, prone;
    float distance;
    bool seen;
  };
  // All are against a sight range of 30. The pairs bracket each posture's limit: between 15 and 25
  // for crouching, between 8 and 15 for prone.
  const Case cases[] = {
      {"standing", false, false, 25, true},  {"crouching", true, false, 25, false},
      {"crouching", true, false, 15, true},  {"prone", false, true, 15, false},
      {"prone", false, true, 8, true},
  };
  for (const Case& c : cases) {
    input->crouchHold = c.crouch;
    input->proneHold = c.prone;
    GameObject& e = enemy("Watcher", {0, 0, c.distance});
    eng::EnemyAI& brain = ai(e);
    frames(15);
    EXPECT_EQ(brain.seesTarget(), c.seen) << c.posture << " at " << c.distance;
    // Each watcher stands on the same line from the player, so an earlier one left in place would
    // stand in the way of the next.
    engine.destroy(&e);
    frames(1);
  }
  input->crouchHold = input->proneHold = false;
  // Once alerted it looks harder: a fifth farther.
  GameObject& alerted = enemy("Alerted", {0, 0, 33});
  eng::EnemyAI& watcher = ai(alerted);
  frames(15);
  EXPECT_FALSE(watcher.seesTarget());
  watcher.warn({0, 0, 0});
  frames(60);
  EXPECT_TRUE(watcher.seesTarget());
  engine.destroy(&alerted);
  frames(1);
  GameObject& e = enemy("BehindWall", {0, 0, 15});
  wall({0, 1.5f, 7}, {6, 3, 0.5f});
  eng::EnemyAI& brain = ai(e);
  frames(60);
  EXPECT_FALSE(brain.seesTarget());
  EXPECT_EQ(brain.state(), State::Idle);
}

TEST_F(Enemies, AShotNearByAlarmsItAFarOneMakesItSuspiciousBeyondItsReachNothing) {
  struct Case {
    float distance;
    State then;
  };
  // The noise reaches 50, so 55 is out of earshot, while 15 and 35 fall on either side of the
  // distance at which hearing it means alarm.
  for (const Case& c : {Case{15, State::Alert}, Case{35, State::Suspicious}, Case{55, State::Idle}}) {
    GameObject& e = enemy("Listener", {c.distance, 0, 0});
    GameObject& screen = wall({c.distance - 2, 1.5f, 0}, {0.5f, 3, 8});  // it can only hear
    eng::EnemyAI& brain = ai(e);
    frames(2);
    playerShotNoise({0, 1.6f, 0}, 50.0f);
    frames(20);
    EXPECT_EQ(brain.state(), c.then) << c.distance << " m";
    if (c.then == State::Alert) {
      // The noise is made at height 1.6 but the remembered place is on the ground, where an enemy
      // could walk to.
      EXPECT_LT(glm::length(brain.lastKnown() - glm::vec3(0, 0, 0)), 0.1f);
    }
    engine.destroy(&e);
    engine.destroy(&screen);
    frames(1);
  }
}

TEST_F(Enemies, AComradesShotsWithinEarshotTellWhereTheFightIs) {
  GameObject& near = enemy("Near", {30, 0, 60});
  GameObject& far = enemy("Far", {30, 0, 140});
  eng::EnemyAI& nearBy = ai(near);
  eng::EnemyAI& farOff = ai(far);
  frames(2);
  eng::Noise n;
  n.at = {0, 1.4f, 60};
  n.reach = 45.0f;
  n.byPlayer = false;
  // Neither the noise's place nor the player's, so finding it in lastKnown shows that it came from
  // the noise. Near is 30 from the shots, within their reach of 45; Far is about 85 away.
  n.aimedAt = {-10, 0, 20};
  eng::Battlefield::of(engine).makeNoise(n);
  frames(15);
  EXPECT_EQ(nearBy.state(), State::Alert);
  EXPECT_LT(glm::length(nearBy.lastKnown() - glm::vec3(-10, 0, 20)), 0.1f);
  EXPECT_EQ(farOff.state(), State::Idle);
}

TEST_F(Enemies, AHitAlarmsItAndItsSquadHearsItsCallAMomentLater) {
  GameObject& a = enemy("Hit", {20, 0, 40});
  GameObject& b = enemy("Mate", {24, 0, 40});
  GameObject& c = enemy("Stranger", {-20, 0, 40});
  // Each looks along +z with its back to the player, so none of them is alarmed by sight.
  for (GameObject* e : {&a, &b, &c}) face(*e, {e->transform().position().x, 0, 100});
  eng::EnemyAI& hit = ai(a);
  eng::EnemyAI& mate = ai(b);
  eng::EnemyAI& stranger = ai(c);
  hit.squad = {eng::Ref<eng::EnemyAI>(mate)};
  mate.squad = {eng::Ref<eng::EnemyAI>(hit)};
  frames(2);
  zone(a, "Body").applyDamage(shot(10, {0, 1.6f, 0}));
  // No frame is stepped after the hit, so the alarm, the flinch and the last known place must all
  // be set within applyDamage itself.
  EXPECT_EQ(hit.state(), State::Alert);
  EXPECT_GT(hit.pose().flinch, 0.9f);
  EXPECT_LT(glm::length(hit.lastKnown() - glm::vec3(0, 0, 0)), 0.1f);
  const double told = until(2, [&] { return mate.state() == State::Alert; });
  // The call takes callDelay to arrive, and the mate may act on it only at its next look. The 0.02
  // is a little over one frame.
  EXPECT_GE(told, mate.callDelay - 0.02);
  EXPECT_LE(told, mate.callDelay + mate.thinkInterval + 0.02);
  EXPECT_EQ(stranger.state(), State::Idle);
  frames(15);
  EXPECT_FLOAT_EQ(hit.pose().flinch, 0.0f);
}

TEST_F(Enemies, SeeingAComradeFallAlarmsItButNotBehindAWall) {
  GameObject& victim = enemy("Victim", {0, 0, 60});
  GameObject& witness = enemy("Witness", {6, 0, 62});
  GameObject& blind = enemy("Blind", {-8, 0, 60});
  wall({-4, 1.5f, 60}, {0.5f, 3, 6});
  eng::EnemyAI& seer = ai(witness);
  eng::EnemyAI& unseeing = ai(blind);
  frames(2);
  zone(victim, "Body").applyDamage(shot(500, {0, 1.6f, 0}));
  // Checked without stepping a frame, so witnesses are alarmed during the killing hit. The wall at
  // x = -4 crosses the line between Blind and the victim.
  EXPECT_EQ(seer.state(), State::Alert);
  EXPECT_EQ(unseeing.state(), State::Idle);
}

TEST_F(Enemies, LostFromSightItSearchesTheLastKnownPlaceThenGoesBackToItsPost) {
  GameObject& e = enemy("Hunter", {0, 0, 20});
  eng::EnemyAI& brain = ai(e);
  brain.tactics = eng::EnemyAI::Tactics::Cover;  // may move
  brain.arena = eng::Ref<eng::ArenaMap>(engine.create("Arena").add<eng::ArenaMap>());
  brain.memory = 2.0f;
  brain.searchTime = 3.0f;
  ASSERT_GE(until(2, [&] { return brain.state() == State::Engaging; }), 0.0);
  // The player slips behind a wall, then away from where it was seen.
  wall({0, 1.5f, 10}, {8, 3, 0.5f});
  frames(2);
  // From here the player is about 45 from the enemy and 40 from the place it will search. Both are
  // beyond even the alerted sight range of 36, so it can't find the player again and end the
  // search early.
  player->transform().setPosition({-40, 0, 0});
  const double searching = until(5, [&] { return brain.state() == State::Searching; });
  // Two frames have already passed behind the wall when this wait begins, so it can measure
  // slightly less than the full memory.
  EXPECT_GE(searching, brain.memory - 0.05);
  EXPECT_LE(searching, brain.memory + 0.5);
  EXPECT_LT(glm::length(brain.lastKnown() - glm::vec3(0, 0, 0)), 0.1f);
  // It goes round the wall to where the player was, and looks around there for its search time.
  EXPECT_GE(until(20, [&] { return glm::length(e.transform().position() - glm::vec3(0, 0, 0)) < 1.0f; }), 0.0);
  EXPECT_EQ(brain.state(), State::Searching);
  const double idle = until(brain.searchTime + 2, [&] { return brain.state() == State::Idle; });
  EXPECT_GE(idle, brain.searchTime - 0.5);
  // No post was ever set: it is the place where the enemy was created.
  EXPECT_GE(until(30, [&] { return glm::length(e.transform().position() - glm::vec3(0, 0, 20)) < 0.5f; }), 0.0)
      << "back at its post";
}

TEST_F(Enemies, HitsFallWithDistanceAndAgainstACrouchingProneOrMovingPlayer) {
  // Shots from 50 draws each, at a fixed seed: the share that hit.
  auto rate = [&](float distance, bool crouch, bool prone, bool moving) {
    input->crouchHold = crouch;
    input->proneHold = prone;
    GameObject& e = enemy("Shooter", {0, 0, distance});
    // A sight range of 200 keeps the player in view at 40 and in every posture, so only the chance
    // to hit differs between the calls.
    eng::EnemyAI& brain = ai(e, 200.0f);
    brain.accuracy = 0.9f;
    brain.accurateRange = 20.0f;
    brain.reaction = 0.0f;
    brain.burstPause = 0.1f;
    eng::VirtualInput& stick = eng::VirtualInput::of(engine);
    // Stops at 60 shots or after 1800 frames, which is 30 seconds. No reaction time and a short
    // pause between bursts let the shots fit in that time.
    for (int i = 0; i < 60 * 30 && brain.shotsFired() < 60; ++i) {
      // The direction changes each second, -1 first and then 1, so the player keeps moving but
      // stays near its start.
      if (moving) stick.setAxis("Horizontal", (i / 60) % 2 ? 1.0f : -1.0f);
      frames(1);
    }
    stick.setAxis("Horizontal", 0.0f);
    // The next call measures its distance from the origin, so the player has to be put back there.
    // Posture needs no reset, because each call sets both flags at its start.
    player->transform().setPosition({0, 0, 0});
    // The max avoids dividing by zero if nothing was fired; the share is then 0.
    const float share = static_cast<float>(brain.hits()) / static_cast<float>(std::max(1, brain.shotsFired()));
    engine.destroy(&e);
    frames(1);
    return share;
  };
  const float near = rate(8, false, false, false);
  const float far = rate(40, false, false, false);

  // The other limits are shares of this rate. If near were 0.8, far would have to be under 0.4,
  // crouching under 0.72, prone under 0.56 and moving under 0.64.
  EXPECT_GT(near, 0.6f);
  EXPECT_LT(far, near * 0.5f);
  EXPECT_LT(rate(8, true, false, false), near * 0.9f);
  EXPECT_LT(rate(8, false, true, false), near * 0.7f);
  EXPECT_LT(rate(8, false, false, true), near * 0.8f);
}

TEST_F(Enemies, NoShotsAtADeadPlayerAndTheSameSeedFightsTheSameWay) {
  // Captures nothing and makes its own engine and player, so the seed is the only thing that can
  // differ between runs and the fixture's world plays no part.
  auto run = [](std::uint64_t seed) {
    eng::Engine engine(seed);
    GameObject& ground = engine.create("Ground");
    ground.addWith<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {100, 1, 100}; });
    ground.transform().localPosition = {0, -0.5f, 0};
    GameObject& p = engine.create("Player");
    p.add<eng::CharacterController>();
    auto& player = p.add<eng::ShooterPlayer>();
    // Enough hit points to outlast a minute of fire, since this player is not invulnerable and
    // must be killed later.
    player.maximumHitPoints = player.hitPoints = 1e6f;
    GameObject& e = engine.create("Enemy");
    e.transform().localPosition = {0, 0, 15};
    e.transform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    auto& brain = e.addWith<eng::EnemyAI>([](eng::EnemyAI& a) {
      a.accuracy = 0.5f;
      a.tactics = eng::EnemyAI::Tactics::Hold;
    });
    for (int i = 0; i < 60 * 60; ++i) engine.step(1.0 / 60);
    const std::pair<int, int> out{brain.shotsFired(), brain.hits()};
    // Lowered to 10 so that the 20 damage kills. The shot count was taken before this, and ten
    // more seconds must not raise it.
    player.maximumHitPoints = player.hitPoints = 10;
    player.applyDamage(20);
    for (int i = 0; i < 60 * 10; ++i) engine.step(1.0 / 60);
    EXPECT_EQ(brain.shotsFired(), out.first) << "fired at a dead player";
    return out;
  };
  const auto a = run(7), b = run(7);
  EXPECT_EQ(a, b);
  EXPECT_GT(a.first, 50);
  EXPECT_GT(a.second, 5);
  EXPECT_LT(a.second, a.first);
}

TEST_F(Enemies, PatrolBetweenTheirPointsUntilTheyNoticeThePlayer) {
  GameObject& e = enemy("Walker", {-20, 0, 40});
  eng::EnemyAI& brain = e.addWith<eng::EnemyAI>([](eng::EnemyAI& a) {
    // The player is about 45 away, and still 36 from the second point, so it is never noticed and
    // the patrol is not interrupted.
    a.sightRange = 10.0f;
    a.walkSpeed = 2.0f;
    a.patrolPoints = {{-20, 0, 40}, {-20, 0, 30}};
  });
  frames(60 * 3);  // walks towards the second point, 2 units a second after turning round
  // Three seconds at 2 units a second would bring it to z = 34 at most. The limit of 36 leaves a
  // second for turning round.
  EXPECT_LT(e.transform().position().z, 36.0f);
  EXPECT_GT(e.transform().position().z, 30.0f);
  // The body's collider went with it.
  eng::RaycastHit hit;
  // The ray crosses the patrol line from the side at the enemy's present z, so a collider left
  // behind at z = 40 would be missed.
  ASSERT_TRUE(eng::PhysicsWorld::of(engine).raycast({{-25, 0.9f, e.transform().position().z}, {1, 0, 0}}, hit));
  EXPECT_EQ(hit.object()->name(), "Body");
  EXPECT_FALSE(brain.seesTarget());
}

}  // namespace
}  // namespace shooter_test
