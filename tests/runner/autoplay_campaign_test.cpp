// The whole campaign as a test: from an empty save the bot wins missions 1
// to 16 through the player's own controls, the save ends with every mission
// unlocked and balances that match the payouts and spending in its lines,
// and the lines for seed 1 hash to a pinned value. Also: the same seed
// plays the same run, a lost mission is retried, and --missions stops the
// run after that many wins.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/GameContent.h"
#include "platform/core/Engine.h"
#include "platform/shooter/ShooterPlayer.h"
#include "platform/store/SaveStore.h"
#include "reliability/AutoplayLedger.h"
#include "runner/Autoplay.h"
#include "runner/Game.h"
#include "support/TempDir.h"

namespace {

// FNV-1a over the bot's lines of `commando --headless --autoplay --seed 1`
// on an empty save, each line followed by a newline. When the game or the
// bot changes on purpose, this test fails and prints the lines and their new
// hash: read the lines, and when they make sense put the new hash here.
constexpr std::uint64_t kCampaignHash = 0xcea2a3d0c198fba4ULL;

std::uint64_t fnv1a(const std::vector<std::string>& lines) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const std::string& line : lines) {
    for (unsigned char c : line + '\n') {
      h ^= c;
      h *= 0x100000001b3ULL;
    }
  }
  return h;
}

std::vector<std::string> botLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Autoplay", 0) == 0) lines.push_back(line);
  return lines;
}

std::string hex(std::uint64_t v) {
  std::ostringstream s;
  s << "0x" << std::hex << v << "ULL";
  return s.str();
}

using testsupport::TempDir;

struct BotRun {
  int status = -1;
  std::string output;  // the game's log and the bot's lines, as the executable prints them
  std::vector<std::string> lines;
  std::vector<runner::Autoplay::Attempt> attempts;
};

runner::Options optionsFor(const std::string& save, std::uint64_t seed) {
  runner::Options o;
  o.headless = true;
  o.savePath = save;
  o.seed = seed;
  o.contentDir = COMMANDO_CONTENT_DIR;
  return o;
}

// Plays with the bot; `meddle` runs before every frame, for tests that
// change the game under the bot's feet.
BotRun play(const runner::Options& options, int missions, const std::function<void(runner::Game&)>& meddle = {},
            runner::BotSkill skill = runner::BotSkill::Strong) {
  BotRun run;
  std::ostringstream out;
  {
    runner::Game game(options, &out);
    game.boot();
    runner::Autoplay::Settings settings;
    settings.missionsToWin = missions;
    settings.frameLimit = 150000;  // four times a whole campaign: a stuck bot ends the test
    settings.skill = skill;
    runner::Autoplay bot(game, out, settings);
    if (!meddle) {
      run.status = bot.run();
    } else {
      while (!bot.finished()) {
        meddle(game);
        bot.beforeFrame();
        if (!bot.finished()) game.step();
      }
      bot.printSummary();
      run.status = bot.missionsWon() >= missions ? 0 : 1;
    }
    run.attempts = bot.attempts();
  }
  run.output = out.str();
  run.lines = botLines(run.output);
  return run;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + '\n';
  return all;
}

TEST(AutoplayCampaign, FromAnEmptySaveWinsAllSixteenMissionsAndTheSaveMatchesTheLines) {
  TempDir dir;
  const std::string save = dir.file("save.db");
  const BotRun run = play(optionsFor(save, 1), 16);
  ASSERT_EQ(run.status, 0) << joined(run.lines);

  // Won in order; a lost or abandoned attempt is followed by another go at the same mission.
  std::vector<int> won;
  for (std::size_t i = 0; i < run.attempts.size(); ++i) {
    const runner::Autoplay::Attempt& a = run.attempts[i];
    if (a.result == runner::Autoplay::Result::Won) {
      won.push_back(a.mission);
    } else {
      ASSERT_LT(i + 1, run.attempts.size());
      EXPECT_EQ(run.attempts[i + 1].mission, a.mission) << "a failed mission is tried again";
    }
  }
  std::vector<int> one_to_sixteen;
  for (int n = 1; n <= 16; ++n) one_to_sixteen.push_back(n);
  EXPECT_EQ(won, one_to_sixteen);

  // Every mission line agrees with the payouts and spending before it.
  autoplay_test::Ledger ledger;
  std::map<std::string, bool> bought;
  std::string lastBought;
  for (const std::string& text : run.lines) {
    const std::optional<runner::AutoplayLine> line = runner::readAutoplayLine(text);
    if (!line) continue;
    EXPECT_EQ(ledger.follow(*line), "") << text;
    if (line->kind == runner::AutoplayLine::Kind::Spending && line->coins > 0) lastBought = line->what;
  }
  EXPECT_EQ(ledger.wins(), 16);

  // The save file, opened afresh, holds what the lines add up to.
  eng::SaveStore store(save);
  EXPECT_TRUE(store.onDisk());
  EXPECT_EQ(store.getInt("UnlockedLevelNumber", 0), 16);
  const autoplay_test::Balances saved{store.getInt("TotalCoins", 100), store.getInt("TotalGold", 5),
                                      store.getInt("TotalEnergy", 70)};
  EXPECT_EQ(saved, ledger.expected()) << autoplay_test::describe(saved) << " saved, the lines add up to "
                                      << autoplay_test::describe(ledger.expected());
  // The weapon bought last is owned and in the player's hands.
  if (!lastBought.empty()) {
    const content::GameContent content = content::load(COMMANDO_CONTENT_DIR);
    int index = -1;
    for (std::size_t i = 0; i < content.armory.weapons.size(); ++i) {
      if (content.armory.weapons[i].name == lastBought) index = static_cast<int>(i);
    }
    ASSERT_GE(index, 0) << lastBought;
    EXPECT_EQ(store.getInt("WPrice" + std::to_string(content.armory.weapons[index].id), -1), 0);
    EXPECT_EQ(store.getInt("Equiped", -1), index);
  }

  const std::uint64_t hash = fnv1a(run.lines);
  EXPECT_EQ(hash, kCampaignHash) << "the campaign's lines changed; if on purpose, set kCampaignHash to " << hex(hash)
                                 << " after reading them:\n"
                                 << joined(run.lines);
}

// The human-like bot's first two missions, for a few seeds (the whole
// campaign over more seeds is scripts/bot-campaigns): each is won on the
// first try, and the player is fired at in each.
TEST(AutoplayCampaign, PlayingLikeAPersonTheFirstTwoMissionsAreWonFirstTimeUnderFire) {
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    const BotRun run = play(optionsFor(":memory:", seed), 2, {}, runner::BotSkill::Human);
    ASSERT_EQ(run.status, 0) << joined(run.lines);
    ASSERT_EQ(run.attempts.size(), 2u) << joined(run.lines);
    for (const runner::Autoplay::Attempt& a : run.attempts) {
      EXPECT_EQ(a.result, runner::Autoplay::Result::Won) << joined(run.lines);
      EXPECT_GT(a.shotsAt, 0) << "seed " << seed << ", mission " << a.mission;
    }
    EXPECT_NE(run.lines.front().find("playing like a person"), std::string::npos) << run.lines.front();
  }
}

TEST(AutoplayCampaign, TheSameSeedPlaysTheSameRunAndStopsAfterTheMissionsAskedFor) {
  const BotRun first = play(optionsFor(":memory:", 7), 3);
  const BotRun second = play(optionsFor(":memory:", 7), 3);
  ASSERT_EQ(first.status, 0) << joined(first.lines);
  EXPECT_EQ(first.output, second.output);  // every line, the game's log included
  ASSERT_FALSE(first.attempts.empty());
  EXPECT_EQ(first.attempts.back().mission, 3);
  int wins = 0;
  for (const auto& a : first.attempts) wins += a.result == runner::Autoplay::Result::Won;
  EXPECT_EQ(wins, 3);
  EXPECT_EQ(first.lines.back().rfind("Autoplay summary: won 3 of 3 missions", 0), 0u) << first.lines.back();
}

TEST(AutoplayCampaign, ALostMissionIsRetriedWithoutPayingOrUnlocking) {
  TempDir dir;
  const std::string save = dir.file("save.db");
  // The first time the player is in play, the test takes all their health at once.
  bool struck = false;
  const BotRun run = play(optionsFor(save, 3), 1, [&](runner::Game& game) {
    if (struck || game.engine().activeSceneName() != "Gameplay") return;
    eng::ShooterPlayer* player = game.engine().findObjectOfType<eng::ShooterPlayer>();
    const eng::GameObject* controls = game.engine().findPath("ControlCanvas");
    if (player && controls && controls->activeInHierarchy()) {
      player->applyDamage(1000.0f);
      struck = true;
    }
  });
  ASSERT_EQ(run.status, 0) << joined(run.lines);
  ASSERT_EQ(run.attempts.size(), 2u) << joined(run.lines);
  EXPECT_EQ(run.attempts[0].mission, 1);
  EXPECT_EQ(run.attempts[0].result, runner::Autoplay::Result::Lost);
  EXPECT_EQ(run.attempts[0].paidCoins, 0);
  // The failed screen paid nothing: the balances are the first-run ones less the energy.
  EXPECT_EQ(run.attempts[0].coins, 100);
  EXPECT_EQ(run.attempts[0].gold, 5);
  EXPECT_EQ(run.attempts[0].energy, 65);
  EXPECT_EQ(run.attempts[1].mission, 1);
  EXPECT_EQ(run.attempts[1].result, runner::Autoplay::Result::Won);
  // The restart plays the mission again without a second energy charge.
  EXPECT_EQ(run.attempts[1].energy, 65);
  autoplay_test::Ledger ledger;
  for (const std::string& text : run.lines) {
    if (auto line = runner::readAutoplayLine(text)) {
      EXPECT_EQ(ledger.follow(*line), "") << text;
    }
  }
  eng::SaveStore store(save);
  EXPECT_EQ(store.getInt("UnlockedLevelNumber", 0), 2);
  EXPECT_EQ(store.getInt("TotalCoins", 100), ledger.expected().coins);
}

}  // namespace

namespace {

TEST(AutoplayCampaign, AfterTwoLossesInARowTheBotTakesAnotherOwnedWeapon) {
  TempDir dir;
  const std::string save = dir.file("save.db");
  {
    eng::SaveStore store(save);
    for (const auto& [key, value] : std::map<std::string, int>{
             {"gdpr", 1}, {"GM_Equiped", 1}, {"UnlockedLevelNumber", 3}, {"WPrice1", 0}, {"WPrice5", 0}, {"Equiped", 5},
             {"Equipment", 1}})
      store.setInt(key, value);
  }
  // Mission 3 (no early-career reward to change the weapon). The first two
  // times the player is in play, the test takes all their health at once.
  int struck = 0;
  eng::Ref<eng::ShooterPlayer> last;
  const BotRun run = play(optionsFor(save, 4), 1, [&](runner::Game& game) {
    if (struck >= 2 || game.engine().activeSceneName() != "Gameplay") return;
    eng::ShooterPlayer* player = game.engine().findObjectOfType<eng::ShooterPlayer>();
    const eng::GameObject* controls = game.engine().findPath("ControlCanvas");
    if (player && player != last.get() && controls && controls->activeInHierarchy()) {
      player->applyDamage(1000.0f);
      last = eng::Ref<eng::ShooterPlayer>(player);
      ++struck;
    }
  });
  ASSERT_EQ(run.status, 0) << joined(run.lines);
  ASSERT_EQ(run.attempts.size(), 3u) << joined(run.lines);
  EXPECT_EQ(run.attempts[0].result, runner::Autoplay::Result::Lost);
  EXPECT_EQ(run.attempts[1].result, runner::Autoplay::Result::Lost);
  EXPECT_EQ(run.attempts[2].result, runner::Autoplay::Result::Won);
  // Back through the armory: the rifle next best by the armory's bars, and Play pressed again.
  eng::SaveStore store(save);
  EXPECT_EQ(store.getInt("Equiped", -1), 1);
  int starts = 0;
  for (const std::string& l : run.lines) starts += l.find(" energy on mission 3") != std::string::npos;
  EXPECT_EQ(starts, 2);
}

}  // namespace

namespace {

// The driver on its own game, stepped frame by frame by the test.
struct Driven {
  std::ostringstream out;
  std::unique_ptr<runner::Game> game;
  std::unique_ptr<runner::Autoplay> bot;

  explicit Driven(runner::Autoplay::Settings settings) {
    game = std::make_unique<runner::Game>(optionsFor(":memory:", 1), &out);
    game->boot();
    bot = std::make_unique<runner::Autoplay>(*game, out, settings);
  }
  // Steps until `done` holds; false when `seconds` of game frames pass first.
  bool until(double seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      bot->beforeFrame();
      game->step();
    }
    return done();
  }
  bool shown(const std::string& path) {
    const eng::GameObject* o = game->engine().findPath(path);
    return o && o->activeInHierarchy();
  }
};

TEST(AutoplayCampaign, AGameThatStandsStillIsResumedThroughThePausePanel) {
  Driven d({});
  ASSERT_TRUE(d.until(60, [&] { return d.game->engine().activeSceneName() == "Gameplay" && d.shown("ControlCanvas"); }));
  // What a mission clock does when it runs out.
  d.game->engine().time().timeScale = 0.0;
  EXPECT_TRUE(d.until(2, [&] { return d.shown("MissionCanvas/PausePanel"); }));
  EXPECT_TRUE(d.until(2, [&] { return d.game->engine().time().timeScale == 1.0 && !d.shown("MissionCanvas/PausePanel"); }));
}

TEST(AutoplayCampaign, AnAttemptThatTakesTooLongIsLeftForTheMapAndStartedAgain) {
  runner::Autoplay::Settings settings;
  settings.attemptSeconds = 0.5;  // less than the intro: every attempt is given up
  Driven d(settings);
  ASSERT_TRUE(d.until(60, [&] { return d.bot->attempts().size() == 1; }));
  EXPECT_EQ(d.bot->attempts()[0].result, runner::Autoplay::Result::Abandoned);
  EXPECT_EQ(d.bot->attempts()[0].mission, 1);
  EXPECT_TRUE(d.until(10, [&] { return d.game->engine().activeSceneName() == "Main"; }));
  // Back on the map, the same mission once more: a second energy charge announced.
  EXPECT_TRUE(d.until(30, [&] { return d.game->engine().activeSceneName() == "Gameplay"; }));
  const std::vector<std::string> lines = botLines(d.out.str());
  int starts = 0;
  for (const std::string& l : lines) starts += l == "Autoplay spends 0 coins, 0 gold and 5 energy on mission 1";
  EXPECT_EQ(starts, 2) << joined(lines);
  EXPECT_NE(d.out.str().find("Autoplay mission 1 abandoned: kills 0"), std::string::npos) << joined(lines);
}

}  // namespace
