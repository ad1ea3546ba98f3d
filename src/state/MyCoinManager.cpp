#include "state/MyCoinManager.h"

#include "platform/core/Engine.h"
#include "state/Balances.h"
#include "state/Prefs.h"

namespace game {

int MyCoinManager::GetCoins() const { return Prefs(*this).getInt("TotalCoins", Coins); }
void MyCoinManager::SetCoins(int value) { Prefs(*this).setInt("TotalCoins", value); }
int MyCoinManager::GetGold() const { return Prefs(*this).getInt("TotalGold", Gold); }
void MyCoinManager::SetGold(int value) { Prefs(*this).setInt("TotalGold", value); }
int MyCoinManager::GetEnergy() const { return Prefs(*this).getInt("TotalEnergy", Energy); }
void MyCoinManager::SetEnergy(int value) { Prefs(*this).setInt("TotalEnergy", value); }
void MyCoinManager::AddCoins(std::int64_t delta) { SetCoins(saturatingSum(GetCoins(), delta)); }
void MyCoinManager::AddGold(std::int64_t delta) { SetGold(saturatingSum(GetGold(), delta)); }
void MyCoinManager::AddEnergy(std::int64_t delta) { SetEnergy(saturatingSum(GetEnergy(), delta)); }

void MyCoinManager::awake() {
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
  if (Instance == this) Instance = nullptr;
}

}  // namespace game
