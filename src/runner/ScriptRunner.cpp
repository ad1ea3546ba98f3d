/*
 * Runs a headless script against a game. ScriptRunner::run checks all lines against the command
 * table before it makes a game, then boots one and runs the commands in order. Commands act
 * through the runner: runFrames steps the game, resolve and require find objects, restartGame
 * swaps in a new game. Failures travel as exceptions to run, which reports them with the line
 * number and turns them into its return value: 1 for a ScriptFailure, 2 for a ScriptError.
 */
#include "runner/ScriptRunner.h"

#include <cmath>
#include <iostream>
#include <ostream>

#include "content/Files.h"
#include "platform/ui/Widgets.h"

namespace runner {

void registerAllCommands(ScriptRunner::CommandTable& table) {
  registerCoreCommands(table);
  registerFrontCommands(table);
  registerAdsCommands(table);
  registerMissionCommands(table);
}

bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
  if (path != "-") {
    const content::FileRead read = content::readRegularFile(path, kLongestScript, text);
    error = read.error;
    return read.problem == content::FileRead::Problem::None;
  }
  // Standard input may be a pipe that never ends: it is read up to the same limit.
  text.clear();
  char buffer[65536];
  // The last block is usually short: read then fails, but gcount still tells how many bytes came
  // in, and they must be kept. The next read gets nothing and ends the loop.
  while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
    if (text.size() > kLongestScript) {
      error = "is longer than " + std::to_string(kLongestScript) + " bytes";
      return false;
    }
  }
  return true;
}

void needNumber(const std::string& word, const NumberRange& range, int line) {
  if (!readNumber(word, range)) throw ScriptError(line, "expected " + describe(range) + ", found " + quoteWord(word));
}

void needChoice(const std::string& word, int line, std::initializer_list<std::string_view> choices) {
  std::string list;
  for (std::string_view choice : choices) {
    if (word == choice) return;
    if (!list.empty()) list += '|';
    list += choice;
  }
  throw ScriptError(line, "expected " + list + ", found " + quoteWord(word));
}

ScriptRunner::ScriptRunner(GameFactory factory, std::ostream& out) : factory_(std::move(factory)), out_(out) {
  registerAllCommands(commands_);
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::attachLog() {
  // The sink belongs to one game's log, so each new game needs this call before boot, or its boot
  // lines are missed. It captures this, so the runner must outlive the game.
  game_->engine().log().addSink([this](std::string_view line) { logLines_.emplace_back(line); });
}

void ScriptRunner::runFrames(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n && !quit_; ++i) {
    if (frameBudget_) {
      // The budget is shared by all calls and counts down across them. Once it is 0, further calls
      // return without stepping, though the script itself goes on.
      if (*frameBudget_ == 0) return;
      --*frameBudget_;
    }
    game_->step();
    if (afterFrame_) afterFrame_(*game_);
    if (game_->device().quitRequested()) quit_ = true;
  }
}

void ScriptRunner::restartGame() {
  // The old game goes first because destroying it flushes the save; the new one must not be made
  // before that.
  game_.reset();
  game_ = factory_();
  attachLog();
  game_->boot();
}

namespace {

bool textMatches(const eng::GameObject& o, std::string_view text) {
  const eng::ui::Text* t = o.get<eng::ui::Text>();
  return t && t->text == text;
}

eng::GameObject* findLabel(eng::GameObject& o, std::string_view text) {
  // An inactive object hides its whole subtree. Otherwise the search goes depth first, parent
  // before children, and the first match wins.
  if (!o.activeInHierarchy()) return nullptr;
  if (textMatches(o, text)) return &o;
  for (const auto& ch : o.children())
    if (eng::GameObject* hit = findLabel(*ch, text)) return hit;
  return nullptr;
}

}  // namespace

eng::GameObject* ScriptRunner::resolve(std::string_view path, bool forClick) {
  eng::Engine& engine = game_->engine();
  if (path.starts_with("label:")) {
    const std::string_view text = path.substr(6);
    eng::GameObject* hit = nullptr;
    // The active scene is searched before the persistent one, so its label wins when both hold the
    // same text. The active scene may be null and is then skipped.
    std::vector<eng::Scene*> order{engine.activeScene(), &engine.persistentScene()};
    for (eng::Scene* s : order) {
      if (!s) continue;
      for (const auto& root : s->roots()) {
        if ((hit = findLabel(*root, text))) break;
      }
      if (hit) break;
    }
    if (hit && forClick) {
      // The text usually sits on a child of the button, so a click climbs from the label to the
      // nearest object with a Button. Without one, the label itself is returned.
      for (eng::GameObject* o = hit; o; o = o->parent())
        if (o->get<eng::ui::Button>()) return o;
    }
    return hit;
  }
  return engine.findPath(path);
}

eng::GameObject& ScriptRunner::require(std::string_view path, bool forClick) {
  eng::GameObject* o = resolve(path, forClick);
  if (!o) throw ScriptFailure("no object at " + std::string(path));
  return *o;
}

void ScriptRunner::report(int line, std::string_view message) {
  out_ << "script:" << line << ": ";
  if (message.size() <= kLongestMessage) {
    out_ << message << '\n';
    return;
  }
  std::size_t cut = kLongestMessage;
  while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
  out_ << message.substr(0, cut) << "...\n";
}

int ScriptRunner::run(std::string_view text) {
  std::vector<ScriptLine> lines;
  try {
    lines = parseScript(text);
    for (const ScriptLine& line : lines) {
      const std::string& name = line.words.front();
      auto it = commands_.find(name);
      if (it == commands_.end()) throw ScriptError(line.number, "unknown command " + quoteWord(name));
      const int args = static_cast<int>(line.words.size()) - 1;
      const ScriptCommand& c = it->second;
      // A negative maxArgs means no upper limit. The count leaves out the command's own name.
      if (args < c.minArgs || (c.maxArgs >= 0 && args > c.maxArgs)) {
        throw ScriptError(line.number, "wrong number of arguments for " + quoteWord(name));
      }
      if (c.check) c.check(Words(line.words.begin() + 1, line.words.end()), line.number);
    }
  } catch (const ScriptError& e) {
    report(e.line, e.message);
    return 2;
  }

  game_ = factory_();
  attachLog();
  game_->boot();
  for (const ScriptLine& line : lines) {
    if (quit_) break;
    // No test for end() is needed, as the first pass has already found each name in the table.
    const ScriptCommand& c = commands_.find(line.words.front())->second;
    try {
      c.run(*this, Words(line.words.begin() + 1, line.words.end()));
    } catch (const ScriptFailure& e) {
      report(line.number, e.what());
      game_.reset();
      return 1;
    } catch (const ScriptError& e) {
      report(line.number, e.message);
      game_.reset();
      return 2;
    }
  }
  // Skipped after a quit, so the hook runs only when the script came to its end by itself.
  if (!quit_ && afterLastLine_) afterLastLine_(*game_);
  game_.reset();  // flushes the save as quitting does
  return 0;
}

}  // namespace runner
