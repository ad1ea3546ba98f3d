/*
 * Passes each balance call straight to the save store under its own key, so there is no cached
 * amount to keep in step. The first wallet to wake becomes the shared instance and outlives scene
 * changes.
 */
#include "state/MyCoinManager.h"

#include "platform/core/Engine.h"
#include "state/Prefs.h"

namespace game {

int MyCoinManager::GetCoins() const { return save::get(Prefs(*this), save::kCoins); }
void MyCoinManager::SetCoins(int value) { save::set(Prefs(*this), save::kCoins, value); }
int MyCoinManager::GetGold() const { return save::get(Prefs(*this), save::kGold); }
void MyCoinManager::SetGold(int value) { save::set(Prefs(*this), save::kGold, value); }
int MyCoinManager::GetEnergy() const { return save::get(Prefs(*this), save::kEnergy); }
void MyCoinManager::SetEnergy(int value) { save::set(Prefs(*this), save::kEnergy, value); }
void MyCoinManager::AddCoins(std::int64_t delta) { save::add(Prefs(*this), save::kCoins, delta); }
void MyCoinManager::AddGold(std::int64_t delta) { save::add(Prefs(*this), save::kGold, delta); }
void MyCoinManager::AddEnergy(std::int64_t delta) { save::add(Prefs(*this), save::kEnergy, delta); }

void MyCoinManager::awake() {
  // A second wallet, such as one made by loading the boot scene again, removes itself and leaves
  // the first in place.
  if (Instance && Instance != this) {
    engine().destroy(&object());
    return;
  }
  Instance = this;
  engine().dontDestroyOnLoad(object());
}

void MyCoinManager::start() {
  _audioSource = eng::Ref<eng::AudioSource>(object().get<eng::AudioSource>());
  engine().loadScene("Main");
  if (ClearGameData) Prefs(*this).deleteAll();
}

void MyCoinManager::onDestroy() {
  // A duplicate being destroyed must not clear the pointer to the wallet still in use.
  if (Instance == this) Instance = nullptr;
}

}  // namespace game
