#include "content/Missions.h"

#include <algorithm>

#include "content/Reader.h"

namespace content {

const Mission& Missions::mission(int number) const {
  const int last = static_cast<int>(list.size());
  return list[static_cast<std::size_t>(std::clamp(number, 1, last) - 1)];
}

Missions readMissions(const Value& root) {
  return root.asObject([](Fields& f) {
    Missions m;
    m.list = f.arrayOf("missions", SizeRange{16, 16}, [](const Value& v) {
      return v.asObject([](Fields& mf) {
        Mission mission;
        mission.enemies = mf.integer("enemies", IntRange{1, 100});
        return mission;
      });
    });
    return m;
  });
}

}  // namespace content
