// What the fight looks like: a muzzle flash and a short tracer for every
// shot, a mark where a shot strikes a surface (a puff on a body), and for a
// blast a flash, smoke, a scorch mark and a push of the player's view when
// it is near (its sound is the fuse's own). Drawn with the renderer's shapes and lines from
// pools made once, so a busy fight makes no objects; the oldest mark gives
// way to a new one. The scene has one; the battlefield hands shots and
// blasts to it, and without one they are simply not shown.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Visuals.h"

namespace eng {

class LookControl;
class ShooterPlayer;

class FightEffects : public Behaviour<FightEffects> {
 public:
  enum class Struck { Nothing, Surface, Body };

  int tracerCount = 24;
  int flashCount = 16;
  int markCount = 48;
  int puffCount = 40;
  float markLife = 15.0f;       // seconds a bullet mark stays
  float tracerSpeed = 260.0f;   // units a second
  float tracerLength = 3.5f;
  float pushDistance = 4.0f;    // blasts within this many radii push the view
  Ref<ShooterPlayer> player;
  Ref<LookControl> look;

  // A shot from `muzzle` that ends at `end`, having struck what `struck` says
  // (a surface facing `normal`, a body, or nothing within its reach).
  void shot(glm::vec3 muzzle, glm::vec3 end, Struck struck, glm::vec3 normal, bool byPlayer);
  void blast(glm::vec3 centre, float radius);

  // What is on show now, for tests.
  int flashesShown() const;
  int tracersShown() const;
  int marksShown() const;
  int puffsShown() const;

  FightEffects() = default;
  // A copy makes pools of its own.
  FightEffects(const FightEffects& o)
      : Behaviour(o), tracerCount(o.tracerCount), flashCount(o.flashCount), markCount(o.markCount),
        puffCount(o.puffCount), markLife(o.markLife), tracerSpeed(o.tracerSpeed), tracerLength(o.tracerLength),
        pushDistance(o.pushDistance), player(o.player), look(o.look) {}

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  struct Flash {
    Ref<Shape> shape;
    double until = 0.0;
    double from = 0.0;
    float size = 0.1f;
    bool grows = false;  // a blast's flash swells and fades
  };
  struct Tracer {
    Ref<LineRenderer> line;
    glm::vec3 from{0.0f}, to{0.0f};
    double start = 0.0;
  };
  struct Mark {
    Ref<Shape> shape;
    double until = 0.0;
  };
  struct Puff {
    Ref<Shape> shape;
    glm::vec3 at{0.0f};
    glm::vec3 drift{0.0f};
    float size0 = 0.1f, size1 = 0.3f;
    glm::vec4 color{1.0f};
    double from = 0.0, until = 0.0;
  };

  void flash(glm::vec3 at, float size, glm::vec4 color, double seconds, bool grows);
  void mark(glm::vec3 at, glm::vec3 normal, float size, glm::vec4 color, double seconds);
  void puff(glm::vec3 at, glm::vec3 drift, float size0, float size1, glm::vec4 color, double seconds);
  template <class T>
  T& oldest(std::vector<T>& pool, std::size_t& next);

  std::vector<Flash> flashes_;
  std::vector<Tracer> tracers_;
  std::vector<Mark> marks_;
  std::vector<Puff> puffs_;
  std::size_t nextFlash_ = 0, nextTracer_ = 0, nextMark_ = 0, nextPuff_ = 0;
  std::uint32_t blasts_ = 0;
};

}  // namespace eng
