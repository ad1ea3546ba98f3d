#include "platform/services/Services.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/Log.h"

extern char** environ;

namespace eng {

bool DeviceServices::isWebAddress(std::string_view url) {
  if (!url.starts_with("https://") || url.size() < 10) return false;
  for (unsigned char ch : url)
    if (ch <= 0x20 || ch == 0x7f) return false;
  return true;
}

void DeviceServices::openUrl(std::string_view url) {
  if (!isWebAddress(url)) {
    if (log_) log_->write("Refused to open '" + std::string(url) + "': not an https web address");
    return;
  }
  opened_.emplace_back(url);
  if (!launchBrowser_) return;
  reapLaunchers();
  std::string arg(url);
  char* argv[] = {launcher_.data(), arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, launcher_.c_str(), nullptr, nullptr, argv, environ) != 0) {
    if (log_) log_->write("Could not start the web browser for " + arg);
    return;
  }
  launchers_.push_back(pid);
}

std::size_t DeviceServices::reapLaunchers() {
  std::erase_if(launchers_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  return launchers_.size();
}

// A launcher still running when the game ends is left to the system, which reaps it
// once the game is gone; the game does not wait for a browser.
DeviceServices::~DeviceServices() { reapLaunchers(); }

}  // namespace eng
