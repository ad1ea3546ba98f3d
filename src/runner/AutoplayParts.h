// The pieces the campaign bot is made of, shared by its source files: what
// it reads off the screen, the walking grid it plans on, the pilot that
// fights one mission attempt, and the menu player that spends and chooses.
// Everything here acts only through what a player has: buttons pressed by
// path, the on-screen joystick, look and fire controls, and what is visible.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/physics/NavGrid.h"

namespace eng {
class Camera;
class Collider;
class ArenaMap;
class EnemyHealth;
class InputState;
class PhysicsWorld;
class ShooterPlayer;
class TouchButton;
class WeaponInventory;
namespace ui {
class Button;
}
}  // namespace eng

namespace game {
class SmoothMouseLook;
}

namespace runner::autoplay {

// --- reading the screen ------------------------------------------------------

// The object at `path` when it is on screen (active in the hierarchy).
eng::GameObject* visible(eng::Engine& engine, std::string_view path);
// The usable button at `path`, if a player could press it now.
eng::ui::Button* pressable(eng::Engine& engine, std::string_view path);
// Presses the button at `path`; false when it is missing, hidden or not usable.
bool press(eng::Engine& engine, std::string_view path);
// The text of the visible label at `path` (empty when there is none).
std::string textAt(eng::Engine& engine, std::string_view path);
// The whole number a visible label shows ("45 %" reads 45).
std::optional<int> numberAt(eng::Engine& engine, std::string_view path);

// --- fighting one mission attempt --------------------------------------------

// How well the pilot plays. The strong pilot sees every enemy in the open
// around it, aims at once, straight and as fast as a swipe goes, and fires
// only while the view's ray is on an enemy. The human-like one sees what is
// in front of it, takes a moment to react to each new enemy, turns at a
// hand's speed and eases into its aim, aims at the body with an error that
// grows with distance and with the target's motion, fires in bursts where
// it believes its aim to be, takes cover when it is hurt under fire and
// heals there, and turns to where hits come from.
struct PilotSkill {
  enum class Level { Strong, Human };
  Level level = Level::Strong;
  float sightLimit = 160.0f;      // farthest enemy it notices
  float viewCone = 360.0f;        // degrees across what it notices (near by it notices all)
  double reactionMin = 0.0, reactionMax = 0.0;  // seconds to a new enemy
  float turnRate = 480.0f;        // degrees a second at most
  float easing = 0.0f;            // share of the turn left made in a second (0: all at once)
  float aimError = 0.0f;          // degrees of spread near by
  float errorPerMetre = 0.0f;
  float errorPerSpeed = 0.0f;     // degrees per unit a second of the target's motion
  bool aimsAtHead = true;
  float medkitBelow = 45.0f;
  bool takesCover = false;
  float coverBelow = 0.0f;        // hides when hurt under fire below this health
  bool dodgesGrenades = false;    // runs from an enemy's grenade that lands near

  static PilotSkill strong() { return {}; }
  static PilotSkill human();
};

// One attempt at a mission in play: it looks for the nearest enemy it can
// see, turns to it with the look input, fires while the middle of the view
// is on an enemy, throws grenades at groups, uses a medkit when hurt,
// switches to the weapon that suits the distance, stands up when lying
// down, and walks (joystick axes) to a destination marker or towards the
// enemies it cannot see yet; all as well as its skill allows. Its own
// random numbers (aim error, reaction) come from `seed`, not the game's.
class Pilot {
 public:
  explicit Pilot(eng::Engine& engine, PilotSkill skill = PilotSkill::strong(), std::uint64_t seed = 1);
  ~Pilot();
  Pilot(const Pilot&) = delete;
  Pilot& operator=(const Pilot&) = delete;
  // One decision before a frame while the controls are on screen.
  void act();
  // Lets go of every control (the controls went away or the attempt ended).
  void releaseAll();
  int grenadesThrown() const { return grenades_; }
  int medkitsUsed() const { return medkits_; }
  int coverTaken() const { return coverTaken_; }

 private:
  struct Seen {
    eng::Ref<eng::EnemyHealth> enemy;
    glm::vec3 aim{0.0f};  // the point to shoot at: the head, or the middle of a plane
    float distance = 0.0f;
  };
  struct Known {
    float damage = 0.0f;
    float interval = 1.0f;
    float range = 0.0f;
    float dps() const { return interval > 0 ? damage / interval : damage; }
  };

  bool bind();
  // What the level holds that the pilot looks for, gathered again now and then.
  void survey();
  std::vector<eng::EnemyHealth*> livingEnemies() const;
  void perceive();
  std::optional<glm::vec3> aimPointOf(eng::EnemyHealth& enemy) const;
  bool inSight(eng::EnemyHealth& enemy, glm::vec3 point) const;
  glm::vec3 eye() const;
  void look(float yawDegrees, float pitchDegrees);
  bool onTarget() const;
  void chooseWeapon();
  bool tryGrenade();
  void useMedkit();
  void standUp();
  // The human-like pilot: an aim error that drifts; hiding when hurt.
  glm::vec2 aimError(float distance, float targetSpeed);
  void takeCover();
  void leaveCover();
  bool wantsFire(glm::vec3 aim);
  void watchGrenades();
  bool noticed(glm::vec3 at, float distance) const;
  void walk();
  void steer(glm::vec2 direction);
  void holdFire(bool down);

  eng::Engine& engine_;
  PilotSkill skill_;
  eng::Random random_;
  eng::Ref<eng::ShooterPlayer> player_;
  eng::Ref<game::SmoothMouseLook> look_;
  eng::Ref<eng::WeaponInventory> weapons_;
  eng::Ref<eng::InputState> input_;
  eng::Ref<eng::Camera> camera_;
  eng::Ref<eng::GameObject> level_;
  eng::Ref<eng::TouchButton> fire_;
  eng::Ref<eng::TouchButton> swap_;
  eng::Ref<eng::TouchButton> crouch_;
  eng::Ref<eng::TouchButton> prone_;

  eng::NavGrid grid_;
  double nextSurveyAt_ = 0.0;
  struct Enemy {
    eng::Ref<eng::EnemyHealth> health;
    eng::Ref<eng::Collider> aim;   // the head, or the first part that is not
    eng::Ref<eng::Collider> body;  // the first part that is not the head, or the aim
  };
  std::vector<Enemy> enemies_;
  std::vector<eng::Ref<eng::GameObject>> destinations_;
  std::vector<Seen> seen_;
  std::optional<Seen> target_;
  struct Aimed {
    glm::vec3 at{0.0f};
    std::uint64_t frame = 0;
  };
  std::map<const eng::EnemyHealth*, Aimed> lastAim_;  // looked up only, never walked
  double nextLookAt_ = 0.0;
  // What each inventory slot held when it was in hand, and which slot the
  // swap button led to from it in this attempt.
  std::map<int, Known> knownWeapons_;
  std::map<int, int> swapsTo_;
  int lastSlot_ = -1;
  bool swapPending_ = false;
  double nextSwapAt_ = 0.0;
  double nextStandAt_ = 0.0;
  double nextGrenadeAt_ = 0.0;
  std::optional<glm::vec3> grenadeAim_;
  double grenadeAimUntil_ = 0.0;
  int grenades_ = 0;
  int medkits_ = 0;
  bool firing_ = false;

  // Reacting and aiming like a person.
  double aimFrom_ = 0.0;
  const eng::EnemyHealth* reactedTo_ = nullptr;
  glm::vec2 error_{0.0f};
  glm::vec2 errorGoal_{0.0f};
  double nextErrorAt_ = 0.0;
  double burstUntil_ = 0.0;
  double restUntil_ = 0.0;
  // Hiding.
  eng::Ref<eng::ArenaMap> arenaMap_;
  std::optional<glm::vec2> coverGoal_;
  bool coverLow_ = false;
  bool inCover_ = false;
  double coverSince_ = 0.0;
  double nextCoverAt_ = 0.0;
  int coverTaken_ = 0;
  glm::vec2 dodgeAway_{0.0f};
  double dodgeUntil_ = 0.0;

  std::vector<glm::vec2> route_;
  std::optional<glm::vec2> routeGoal_;
  double replanAt_ = 0.0;
  glm::vec2 progressFrom_{0.0f};
  double progressCheckAt_ = 0.0;
  double sidestepUntil_ = 0.0;
  float sidestepSign_ = 1.0f;
  bool walking_ = false;
};

// --- the menu ----------------------------------------------------------------

// The menu scene as a player goes through it: past the first-run panels, to
// the armory to learn the weapons and buy a better one when the coins (and
// gold bricks) allow, to the mission map for the highest open mission, and
// on the briefing panel buys medkits and grenades with spare gold and
// presses Play. Spending is announced on `out` before the button is pressed,
// so that a reader of the lines never sees less than was spent.
class MenuPlayer {
 public:
  MenuPlayer(eng::Engine& engine, std::ostream& out);
  // Called when "Main" has been loaded afresh.
  void enterScene();
  // One decision; the campaign driver calls it at a player's pace.
  void act();
  // The weapon in hand keeps losing: equip another owned one at the next
  // visit to the armory. False when there is no other to take.
  bool blameEquipped();

 private:
  struct WeaponInfo {
    int price = 0;    // the configured price, learned while it was unowned
    int rating = 0;   // damage rating times fire-rate rating, as the armory shows them
    bool owned = false;
  };
  void armory();
  void briefing();
  void map();
  std::optional<std::string> upgradeTarget() const;
  const std::string& equipped() const { return equipped_.empty() ? firstShown_ : equipped_; }
  int balance(std::string_view counter) const;
  void say(const std::string& line);

  eng::Engine& engine_;
  std::ostream& out_;
  std::map<std::string, WeaponInfo> weapons_;
  std::string equipped_;
  std::set<std::string> blamed_;
  // The armory visit of this menu load: scanning the carousel, then buying.
  bool scanned_ = false;
  std::string firstShown_;
  int scanSteps_ = 0;
  int seekSteps_ = 0;
  std::optional<std::string> buying_;
  bool leaveArmory_ = false;
  bool briefingArmoryTried_ = false;
  int chosen_ = 0;
  bool playPressed_ = false;
};

}  // namespace runner::autoplay
