// The browser's launcher, started by the real game host: it gets an https address as
// its one argument, inherits neither the save nor the log, and is reaped once it ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "runner/Game.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BrowserLauncher, GetsOnlyHttpsAddressesInheritsNoFileOfTheGameAndIsReaped) {
  std::string pattern = (fs::temp_directory_path() / "commando-launcher-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  // The launcher writes down the files it was handed and the address it was given.
  const fs::path launcher = dir / "launcher", report = dir / "report";
  std::ofstream(launcher) << "#!/bin/sh\nls -l /proc/$$/fd/ > " << report << ".part\necho \"$1\" >> " << report
                          << ".part\nmv " << report << ".part " << report << "\n";
  fs::permissions(launcher, fs::perms::owner_all);
  {
    runner::Options options;
    options.headless = true;
    options.savePath = (dir / "save.db").string();
    runner::Game game(options, nullptr);
    game.boot();
    game.store().setInt("TotalCoins", 7);  // the save and its WAL are open
    game.device().setBrowserLauncher(launcher.string());
    game.device().setLaunchBrowser(true);

    game.device().openUrl("http://plain.example.com/");
    EXPECT_TRUE(game.device().openedUrls().empty());
    game.device().openUrl("https://store.example.com/app");
    ASSERT_EQ(game.device().openedUrls().size(), 1u);
    for (int frame = 0; frame < 600 && (game.device().reapLaunchers() > 0 || !fs::exists(report)); ++frame) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      game.step();
    }
    EXPECT_EQ(game.device().reapLaunchers(), 0u);
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a launcher was left unreaped";
    EXPECT_EQ(errno, ECHILD);
  }
  const std::string seen = readAll(report);
  EXPECT_NE(seen.find("https://store.example.com/app\n"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("save.db"), std::string::npos) << "the launcher inherited the save:\n" << seen;
  EXPECT_EQ(seen.find("log.txt"), std::string::npos) << "the launcher inherited the log:\n" << seen;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
