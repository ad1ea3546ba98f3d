// The player rig of the mission scene: body, camera, look, weapons and
// grenades, and the effects of the fight around it.
#include <glm/gtc/quaternion.hpp>

#include "content/Armory.h"
#include "mission/Autofire.h"
#include "mission/ChangeWeapons.h"
#include "mission/HeadShotRecord.h"
#include "mission/Level.h"
#include "mission/SmoothMouseLook.h"
#include "platform/physics/CharacterController.h"
#include "platform/shooter/CameraRig.h"
#include "platform/shooter/FightEffects.h"
#include "platform/shooter/Grenades.h"
#include "scenes/GameplayParts.h"

namespace scenes::gameplay {

namespace {

// A weapon of the weapon table as the inventory carries it: its model in
// the player's hands, its own shot.
template <class TableWeapon>
eng::Weapon carried(const SceneContext& ctx, const TableWeapon& w) {
  const content::WeaponFigures& f = w.figures;
  return eng::Weapon{w.name,
                     f.damage,
                     f.fireInterval,
                     f.range,
                     f.recoil,
                     ctx.models().heldWeapon(w.name),
                     ctx.clips.takes(w.shotSound)};
}

}  // namespace

void buildPlayer(eng::Engine& engine, const SceneContext& ctx, Rig& rig) {
  eng::GameObject& player = engine.create("Player");
  player.setTag("Player");
  player.setLayer(eng::layers::Player);
  player.setActive(false);  // shown by the level's start
  player.add<eng::CharacterController>();
  eng::InputState& input = player.add<eng::InputState>();
  eng::ShooterPlayer& shooter = player.add<eng::ShooterPlayer>();
  shooter.inPlay = false;  // until the scene hands the player control
  shooter.onHeadShot.add(player.add<game::HeadShotRecord>(), "CountHeadshot");

  eng::GameObject& cam = engine.create("MainCamera", &player);
  cam.setTag("MainCamera");
  cam.transform().localPosition = {0, shooter.standingEyeHeight, 0};
  eng::Camera& camera = cam.add<eng::Camera>();
  camera.farClip = 120.0f;
  eng::CameraRig& cameraRig = cam.add<eng::CameraRig>();
  cameraRig.playerObj = eng::Ref<eng::GameObject>(player);
  game::SmoothMouseLook& look = cam.add<game::SmoothMouseLook>();
  // For the fighter planes of the air-raid missions; their level turns it on (PlayerAutofire).
  game::Autofire& autofire = cam.add<game::Autofire>();
  autofire._InputState = eng::Ref<eng::InputState>(input);
  autofire.setEnabled(false);
  eng::GrenadeThrower& grenades = cam.add<eng::GrenadeThrower>();
  grenades.owner = eng::Ref<eng::ShooterPlayer>(shooter);
  eng::AudioSource& sound = cam.add<eng::AudioSource>();
  cam.add<eng::AudioListener>();
  grenades.explosionSound = ctx.clips.sound("Explosion.Grenade");
  shooter.voice = eng::Ref<eng::AudioSource>(sound);
  shooter.hurtSound = ctx.clips.sound("Voice.Hurt");
  shooter.deathSound = ctx.clips.sound("Voice.Death");

  eng::GameObject& hands = engine.create("Weapons", &cam);
  eng::WeaponInventory& inventory = hands.add<eng::WeaponInventory>();
  game::ChangeWeapons& swap = hands.add<game::ChangeWeapons>();
  swap._WeaponInventory = eng::Ref<eng::WeaponInventory>(inventory);
  eng::GameObject& model = engine.create("WeaponModel", &hands);
  // The grip low on the right, the muzzle along the view, a little smaller
  // than life so that it leaves the view open.
  model.transform().localPosition = {0.21f, -0.2f, 0.3f};
  model.transform().localScale = glm::vec3(0.6f);
  model.transform().setLocalEulerAngles({1.0f, -4.0f, 0.0f});
  eng::MeshShape& gun = model.add<eng::MeshShape>();

  // Slot 1 the swap partner, armory weapon n at slot n + 2, slot 13 the sniper rifle.
  const content::Armory& table = ctx.content.armory;
  inventory.weapons[game::Level::kSwapPartnerSlot] = carried(ctx, table.swapPartner);
  for (std::size_t i = 0; i < table.weapons.size(); ++i)
    inventory.weapons[game::Level::armorySlot(static_cast<int>(i))] = carried(ctx, table.weapons[i]);
  inventory.weapons[game::Level::kSniperStartSlot] = carried(ctx, table.weapons[table.sniperRifle]);
  inventory.camera = eng::Ref<eng::Camera>(camera);
  inventory.input = eng::Ref<eng::InputState>(input);
  inventory.owner = eng::Ref<eng::ShooterPlayer>(shooter);
  inventory.look = eng::Ref<eng::LookControl>(&look);
  inventory.model = eng::Ref<eng::MeshShape>(gun);
  inventory.sound = eng::Ref<eng::AudioSource>(sound);
  inventory.drawSound = ctx.clips.sound("Weapon.Reload");
  inventory.emptySound = ctx.clips.sound("Weapon.Empty");
  inventory.impactSounds = {ctx.clips.sound("Impact.Flesh"), ctx.clips.sound("Impact.Hard"),
                            ctx.clips.sound("Impact.Ground")};
  inventory.hitClip = ctx.clips.sound("Hit.Marker");
  inventory.headHitClip = ctx.clips.sound("Hit.Head");
  inventory.killClip = ctx.clips.sound("Hit.Kill");

  eng::GameObject& effects = engine.create("Effects");
  eng::FightEffects& fight = effects.add<eng::FightEffects>();
  fight.player = eng::Ref<eng::ShooterPlayer>(shooter);
  fight.look = eng::Ref<eng::LookControl>(&look);

  shooter.input = eng::Ref<eng::InputState>(input);
  shooter.view = eng::Ref<eng::GameObject>(cam);
  shooter.look = eng::Ref<eng::LookControl>(&look);
  cameraRig.look = eng::Ref<eng::LookControl>(&look);

  rig.player = &player;
  rig.camera = &cam;
  rig.shooter = &shooter;
  rig.input = &input;
  rig.weapons = &inventory;
  rig.look = &look;
}

}  // namespace scenes::gameplay
