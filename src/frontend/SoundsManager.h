// The interface sounds of every menu screen, played on one sound player so
// that they overlap. Single: it survives scene loads, and a copy made by
// loading its scene again removes itself and leaves the first in place.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"

namespace game {

class SoundsManager : public eng::Behaviour<SoundsManager> {
 public:
  static inline SoundsManager* Instance = nullptr;

  eng::ClipRef wepaonsChange_Sound;
  eng::ClipRef ButtonClickSound;
  eng::ClipRef WhooshSound;
  eng::ClipRef BuyAudioClip;

  void Play_ButtonClickSound();
  void PlayWeapons_Whoosh();
  void Play_WhooshSound();
  void Play_BuySound();

  void awake() override;
  void start() override;
  void onDestroy() override;
  static const eng::MethodTable& methodTable();

 private:
  void playAt(const eng::ClipRef& clip, float volume);
  eng::Ref<eng::AudioSource> _AudioSource;
};

// The click of the single sounds service; nothing when there is none.
void playButtonClick();

}  // namespace game
