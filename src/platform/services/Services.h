// The device services the game reaches: opening a web address, network
// reachability, quitting, pointer lock, and which kind of input the player uses. The headless game records what
// was asked; the window carries it out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log;

class DeviceServices {
 public:
  // Opens an https:// address in the system browser (when one is allowed);
  // anything else, plain http:// too, is refused with a log line. The browser's
  // launcher gets the address as its one argument, no shell sees it, and it
  // inherits none of the game's files (they are all opened close-on-exec).
  void openUrl(std::string_view url);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  void setLaunchBrowser(bool launch) { launchBrowser_ = launch; }
  // The program that opens an address ("xdg-open" unless set; found on PATH).
  void setBrowserLauncher(std::string program) { launcher_ = std::move(program); }
  void setLog(Log* log) { log_ = log; }

  // Collects the launchers that have ended, so that none is left a zombie; the
  // game host calls it every frame. Returns how many are still running.
  std::size_t reapLaunchers();
  ~DeviceServices();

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
  std::vector<int> launchers_;  // process ids not yet reaped
  std::string launcher_ = "xdg-open";
  Log* log_ = nullptr;
  bool launchBrowser_ = false;
  bool network_ = true;
  bool quitRequested_ = false;
  bool pointerLocked_ = false;
  bool touchInput_ = false;
};

}  // namespace eng
