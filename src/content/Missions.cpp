/*
 * Reads the campaign's missions and enemy kinds from a JSON root, and answers lookups by mission
 * number and by kind name. readMissions works down through a reader for each level (mission,
 * block, placement, kind, body part); each fills its struct from a Fields object and throws
 * through Value::fail at the first fault. Checks within one object sit in its own reader, while
 * the check that placements name existing kinds waits until both lists are read. The lookups fall
 * back to an entry instead of failing, so they need non-empty lists, which readMissions ensures
 * through its size ranges.
 */
#include "content/Missions.h"

#include <algorithm>

#include "content/Reader.h"

namespace content {

namespace {

constexpr FloatRange kCoordinate{-1000, 1000};
constexpr std::array<std::string_view, 5> kTerrains{"snow", "grass", "mud", "gravel", "concrete"};

// The exact size range makes asArray refuse any other length, so items[i] stays in bounds. Each
// number is checked as a double and then narrowed to float.
template <std::size_t N>
std::array<float, N> readVector(const Value& v, FloatRange range) {
  std::array<float, N> out{};
  const std::vector<Value> items = v.asArray(SizeRange{N, N});
  for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<float>(items[i].asNumber(range));
  return out;
}

float number(Fields& f, std::string_view key, FloatRange range) { return static_cast<float>(f.number(key, range)); }

}  // namespace

// Stands between the two unnamed namespaces because Missions.h declares it: inside one it would be
// a separate function with internal linkage.
ArenaBlock readArenaBlock(const Value& v) {
  return v.asObject([](Fields& f) {
    ArenaBlock b;
    b.kind = f.string("kind");
    // The text is already copied out by now, so a wrong word asks for the field again to get a
    // Value whose fail names its path.
    if (b.kind != "building" && b.kind != "wall" && b.kind != "cover" && b.kind != "tower")
      f.required("kind").fail("expected \"building\", \"wall\", \"cover\" or \"tower\", found " + inQuotes(b.kind));
    b.at = readVector<3>(f.required("at"), kCoordinate);
    b.size = readVector<3>(f.required("size"), FloatRange{0.1, 200});
    b.yaw = static_cast<float>(f.optionalNumber("yaw", FloatRange{-360, 360}).value_or(0));
    return b;
  });
}

namespace {

EnemyPlacement readPlacement(const Value& v) {
  return v.asObject([](Fields& f) {
    EnemyPlacement p;
    p.kind = f.string("kind");
    p.at = readVector<3>(f.required("at"), kCoordinate);
    p.yaw = static_cast<float>(f.optionalNumber("yaw", FloatRange{-360, 360}).value_or(0));
    // A missing patrol leaves the list empty, so the enemy stands. A written one needs 2 to 8
    // points, so an empty array or a single point is a fault.
    if (auto patrol = f.optional("patrol"))
      p.patrol = patrol->asArrayOf(SizeRange{2, 8}, [](const Value& pt) { return readVector<3>(pt, kCoordinate); });
    return p;
  });
}

Mission readMission(const Value& v) {
  return v.asObject([](Fields& f) {
    Mission m;
    m.enemies = f.integer("enemies", IntRange{1, 100});
    m.radarRange = number(f, "radarRange", FloatRange{5, 1000});
    m.sniper = f.boolean("sniper");
    m.viewDistance = number(f, "viewDistance", FloatRange{10, 5000});
    m.music = f.string("music");
    f.object("start", [&](Fields& s) {
      m.start = readVector<3>(s.required("at"), kCoordinate);
      m.startYaw = static_cast<float>(s.number("yaw", FloatRange{-360, 360}));
    });
    f.object("arena", [&](Fields& a) {
      m.arenaSize = readVector<2>(a.required("size"), FloatRange{10, 2000});
      m.ground = readVector<4>(a.required("ground"), FloatRange{0, 1});
      Value terrain = a.required("terrain");
      m.terrain = terrain.asString();
      if (std::find(kTerrains.begin(), kTerrains.end(), m.terrain) == kTerrains.end())
        terrain.fail("expected \"snow\", \"grass\", \"mud\", \"gravel\" or \"concrete\", found " + inQuotes(m.terrain));
    });
    m.blocks = f.arrayOf("blocks", SizeRange{0, 200}, readArenaBlock);
    m.enemyPlacements = f.arrayOf("enemyPlacements", SizeRange{1, 100}, readPlacement);
    // Without this object the mission keeps Difficulty's own defaults. Inside it a missing key
    // takes its value_or figure, which repeats the struct's default, so the two must change
    // together: {"damage": 2} gives damage 2, squad 18 and the other factors 1.
    if (f.optional("difficulty")) {
      f.object("difficulty", [&](Fields& d) {
        Difficulty& out = m.difficulty;
        out.accuracy = static_cast<float>(d.optionalNumber("accuracy", FloatRange{0, 5}).value_or(1));
        out.damage = static_cast<float>(d.optionalNumber("damage", FloatRange{0, 10}).value_or(1));
        out.sight = static_cast<float>(d.optionalNumber("sight", FloatRange{0.1, 5}).value_or(1));
        out.reaction = static_cast<float>(d.optionalNumber("reaction", FloatRange{0.1, 10}).value_or(1));
        out.squad = static_cast<float>(d.optionalNumber("squad", FloatRange{0, 500}).value_or(18));
        out.grenades = d.optionalBoolean("grenades").value_or(true);
      });
    }
    // Extra placements pass: with a total of 10, 12 placed is accepted and 9 is a fault. The size
    // is at most 100 here, so the cast to int loses nothing.
    if (static_cast<int>(m.enemyPlacements.size()) < m.enemies)
      f.required("enemyPlacements")
          .fail(std::to_string(m.enemyPlacements.size()) + " enemies placed, fewer than the enemy total " +
                std::to_string(m.enemies));
    return m;
  });
}

BodyPart readZone(const Value& v) {
  return v.asObject([](Fields& f) {
    BodyPart z;
    z.part = f.string("part");
    z.at = readVector<3>(f.required("at"), FloatRange{-5, 5});
    z.radius = number(f, "radius", FloatRange{0.01, 5});
    z.height = static_cast<float>(f.optionalNumber("height", FloatRange{0, 10}).value_or(0));
    z.multiplier = number(f, "multiplier", FloatRange{0.01, 100});
    z.head = f.optionalBoolean("head").value_or(false);
    return z;
  });
}

EnemyKind readKind(const Value& v) {
  return v.asObject([](Fields& f) {
    EnemyKind k;
    k.name = f.string("name");
    k.hitPoints = number(f, "hitPoints", FloatRange{1, 10000});
    k.sightRange = number(f, "sightRange", FloatRange{1, 1000});
    k.fieldOfView = number(f, "fieldOfView", FloatRange{10, 360});
    k.hearing = number(f, "hearing", FloatRange{0, 10});
    k.reaction = number(f, "reaction", FloatRange{0, 10});
    k.accuracy = number(f, "accuracy", FloatRange{0, 1});
    k.accurateRange = number(f, "accurateRange", FloatRange{1, 1000});
    k.damage = number(f, "damage", FloatRange{0, 100});
    k.burst = f.integer("burst", IntRange{1, 30});
    k.shotInterval = number(f, "shotInterval", FloatRange{0.03, 10});
    k.burstPause = number(f, "burstPause", FloatRange{0.05, 60});
    k.tactics = f.string("tactics");
    if (k.tactics != "cover" && k.tactics != "hold" && k.tactics != "rush")
      f.required("tactics").fail("expected \"cover\", \"hold\" or \"rush\", found " + inQuotes(k.tactics));
    k.grenades = f.optionalInteger("grenades", IntRange{0, 20}).value_or(0);
    k.shotSound = f.string("shotSound");
    k.zones = f.arrayOf("zones", SizeRange{1, 16}, readZone);
    // One zone cannot meet both tests, so the shortest list accepted has two parts, although the
    // size range starts at 1.
    const bool head = std::any_of(k.zones.begin(), k.zones.end(), [](const BodyPart& z) { return z.head; });
    const bool body = std::any_of(k.zones.begin(), k.zones.end(), [](const BodyPart& z) { return !z.head; });
    if (!head || !body) f.required("zones").fail("needs at least one head part and one other part");
    return k;
  });
}

}  // namespace

// With 16 missions, 0 gives list[0] and 17 gives list[15]. An empty list would break clamp, which
// needs its upper bound to be at least 1.
const Mission& Missions::mission(int number) const {
  const int last = static_cast<int>(list.size());
  return list[static_cast<std::size_t>(std::clamp(number, 1, last) - 1)];
}

// Goes through the kinds in file order, so if two share a name the first one is returned.
const EnemyKind& Missions::kind(const std::string& name) const {
  for (const EnemyKind& k : enemyKinds)
    if (k.name == name) return k;
  return enemyKinds.front();
}

Missions readMissions(const Value& root) {
  return root.asObject([](Fields& f) {
    Missions m;
    m.list = f.arrayOf("missions", SizeRange{16, 16}, readMission);
    m.enemyKinds = f.arrayOf("enemyKinds", SizeRange{1, 20}, readKind);
    // Every placement names a kind that exists.
    const std::vector<Value> missions = f.array("missions", SizeRange{16, 16});
    // The structs hold no paths, so a fault is raised from the raw value at the same indexes, and
    // its line can name missions[2].enemyPlacements[0].
    for (std::size_t i = 0; i < m.list.size(); ++i) {
      for (std::size_t j = 0; j < m.list[i].enemyPlacements.size(); ++j) {
        const std::string& kind = m.list[i].enemyPlacements[j].kind;
        const bool known = std::any_of(m.enemyKinds.begin(), m.enemyKinds.end(),
                                       [&](const EnemyKind& k) { return k.name == kind; });
        if (!known) {
          // fail throws out of the lambda, so the first unknown kind ends the load.
          missions[i].asObject([&](Fields& mf) {
            mf.array("enemyPlacements", SizeRange{1, 100})[j].fail("unknown enemy kind " + inQuotes(kind));
          });
        }
      }
    }
    return m;
  });
}

}  // namespace content
