#include "platform/services/Services.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/Log.h"

extern char** environ;

namespace eng {

bool DeviceServices::isWebAddress(std::string_view url) {
  const bool scheme = url.starts_with("https://") || url.starts_with("http://");
  if (!scheme || url.size() < 10) return false;
  for (unsigned char ch : url)
    if (ch <= 0x20 || ch == 0x7f) return false;
  return true;
}

void DeviceServices::openUrl(std::string_view url) {
  if (!isWebAddress(url)) {
    if (log_) log_->write("Refused to open '" + std::string(url) + "': not an http(s) web address");
    return;
  }
  opened_.emplace_back(url);
  if (!launchBrowser_) return;
  // xdg-open gets the address as one argument; no shell sees it.
  std::string arg(url);
  char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    if (log_) log_->write("Could not start the web browser for " + arg);
  }
}

}  // namespace eng
