// Small helpers through which the menu's components reach the wallet, the
// advert manager and the device; each one skips its step when what it needs
// is missing, so a screen used outside the full game never crashes.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace game {

class MyCoinManager;

// Asks the advert manager for an interstitial; nothing when there is none.
void showInterstitialAd();
// Opens `url` in the system browser through the device services.
void openWebAddress(const eng::Component& from, const std::string& url);
// Whether the device reports a network connection (false without device services).
bool networkReachable(const eng::Component& from);
// Sets the volume of the wallet's background-music player, when there is one.
void setMusicVolume(float volume);

}  // namespace game
