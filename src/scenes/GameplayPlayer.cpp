// The player rig of the mission scene: body, camera, look, weapons and
// grenades, and the effects of the fight around it.
#include <glm/gtc/quaternion.hpp>

#include "content/Missions.h"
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

eng::Weapon weaponFrom(const content::CarriedWeapon& w, glm::vec4 color) {
  return eng::Weapon{w.name, w.damage, w.fireInterval, w.range, w.recoil, color};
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
  shooter.onHeadShot.add(player.add<game::HeadShotRecord>(), "CountHeadshot");

  eng::GameObject& cam = engine.create("MainCamera", &player);
  cam.setTag("MainCamera");
  cam.transform().localPosition = {0, shooter.standingEyeHeight, 0};
  eng::Camera& camera = cam.add<eng::Camera>();
  camera.farClip = 120.0f;
  eng::CameraRig& cameraRig = cam.add<eng::CameraRig>();
  cameraRig.playerObj = eng::Ref<eng::GameObject>(player);
  game::SmoothMouseLook& look = cam.add<game::SmoothMouseLook>();
  // For the fighter planes of the airdrop missions; their level turns it on.
  game::Autofire& autofire = cam.add<game::Autofire>();
  autofire._InputState = eng::Ref<eng::InputState>(input);
  autofire.setEnabled(false);
  eng::GrenadeThrower& grenades = cam.add<eng::GrenadeThrower>();
  grenades.owner = eng::Ref<eng::ShooterPlayer>(shooter);
  eng::AudioSource& sound = cam.add<eng::AudioSource>();

  eng::GameObject& hands = engine.create("Weapons", &cam);
  eng::WeaponInventory& inventory = hands.add<eng::WeaponInventory>();
  game::ChangeWeapons& swap = hands.add<game::ChangeWeapons>();
  swap._WeaponInventory = eng::Ref<eng::WeaponInventory>(inventory);
  eng::GameObject& model = engine.create("WeaponModel", &hands);
  model.transform().localPosition = {0.22f, -0.22f, 0.55f};
  model.transform().localScale = {0.07f, 0.1f, 0.5f};
  eng::Shape& gun = model.add<eng::Shape>();

  // Slot 1 the swap partner, armory weapon n at slot n + 2, slot 13 the sniper rifle.
  const content::Missions& m = ctx.content.missions;
  inventory.weapons[game::Level::kSwapPartnerSlot] = weaponFrom(m.swapPartner, {0.2f, 0.2f, 0.2f, 1});
  for (std::size_t i = 0; i < m.armory.size(); ++i) {
    const int slot = kFirstArmorySlot + static_cast<int>(i);
    if (slot == game::Level::kSniperStartSlot) break;  // that slot is the sniper rifle's
    const float shade = 0.15f + 0.07f * static_cast<float>(i % 8);
    inventory.weapons[slot] = weaponFrom(m.armory[i], {shade, 0.18f, 0.12f, 1});
  }
  inventory.weapons[game::Level::kSniperStartSlot] = weaponFrom(m.sniperRifle, {0.25f, 0.3f, 0.2f, 1});
  inventory.camera = eng::Ref<eng::Camera>(camera);
  inventory.input = eng::Ref<eng::InputState>(input);
  inventory.owner = eng::Ref<eng::ShooterPlayer>(shooter);
  inventory.look = eng::Ref<eng::LookControl>(&look);
  inventory.model = eng::Ref<eng::Shape>(gun);
  inventory.sound = eng::Ref<eng::AudioSource>(sound);
  inventory.shotClip = ctx.clips.make("PlayerShot", 0.18, eng::ClipLibrary::Voice::Noise);
  inventory.hitClip = ctx.clips.make("HitMarker", 0.06, eng::ClipLibrary::Voice::Click, 1500.0f);
  inventory.headHitClip = ctx.clips.make("HeadHitMarker", 0.1, eng::ClipLibrary::Voice::Click, 2400.0f);
  inventory.killClip = ctx.clips.make("KillMarker", 0.2, eng::ClipLibrary::Voice::Tone, 660.0f);

  eng::GameObject& effects = engine.create("Effects");
  eng::FightEffects& fight = effects.add<eng::FightEffects>();
  fight.player = eng::Ref<eng::ShooterPlayer>(shooter);
  fight.look = eng::Ref<eng::LookControl>(&look);
  fight.sound = eng::Ref<eng::AudioSource>(effects.add<eng::AudioSource>());
  fight.blastClip = ctx.clips.make("Blast", 0.9, eng::ClipLibrary::Voice::Noise, 60.0f);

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
