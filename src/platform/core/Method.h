// Operations of a component reachable by name: delayed calls, messages up the
// hierarchy, button bindings and animation events all go through one table
// per component class, so a copied component needs no fix-up.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Sequence.h"

namespace eng {

class Component;

// The one argument a by-name call may carry.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;

int argInt(const Arg& a);
float argFloat(const Arg& a);
bool argBool(const Arg& a);
std::string argString(const Arg& a);

struct Method {
  std::string_view name;
  std::function<void(Component&, const Arg&)> call;
};

class MethodTable {
 public:
  MethodTable() = default;
  MethodTable(std::initializer_list<Method> methods) : methods_(methods) {}
  // A derived class's table: its own operations, then those it inherits
  // from its base's table and does not name again (its own replace them).
  MethodTable(const MethodTable& inherited, std::initializer_list<Method> own) : methods_(own) {
    for (const Method& m : inherited.all())
      if (!find(m.name)) methods_.push_back(m);
  }
  const Method* find(std::string_view name) const {
    for (const Method& m : methods_)
      if (m.name == name) return &m;
    return nullptr;
  }
  const std::vector<Method>& all() const { return methods_; }

 private:
  std::vector<Method> methods_;
};

void startSequenceOn(Component& c, Sequence seq);

template <class A>
std::remove_cvref_t<A> fromArg(const Arg& a) {
  using V = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<V, int>) return argInt(a);
  else if constexpr (std::is_same_v<V, float>) return argFloat(a);
  else if constexpr (std::is_same_v<V, bool>) return argBool(a);
  else return argString(a);
}

template <class R, class F>
void runMethod(Component& c, F&& f) {
  if constexpr (std::is_same_v<R, Sequence>) {
    startSequenceOn(c, f());
  } else {
    f();
  }
}

// method("Name", &Class::Name): adapts a member function taking nothing, an
// int, a float, a bool or a string; a member returning Sequence is started as
// a timed sequence of the component.
template <class D, class R>
Method method(std::string_view name, R (D::*fn)()) {
  return Method{name, [fn](Component& c, const Arg&) {
                  D& self = static_cast<D&>(c);
                  runMethod<R>(c, [&] { return (self.*fn)(); });
                }};
}

template <class D, class R, class P>
Method method(std::string_view name, R (D::*fn)(P)) {
  return Method{name, [fn](Component& c, const Arg& a) {
                  D& self = static_cast<D&>(c);
                  runMethod<R>(c, [&] { return (self.*fn)(fromArg<P>(a)); });
                }};
}

}  // namespace eng
