// The wallet: the one object through which coins, gold and energy are read
// and written. It holds no balance itself (each lives in the save store, with
// the starting amount as the key's default). It sits in the boot
// scene, survives every scene change, carries the background-music player,
// and sends the game on to "Main" as soon as it runs.
#pragma once

#include <cstdint>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"

namespace game {

class MyCoinManager : public eng::Behaviour<MyCoinManager> {
 public:
  static inline MyCoinManager* Instance = nullptr;

  bool ClearGameData = false;

  int GetCoins() const;
  void SetCoins(int value);
  int GetGold() const;
  void SetGold(int value);
  int GetEnergy() const;
  void SetEnergy(int value);
  // Add to (or, negative, take from) a balance; the sum saturates at the 32-bit limits.
  void AddCoins(std::int64_t delta);
  void AddGold(std::int64_t delta);
  void AddEnergy(std::int64_t delta);

  // The background-music player on the wallet's object (empty until it runs).
  eng::AudioSource* music() const { return _audioSource.get(); }

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  eng::Ref<eng::AudioSource> _audioSource;
};

}  // namespace game
