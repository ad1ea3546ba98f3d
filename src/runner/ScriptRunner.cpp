#include "runner/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <ostream>

#include "platform/ui/Widgets.h"

namespace runner {

void registerAllCommands(ScriptRunner::CommandTable& table) {
  registerCoreCommands(table);
  registerFrontCommands(table);
  registerAdsCommands(table);
  registerMissionCommands(table);
}

bool readScriptFile(const std::string& path, std::string& text) {
  std::ostringstream buf;
  if (path == "-") {
    buf << std::cin.rdbuf();
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    buf << in.rdbuf();
  }
  text = buf.str();
  return true;
}

ScriptRunner::ScriptRunner(GameFactory factory, std::ostream& out) : factory_(std::move(factory)), out_(out) {
  registerAllCommands(commands_);
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::attachLog() {
  game_->engine().log().addSink([this](std::string_view line) { logLines_.emplace_back(line); });
}

void ScriptRunner::runFrames(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n && !quit_; ++i) {
    game_->step();
    if (afterFrame_) afterFrame_(*game_);
    if (game_->device().quitRequested()) quit_ = true;
  }
}

void ScriptRunner::restartGame() {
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
    std::vector<eng::Scene*> order{engine.activeScene(), &engine.persistentScene()};
    for (eng::Scene* s : order) {
      if (!s) continue;
      for (const auto& root : s->roots()) {
        if ((hit = findLabel(*root, text))) break;
      }
      if (hit) break;
    }
    if (hit && forClick) {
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

int ScriptRunner::run(std::string_view text) {
  std::vector<ScriptLine> lines;
  try {
    lines = parseScript(text);
    for (const ScriptLine& line : lines) {
      const std::string& name = line.words.front();
      auto it = commands_.find(name);
      if (it == commands_.end()) throw ScriptError(line.number, "unknown command '" + name + "'");
      const int args = static_cast<int>(line.words.size()) - 1;
      const ScriptCommand& c = it->second;
      if (args < c.minArgs || (c.maxArgs >= 0 && args > c.maxArgs)) {
        throw ScriptError(line.number, "wrong number of arguments for '" + name + "'");
      }
      if (c.check) c.check(Words(line.words.begin() + 1, line.words.end()), line.number);
    }
  } catch (const ScriptError& e) {
    out_ << "script:" << e.line << ": " << e.message << '\n';
    return 2;
  }

  game_ = factory_();
  attachLog();
  game_->boot();
  for (const ScriptLine& line : lines) {
    if (quit_) break;
    const ScriptCommand& c = commands_.find(line.words.front())->second;
    try {
      c.run(*this, Words(line.words.begin() + 1, line.words.end()));
    } catch (const ScriptFailure& e) {
      out_ << "script:" << line.number << ": " << e.what() << '\n';
      game_.reset();
      return 1;
    } catch (const ScriptError& e) {
      out_ << "script:" << line.number << ": " << e.message << '\n';
      game_.reset();
      return 2;
    }
  }
  if (!quit_ && afterLastLine_) afterLastLine_(*game_);
  game_.reset();  // flushes the save as quitting does
  return 0;
}

}  // namespace runner
