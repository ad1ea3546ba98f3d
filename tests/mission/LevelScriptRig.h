// A live mission level with its script, stepped at 60 Hz on the fixed clock:
// the level component (disabled, as the templates hold it), the level's
// sound player, the briefing panel with its typewriter, the control canvas
// with its four groups, the on-screen controls root and a level manager, all
// wired as the mission scene wires them. Frames are counted from 1; the
// script's start runs in frame 1.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mission/Level.h"
#include "mission/LevelManager.h"
#include "mission/LevelScript.h"
#include "mission/TypingText.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/store/SaveStore.h"
#include "support/FixedStep.h"

namespace leveltest {

// Frame numbers, as the rig logs them.
using Frames = std::vector<std::uint64_t>;

using testsupport::kDt;

// The frame in which a wait of `seconds` begun in frame `from` is over.
inline std::uint64_t after(std::uint64_t from, double seconds) {
  return from + static_cast<std::uint64_t>(seconds * 60.0 + 0.5);
}

struct LogLine {
  std::uint64_t frame;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

inline void PrintTo(const LogLine& l, std::ostream* os) { *os << "frame " << l.frame << ": " << l.text; }

class LevelRig {
 public:
  eng::AudioSystem audio;  // outlives the engine's sound players
  eng::SaveStore store{":memory:"};
  eng::Engine engine;
  std::vector<LogLine> log;

  eng::GameObject* fpsCanvas = nullptr;
  eng::GameObject* controls = nullptr;
  eng::GameObject* panel = nullptr;
  eng::ui::Text* label = nullptr;
  game::TypingText* typing = nullptr;
  game::LevelManager* manager = nullptr;
  eng::GameObject* levelObject = nullptr;
  game::Level* level = nullptr;
  eng::AudioSource* voice = nullptr;
  eng::ClipRef music = std::make_shared<eng::AudioClip>(eng::AudioClip{"LevelMusic", 60.0, {}});

  LevelRig() {
    engine.provide(audio);
    engine.provide(store);
    engine.log().addSink([this](std::string_view line) { log.push_back({engine.time().frameCount, std::string(line)}); });
  }

  // Builds the level with a script of type S; `init` fills the script's own
  // fields (objects it needs are made with `object`). The script's briefing
  // is `lines`, each with a voice clip "Voice_N" of three seconds.
  template <class S>
  S& build(std::vector<std::string> lines, const std::function<void(S&)>& init = {}) {
    eng::Engine::Batch batch(engine);
    fpsCanvas = &engine.create("FpsCanvas");
    for (const char* group : {"Hud", "Consumables", "Pause", "Stats"}) engine.create(group, fpsCanvas);
    for (std::size_t i = 1; i <= 3; ++i) fpsCanvas->child(i)->setActive(false);
    controls = &engine.create("ControlCanvas");
    controls->setActive(false);
    panel = &engine.create("Briefing");
    panel->setActive(false);
    label = &engine.create("Label", panel).add<eng::ui::Text>();
    typing = &panel->addWith<game::TypingText>([&](game::TypingText& t) { t.OutputText = label; });
    manager = &engine.create("LevelManager").add<game::LevelManager>();

    levelObject = &engine.create("Level");
    level = &levelObject->addWith<game::Level>([&](game::Level& l) {
      l.numberOfEnemies = 50;
      l.levelMusic = music;
      l.Player_Controls = controls;
      l.FpsCanvasControls = fpsCanvas;
      l._levelManager = manager;
    });
    level->setEnabled(false);
    voice = &levelObject->add<eng::AudioSource>();
    S& script = levelObject->addWith<S>([&](S& s) {
      s._typingText = typing;
      for (std::size_t i = 0; i < lines.size(); ++i)
        s.InstructionsVoices.push_back(
            std::make_shared<eng::AudioClip>(eng::AudioClip{"Voice_" + std::to_string(i + 1), 3.0, {}}));
      s.Instructions = std::move(lines);
      if (init) init(s);
    });
    return script;
  }

  // A scene object for a script's field; inactive unless `active`.
  eng::Ref<eng::GameObject> object(const std::string& name, bool active = false, eng::GameObject* parent = nullptr) {
    eng::GameObject& o = engine.create(name, parent);
    o.setActive(active);
    return eng::Ref<eng::GameObject>(o);
  }

  std::uint64_t frame() const { return engine.time().frameCount; }
  void step() { engine.step(kDt); }
  // Runs up to and including frame `f`.
  void runTo(std::uint64_t f) {
    while (frame() < f) step();
  }
  // Runs frames until `done` holds after one (at most `limit` frames); the frame, or 0.
  std::uint64_t until(const std::function<bool()>& done, std::uint64_t limit = 3000) {
    for (std::uint64_t i = 0; i < limit; ++i) {
      step();
      if (done()) return frame();
    }
    return 0;
  }

  bool controlsShown() const { return fpsCanvas->child(1)->activeSelf() && controls->activeSelf(); }
  bool panelShown() const { return panel->activeSelf(); }
  // What sounds on the level's player now.
  std::vector<std::string> sounding() const {
    std::vector<std::string> out;
    for (const auto& v : audio.voices())
      if (v.source == voice) out.push_back(v.clip->name);
    return out;
  }
  // The frames in which `text` was logged.
  std::vector<std::uint64_t> logged(const std::string& text) const {
    std::vector<std::uint64_t> out;
    for (const LogLine& l : log)
      if (l.text == text) out.push_back(l.frame);
    return out;
  }
};

}  // namespace leveltest
