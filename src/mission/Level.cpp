/*
 * Sets up a mission in start() and then reacts to calls made by name. start() places the player,
 * applies radar and camera ranges, works out the weapon slot and arms the player through
 * LoadLevel. Showing the controls is separate and may come before or after; updateInPlay joins the
 * two. Deaths raise the kill count, and either the full total or EndMission reports to the level
 * manager.
 */
#include "mission/Level.h"

#include "mission/ChangeWeapons.h"
#include "mission/LevelManager.h"
#include "mission/SetPosition.h"
#include "platform/shooter/ShooterPlayer.h"
#include "state/Prefs.h"

namespace game {

void Level::start() {
  if (eng::AudioSource* source = object().get<eng::AudioSource>(); source && levelMusic)
    source->playOneShot(levelMusic);
  if (SetPosition* start = playerPosition.get()) {
    // The start point needs to know whom to move before it is asked to do so.
    start->Player = Player;
    start->SetPositionPlayer();
  }
  save::set(Prefs(*this), save::kEnemies, numberOfEnemies);
  if (eng::RadarMap* radar = _RadarMap.get()) radar->setRadarDistance(RadarDistance);
  if (eng::Camera* cam = _CameraFarSettings.get()) cam->farClip = CameraFar;
  // The weapon swapper sits on the inventory's object and is looked up here because LoadLevel
  // writes the swap pair into it.
  if (eng::WeaponInventory* inventory = _WeaponInventory.get())
    _ChangeWeapons = eng::Ref<ChangeWeapons>(inventory->object().get<ChangeWeapons>());
  // First holds the saved weapon index, then the slot made from it: index 3 becomes slot 5 with an
  // armory weapon equipped, otherwise slot 4.
  equipedWeapn = save::get(Prefs(*this), save::kEquippedWeapon);
  log("Equiped Weapon__" + std::to_string(equipedWeapn));
  log("Equipment__" + std::to_string(save::get(Prefs(*this), save::kArmoryWeaponEquipped)));
  // Unlike the log line above and the single-scene mission, an absent key
  // counts as an armory weapon equipped here.
  equipedWeapn = save::get(Prefs(*this), save::kArmoryWeaponEquipped.orElse(1)) == 1 ? armorySlot(equipedWeapn)
                                                                                       : equipedWeapn + 1;
  log("Equiped Weapon After__" + std::to_string(equipedWeapn));
  LoadLevel();
  // Set only after LoadLevel, so the player is not in play before being armed, even if the
  // controls were shown earlier.
  started_ = true;
  updateInPlay();
}

void Level::LoadLevel() {
  eng::WeaponInventory* inventory = _WeaponInventory.get();
  ChangeWeapons* swap = _ChangeWeapons.get();
  // A sniper mission starts on slot 13. The first swap goes to weapon_2, the equipped slot, and
  // later swaps alternate between slot 7 and that one. Other missions start on the equipped slot
  // and swap with slot 1.
  const int first = IsSniperMission ? kSniperStartSlot : equipedWeapn;
  if (inventory) startSequence(inventory->selectWeapon(first, false, false));
  if (swap) {
    swap->weapon_1 = IsSniperMission ? kSniperSwapSlot : equipedWeapn;
    swap->weapon_2 = IsSniperMission ? equipedWeapn : kSwapPartnerSlot;
  }
  show(Player, true);
}

void Level::showControls(bool on) {
  // Child 0 of the canvas is left alone; only children 1 to 3 follow the controls.
  if (eng::GameObject* canvas = FpsCanvasControls.get())
    for (std::size_t i = 1; i <= 3; ++i)
      if (eng::GameObject* group = canvas->child(i)) group->setActive(on);
  show(Player_Controls, on);
  if (eng::RadarMap* radar = _RadarMap.get()) radar->object().setActive(on);
  for (const auto& blip : enemiesRadarBlips)
    if (eng::RadarBlip* b = blip.get()) b->setEnabled(on);
}

void Level::EnableControls() {
  showControls(true);
  controlsShown_ = true;
  updateInPlay();
}

void Level::DisableControls() {
  showControls(false);
  controlsShown_ = false;
  updateInPlay();
}

// The intro's cut-scene and briefing run side by side, so either may end
// first: enemies hold their fire and the consumables wait until both have.
void Level::updateInPlay() {
  if (eng::GameObject* p = Player.get())
    if (auto* shooter = p->get<eng::ShooterPlayer>()) shooter->inPlay = started_ && controlsShown_;
}

// Counts a kill for this level and for the saved total, without testing whether the mission is
// complete.
void Level::AddEnemyKills() {
  ++enemyKills;
  save::add(Prefs(*this), save::kKills, 1);
}

void Level::EnemyDied() {
  AddEnemyKills();
  // The count only rises, so equality reports completion once: with 5 enemies the fifth death does
  // it and a sixth does not. A total of 0 is never matched, since the count is already 1 at the
  // first test.
  if (enemyKills == numberOfEnemies)
    if (LevelManager* manager = _levelManager.get()) manager->LevelComplete(enemyKills);
}

void Level::EndMission() {
  // Completes with the kills so far, whether or not the total was reached.
  if (LevelManager* manager = _levelManager.get()) manager->LevelComplete(enemyKills);
  log("Level Completed");
}

const eng::MethodTable& Level::methodTable() {
  static const eng::MethodTable t{
      eng::method("EnableControls", &Level::EnableControls), eng::method("DisableControls", &Level::DisableControls),
      eng::method("EnemyDied", &Level::EnemyDied),           eng::method("AddEnemyKills", &Level::AddEnemyKills),
      eng::method("EndMission", &Level::EndMission),
  };
  return t;
}

}  // namespace game
