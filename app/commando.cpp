// The game's executable: a window when a display is there, headless otherwise; in the
// browser build, the game in the page.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "content/GameContent.h"
#include "runner/Arguments.h"
#include "runner/Autoplay.h"
#include "runner/Game.h"
#include "runner/Options.h"
#include "runner/ScriptRunner.h"
#include "state/MyCoinManager.h"
#include "state/SaveKeys.h"

#ifdef COMMANDO_HAS_WINDOW
#include "render/WindowGame.h"
#include "render/WindowTour.h"
#endif
#ifdef COMMANDO_HAS_BROWSER
#include "web/BrowserGame.h"
#endif

namespace {

// A variable that is set but empty counts as absent, so DISPLAY="" on its own gives false. Any
// non-empty SDL_VIDEODRIVER counts as a display, even one that names a driver without a screen.
// Both calls are compiled only with COMMANDO_HAS_WINDOW, hence maybe_unused.
[[maybe_unused]] bool displayPresent() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(var);
    if (v && *v) return true;
  }
  return false;
}

void printSummary(runner::Game& game, std::uint64_t frames) {
  eng::SaveStore& s = game.store();
  std::cout << "Ran " << frames << " frames headless; scene \"" << game.engine().activeSceneName() << "\"";
  // Instance may be null here, and then the coins, gold and energy are left out; grenades and
  // medkits are read from the save store, so they are printed either way.
  if (const game::MyCoinManager* wallet = game::MyCoinManager::Instance) {
    std::cout << ": coins " << wallet->GetCoins() << ", gold " << wallet->GetGold() << ", energy "
              << wallet->GetEnergy();
  }
  std::cout << ", grenades " << game::save::get(s, game::save::kGrenades) << ", medkits "
            << game::save::get(s, game::save::kMedkits) << '\n';
}

// With a script, its result becomes the exit code and no summary is printed. The runner gets a
// factory instead of a game, and each call of it builds a new Game from the same options, which
// are captured by reference and so must outlive the runner.
int runHeadless(const runner::Options& options, const std::optional<std::string>& script) {
  if (script) {
    runner::ScriptRunner scripts([&] { return std::make_unique<runner::Game>(options, &std::cout); }, std::cout);
    return scripts.run(*script);
  }
  runner::Game game(options, &std::cout);
  game.boot();
  const std::uint64_t frames = options.frames.value_or(600);
  // The quit request is tested before each step, so one made during boot() runs no frame at all.
  // Without a frame option the loop ends after 600 steps.
  for (std::uint64_t i = 0; i < frames && !game.device().quitRequested(); ++i) game.step();
  printSummary(game, frames);
  return 0;
}

}  // namespace

// The modes are tried in a fixed order: help, version or a parse error, then the content check,
// autoplay, and last a script or normal play. Usage and content errors end with 2.
int main(int argc, char** argv) {
  runner::ParseResult parsed = runner::parseOptions(argc, argv);
  switch (parsed.action) {
    case runner::ParseResult::Action::ShowHelp:
      std::cout << runner::helpText();
      return 0;
    case runner::ParseResult::Action::ShowVersion:
      std::cout << "commando " << COMMANDO_VERSION << '\n';
      return 0;
    case runner::ParseResult::Action::Fail:
      std::cerr << parsed.error << '\n';
      return 2;
    case runner::ParseResult::Action::Run:
      break;
  }
  runner::Options options = parsed.options;
  try {
    // Nothing is played here: if load throws content::Error, the success line is skipped and the
    // handler below returns 2.
    if (options.checkContent) {
      const std::string dir = runner::contentDirectory(options);
      content::load(dir);
      std::cout << "Content is valid: " << dir << '\n';
      return 0;
    }
    if (options.screenshotDir && !options.autoplay) {
      std::cerr << "commando: --screenshot-dir keeps the bot's screens: use it with --autoplay; see --help\n";
      return 2;
    }
    if (options.autoplay) {
      // The bot plays headless whatever the display; a script is another way of driving the game.
      if (options.scriptPath) {
        std::cerr << "commando: --autoplay and --script cannot be used together; see --help\n";
        return 2;
      }
      if (options.screenshotDir) {
#ifdef COMMANDO_HAS_WINDOW
        // Pictures need a window: without a display it is an offscreen one.
        if (!displayPresent()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return render::runWindowAutoplay(options, std::cout);
#else
        std::cerr << "commando: --screenshot-dir needs the windowed build\n";
        return 2;
#endif
      }
      return runner::runAutoplay(options, std::cout);
    }
    // The script is read before the game (or its window) starts, so that one that
    // cannot be read is a usage error with nothing run.
    std::optional<std::string> script;
    if (options.scriptPath) {
      std::string text, error;
      if (!runner::readScriptFile(*options.scriptPath, text, error)) {
        std::cerr << "commando: cannot read the script " << runner::quoteWord(*options.scriptPath) << ": " << error << '\n';
        return 2;
      }
      script = std::move(text);
    }
    if (!options.headless) {
#ifdef COMMANDO_HAS_BROWSER
      return web::runBrowserGame(options, script);
#else
#ifdef COMMANDO_HAS_WINDOW
      if (displayPresent()) return render::runWindowGame(options, script);
#endif
      std::cout << "No display found: running the game headless." << '\n';
      // Set before the options are handed on, so that the Game built from them is told it runs
      // without a window.
      options.headless = true;
#endif
    }
    // Reached when headless was asked for or when no window could be used.
    return runHeadless(options, script);
  } catch (const content::Error& e) {
    std::cerr << "commando: " << e.what() << '\n';
    return 2;
  } catch (const runner::UsageError& e) {
    // Printed as it stands, while a content error gets the program's name put in front.
    std::cerr << e.what() << '\n';
    return 2;
  }
}
