// The device services the game reaches: opening a web address, network
// reachability, quitting, pointer lock, and which kind of input the player uses. The headless game records what
// was asked; the window carries it out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log;

class DeviceServices {
 public:
  // Opens an http:// or https:// address in the system browser (when one is
  // allowed); anything else is refused with a log line. Nothing is passed
  // through a shell.
  void openUrl(std::string_view url);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  void setLaunchBrowser(bool launch) { launchBrowser_ = launch; }
  void setLog(Log* log) { log_ = log; }

  bool networkReachable() const { return network_; }
  void setNetworkReachable(bool on) { network_ = on; }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  bool pointerLocked() const { return pointerLocked_; }
  void setPointerLocked(bool locked) { pointerLocked_ = locked; }

  // Whether the player last used a touch screen (rather than the keyboard or
  // the mouse): the keys beside the on-screen buttons are shown only without.
  bool touchInput() const { return touchInput_; }
  void setTouchInput(bool touch) { touchInput_ = touch; }

  static bool isWebAddress(std::string_view url);

 private:
  std::vector<std::string> opened_;
  Log* log_ = nullptr;
  bool launchBrowser_ = false;
  bool network_ = true;
  bool quitRequested_ = false;
  bool pointerLocked_ = false;
  bool touchInput_ = false;
};

}  // namespace eng
