/*
 * Drives the scene by timers set in start(): the instructions at 0.1 seconds and the mission 1
 * set-up at 0.2, both of which do nothing for other mission numbers. InstructionsCompleted() runs
 * ShowInstructions() again to pass from the instructions into play, and EnemyDied() counts up to
 * the completion dialog. Delayed switches run as sequences through SetObject() and SetBgSound().
 */
#include "mission/MyGameManager.h"

#include "mission/ChangeWeapons.h"
#include "mission/MissionEnd.h"
#include "platform/core/Engine.h"
#include "state/MyCoinManager.h"
#include "state/Prefs.h"

namespace game {

void MyGameManager::awake() {
  // All enemies start hidden; LoadLevelData() later shows just the first.
  for (const auto& enemy : Enemies)
    show(enemy, false);
  _AudioSource = eng::Ref<eng::AudioSource>(object().get<eng::AudioSource>());
  eng::WeaponInventory* inventory = _WeaponInventory.get();
  _ChangeWeapons = eng::Ref<ChangeWeapons>(inventory ? inventory->object().get<ChangeWeapons>() : nullptr);
  // Unlike the mission scene, a missing "Equipment" counts as not 1 here.
  const eng::SaveStore& prefs = Prefs(*this);
  // The saved number is shifted by 2 when the armory flag is 1 and by 1 otherwise: a saved 3
  // becomes 5 or 4.
  equipedWeapn = save::get(prefs, save::kEquippedWeapon) + (save::get(prefs, save::kArmoryWeaponEquipped) == 1 ? 2 : 1);
}

void MyGameManager::start() {
  levelNumber = save::get(Prefs(*this), save::kLevelNumber);
  // Gives normal speed even if a screen such as MissionEnd's pause had set the scale to 0.
  engine().time().timeScale = 1.0;
  if (levelNumber != 1)
    if (eng::GameObject* actions = OtherMission.get()) actions->setActive(true);
  invoke("ShowInstructions", 0.1);
  invoke("LoadLevelData", 0.2);
}

void MyGameManager::ShowInstructions() {
  if (levelNumber != 1) return;
  // The counter starts at 1, so the first call shows the instructions and later calls take the
  // branch that brings up the controls and music.
  if (instructionsCounter == 1) {
    show(instructions, true);
  } else {
    show(Ammo, true);
    startSequence(SetObject(SpyCam, false, 0.1f));
    startSequence(SetObject(GameControls, true, 0.1f));
    startSequence(SetBgSound(true, 0.1f));
  }
  ++instructionsCounter;
}

void MyGameManager::LoadLevelData() {
  if (levelNumber != 1) return;
  instructionsNumber = 2;
  if (eng::WeaponInventory* inventory = _WeaponInventory.get())
    startSequence(inventory->selectWeapon(kStartSlot, false, false));
  if (ChangeWeapons* swap = _ChangeWeapons.get()) {
    // ChangeWeapons receives a fixed first weapon and, as the second, the number awake() worked
    // out from the save.
    swap->weapon_1 = kFirstSwapWeapon;
    swap->weapon_2 = equipedWeapn;
  }
  show(Player, true);
  if (eng::InputState* input = _InputState.get()) input->crouchHold = true;
  // Calling front() on an empty vector is undefined behaviour, so a scene without enemies needs
  // this test.
  if (!Enemies.empty())
    show(Enemies.front(), true);
  show(Ammo, false);
}

void MyGameManager::InstructionsCompleted() {
  // After both timers have run, the counter and instructionsNumber are both 2. Calls therefore
  // pass with the counter at 2 and 3 and are turned away from 4 on.
  if (instructionsCounter > instructionsNumber + 1) {
    log("InstructionsCompleted Else");
    return;
  }
  if (eng::ShooterPlayer* player = _ShooterPlayer.get()) {
    player->invulnerable = false;
    player->inPlay = true;
  }
  invoke("ShowInstructions", 0.001);
}

void MyGameManager::EnemyDied() {
  // The shared count is updated before the early return, so MissionEnd sees the kills of any
  // mission number.
  MissionEnd::kills = ++enemyKills;
  // An equality test: a count that passes the required number never completes.
  if (levelNumber != 1 || levelKills.empty() || enemyKills != levelKills.front()) return;
  log("Level Completed");
  // The buttons are released while the controls are still up; the controls go 0.01 seconds later
  // and the dialog follows after 2 seconds.
  SetButtonHadlersFalse();
  startSequence(SetObject(GameControls, false, 0.01f));
  startSequence(SetBgSound(false, 0.01f));
  startSequence(SetObject(LevelComplete_Dlg, true, 2.0f));
  show(AchivementController, true);
}

void MyGameManager::SetButtonHadlersFalse() {
  for (const auto& handler : UIButton_Handlers)
    if (eng::TouchButton* b = handler.get()) b->SetReleased();
}

// The reference is taken by value because the coroutine outlives the calling statement; a
// reference parameter could dangle across the wait.
eng::Sequence MyGameManager::SetObject(eng::Ref<eng::GameObject> go, bool value, float time) {
  co_await eng::wait(time);
  show(go, value);
}

eng::Sequence MyGameManager::SetBgSound(bool value, float time) {
  // The menu music is muted at once, whatever the argument. Only this scene's own source waits,
  // and it is enabled only if the saved music setting is 1 when the wait ends.
  if (MyCoinManager* wallet = MyCoinManager::Instance)
    if (eng::AudioSource* menuMusic = wallet->music()) menuMusic->mute = true;
  co_await eng::wait(time);
  if (eng::AudioSource* music = _AudioSource.get())
    music->setEnabled(value && save::get(Prefs(*this), save::kMusic) == 1);
}

void MyGameManager::SetMusic(bool value) { startSequence(SetBgSound(value, 0.001f)); }

void MyGameManager::NextLevel() {
  show(Loading, true);
  const int current = save::get(Prefs(*this), save::kLevelNumber);
  // With kLastMission at 20, mission 19 leads to 20 and 20 leads back to 1.
  save::set(Prefs(*this), save::kLevelNumber, current == kLastMission ? 1 : current + 1);
  engine().loadScene(kScene);
}

void MyGameManager::Home() {
  show(Loading, true);
  engine().loadScene("Main");
}

const eng::MethodTable& MyGameManager::methodTable() {
  static const eng::MethodTable t{
      eng::method("InstructionsCompleted", &MyGameManager::InstructionsCompleted),
      eng::method("EnemyDied", &MyGameManager::EnemyDied),
      eng::method("NextLevel", &MyGameManager::NextLevel),
      eng::method("Home", &MyGameManager::Home),
      eng::method("SetMusic", &MyGameManager::SetMusic),
      eng::method("ShowInstructions", &MyGameManager::ShowInstructions),
      eng::method("LoadLevelData", &MyGameManager::LoadLevelData),
  };
  return t;
}

}  // namespace game
