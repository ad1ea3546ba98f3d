/*
 * Turns the menu's JSON root into a Menu, checking each figure against its range as it is read.
 */
#include "content/Menu.h"

#include "content/Reader.h"

namespace content {

Menu readMenu(const Value& root) {
  return root.asObject([](Fields& f) {
    Menu m;
    m.loadingSpeed = f.number("loadingSpeed", {1.0, 1000.0});
    Value wheel = f.required("wheelSpeed");
    m.wheelSpeed = wheel.asInt({20, 1000});
    if (m.wheelSpeed % 20 != 0) {
      wheel.fail("wheel speed must be a multiple of 20, found " + std::to_string(m.wheelSpeed));
    }
    f.object("sensitivity", [&](Fields& s) {
      m.sensitivityMin = s.number("min", {0.001, 100.0});
      // Kept as a Value so that the fault points at max; equal bounds are refused as well as
      // reversed ones.
      Value max = s.required("max");
      m.sensitivityMax = max.asNumber({0.001, 100.0});
      if (m.sensitivityMax <= m.sensitivityMin) max.fail("must be greater than min");
    });
    return m;
  });
}

}  // namespace content
