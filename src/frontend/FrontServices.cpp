/*
 * Forwards each request to a global instance or an engine service looked up anew at every call, so
 * no pointer is held between calls.
 */
#include "frontend/FrontServices.h"

#include "ads/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "state/MyCoinManager.h"

namespace game {

void showInterstitialAd() {
  if (AdsManager* ads = AdsManager::Instance) ads->showInterstatial();
}

void openWebAddress(const eng::Component& from, const std::string& url) {
  if (eng::DeviceServices* device = from.engine().find<eng::DeviceServices>()) device->openUrl(url);
}

bool networkReachable(const eng::Component& from) {
  const eng::DeviceServices* device = from.engine().find<eng::DeviceServices>();
  return device && device->networkReachable();
}

void setMusicVolume(float volume) {
  // With no wallet or no player the value is dropped, not kept for later.
  if (MyCoinManager* wallet = MyCoinManager::Instance)
    if (eng::AudioSource* music = wallet->music()) music->volume = volume;
}

}  // namespace game
