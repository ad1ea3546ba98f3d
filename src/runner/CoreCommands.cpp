// The script commands that drive the engine, the widgets and the save store.
#include <charconv>
#include <cmath>
#include <functional>
#include <ostream>
#include <sstream>

#include "platform/store/SaveStore.h"
#include "platform/ui/Widgets.h"
#include "runner/Arguments.h"
#include "runner/ScriptRunner.h"

namespace runner {

namespace {

using eng::GameObject;

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// 0.1f gives "0.1" and 5.0f gives "5". That text fits well within 32 bytes, so the error code is
// not looked at.
std::string formatFloat(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

// The bare value without its kind. Both print-save and expect-save go through here, so a change of
// format changes what scripts must expect.
std::string valueText(const eng::SaveStore::Entry& e) {
  switch (e.kind) {
    case eng::SaveStore::Kind::Int: return std::to_string(e.i);
    case eng::SaveStore::Kind::Float: return formatFloat(e.f);
    case eng::SaveStore::Kind::String: return e.s;
  }
  return {};
}

const char* kindName(eng::SaveStore::Kind k) {
  switch (k) {
    case eng::SaveStore::Kind::Int: return "int";
    case eng::SaveStore::Kind::Float: return "float";
    case eng::SaveStore::Kind::String: return "string";
  }
  return "?";
}

void printEntry(std::ostream& out, const eng::SaveStore::Entry& e) {
  out << e.key << '=' << kindName(e.kind) << ':' << valueText(e) << '\n';
}

// A Text wins over an InputField on the same object. An empty result can mean an empty text or no
// text widget at all, so callers that need the difference look for the widgets themselves.
std::string shownText(const GameObject& o) {
  if (const auto* t = o.get<eng::ui::Text>()) return t->text;
  if (const auto* f = o.get<eng::ui::InputField>()) return f->text();
  return {};
}

// An inactive object ends the walk at that point, so its children are left out as well, and an
// inactive starting object prints nothing.
void printTree(std::ostream& out, const GameObject& o, int depth) {
  if (!o.activeInHierarchy()) return;
  out << std::string(depth * 2, ' ') << o.name();
  const std::string text = shownText(o);
  // Asks for the widget rather than for non-empty text, so that an empty label still shows up as
  // "".
  if (o.get<eng::ui::Text>() || o.get<eng::ui::InputField>()) out << " \"" << text << '"';
  if (const auto* b = o.get<eng::ui::Button>(); b && !b->usable()) out << " [not usable]";
  out << '\n';
  for (const auto& ch : o.children()) printTree(out, *ch, depth + 1);
}

// Finds the widget a command acts on, or throws ScriptFailure when the object has no W or the
// widget is not usable. `what` goes into both messages and so carries its article, as in "an input
// field".
template <class W>
W& widgetAt(ScriptRunner& r, const std::string& path, const char* what) {
  GameObject& o = r.require(path);
  W* w = o.get<W>();
  if (!w) throw ScriptFailure(path + " is not " + what);
  if (!w->usable()) throw ScriptFailure(std::string(what) + " at " + path + " is inactive or not usable");
  return *w;
}

}  // namespace

void registerCoreCommands(ScriptRunner::CommandTable& t) {
  // An entry holds the fewest and most arguments, the action and, for some commands, a check that
  // gets the script line. The actions dereference readNumber without testing it, so they rely on
  // the check having accepted the same argument with the same limits. Change the limits in both
  // places together.
  t["frames"] = {1, 1,
                 [](ScriptRunner& r, const Words& a) {
                   r.runFrames(static_cast<std::uint64_t>(*readNumber(a[0], limits::kFrames)));
                 },
                 [](const Words& a, int line) { needNumber(a[0], limits::kFrames, line); }};
  t["seconds"] = {1, 1,
                  [](ScriptRunner& r, const Words& a) {
                    const double s = *readNumber(a[0], limits::kScriptSeconds);
                    // Rounds up to whole frames, so the run lasts at least the time asked for. The
                    // small subtraction keeps a rounding error in the division from adding a
                    // frame: with a dt of 0.02, 0.5 seconds is 25 frames even if the quotient
                    // comes out a hair above 25, while 0.51 seconds (25.5) becomes 26.
                    r.runFrames(static_cast<std::uint64_t>(std::ceil(s / r.game().dt() - 1e-6)));
                  },
                  [](const Words& a, int line) { needNumber(a[0], limits::kScriptSeconds, line); }};
  // Looks the object up for a click, then leaves the decision to press(), whose false result
  // becomes a script failure instead of a click that silently does nothing.
  t["click"] = {1, 1, [](ScriptRunner& r, const Words& a) {
                  GameObject& o = r.require(a[0], /*forClick=*/true);
                  eng::ui::Button* b = o.get<eng::ui::Button>();
                  if (!b) throw ScriptFailure(a[0] + " is not a button");
                  if (!b->press()) throw ScriptFailure("button " + a[0] + " is inactive or not usable");
                }};
  t["type"] = {2, 2, [](ScriptRunner& r, const Words& a) {
                 widgetAt<eng::ui::InputField>(r, a[0], "an input field").submit(a[1]);
               }};
  t["slide"] = {2, 2,
                [](ScriptRunner& r, const Words& a) {
                  widgetAt<eng::ui::Slider>(r, a[0], "a slider")
                      .setValue(static_cast<float>(*readNumber(a[1], limits::kSlider)));
                },
                [](const Words& a, int line) { needNumber(a[1], limits::kSlider, line); }};
  // The action takes any word but "on" as off; the check is what turns a misspelt word into an
  // error.
  t["toggle"] = {2, 2,
                 [](ScriptRunner& r, const Words& a) {
                   widgetAt<eng::ui::Toggle>(r, a[0], "a toggle").setIsOn(a[1] == "on");
                 },
                 [](const Words& a, int line) { needChoice(a[1], line, {"on", "off"}); }};
  t["set"] = {3, 3,
              [](ScriptRunner& r, const Words& a) {
                eng::SaveStore& s = r.game().store();
                // The kind was limited to three words by the check, so the last branch can take
                // everything else as a string.
                if (a[1] == "int") s.setInt(a[0], static_cast<std::int32_t>(*readNumber(a[2], limits::kInt32)));
                else if (a[1] == "float") s.setFloat(a[0], static_cast<float>(*readNumber(a[2], limits::kFloat)));
                else s.setString(a[0], a[2]);
              },
              [](const Words& a, int line) {
                needChoice(a[1], line, {"int", "float", "string"});
                // Only the numeric kinds have their value checked; for a string the third argument
                // is stored as written.
                if (a[1] == "int") needNumber(a[2], limits::kInt32, line);
                if (a[1] == "float") needNumber(a[2], limits::kFloat, line);
              }};
  // With no key it prints every entry of the store. An unknown key prints "KEY=absent" and does
  // not fail, so a script can show that something was not saved.
  t["print-save"] = {0, 1, [](ScriptRunner& r, const Words& a) {
                       eng::SaveStore& s = r.game().store();
                       if (a.empty()) {
                         for (const auto& e : s.entries()) printEntry(r.out(), e);
                       } else if (auto e = s.entry(a[0])) {
                         printEntry(r.out(), *e);
                       } else {
                         r.out() << a[0] << "=absent\n";
                       }
                     }};
  // Reports and does not fail: a missing object is printed as missing. A text is printed even
  // while it is hidden, unlike expect-text, which demands that it be active.
  t["print"] = {1, 1, [](ScriptRunner& r, const Words& a) {
                  GameObject* o = r.resolve(a[0]);
                  if (!o) {
                    r.out() << a[0] << ": missing\n";
                  } else if (o->get<eng::ui::Text>() || o->get<eng::ui::InputField>()) {
                    r.out() << shownText(*o) << '\n';
                  } else {
                    r.out() << a[0] << ": " << (o->activeInHierarchy() ? "active" : "inactive") << '\n';
                  }
                }};
  t["tree"] = {0, 1, [](ScriptRunner& r, const Words& a) {
                 if (!a.empty()) {
                   printTree(r.out(), r.require(a[0]), 0);
                   return;
                 }
                 r.game().engine().forEachRoot([&](GameObject& o) { printTree(r.out(), o, 0); });
               }};
  t["expect-save"] = {2, 2, [](ScriptRunner& r, const Words& a) {
                        auto e = r.game().store().entry(a[0]);
                        // A missing key reads as "absent", so "expect-save KEY absent" passes when
                        // nothing is stored under KEY.
                        const std::string found = e ? valueText(*e) : "absent";
                        bool same = found == a[1];
                        // The text comparison fails for another spelling of the same float. With
                        // 0.1 stored, "0.10" differs as text, but as a number it is within 1e-6
                        // and passes. Ints and strings must match exactly, so "007" does not match
                        // a stored 7.
                        if (!same && e && e->kind == eng::SaveStore::Kind::Float) {
                          if (auto want = readNumber(a[1], limits::kFloat)) same = std::abs(*want - e->f) < 1e-6;
                        }
                        if (!same) throw ScriptFailure("expected " + a[0] + " = " + a[1] + ", found " + found);
                      }};
  // Missing, hidden and different text fail with separate messages. The text must match in full,
  // spaces included.
  t["expect-text"] = {2, 2, [](ScriptRunner& r, const Words& a) {
                        GameObject* o = r.resolve(a[0]);
                        if (!o) throw ScriptFailure("expected text \"" + a[1] + "\" at " + a[0] + ", found no object");
                        if (!o->activeInHierarchy())
                          throw ScriptFailure("expected text \"" + a[1] + "\" at " + a[0] + ", found it hidden");
                        const std::string found = shownText(*o);
                        if (found != a[1])
                          throw ScriptFailure("expected text \"" + a[1] + "\" at " + a[0] + ", found \"" + found + "\"");
                      }};
  // A missing object counts as not active, so "no" passes for it; only the failure message tells
  // missing and inactive apart.
  t["expect-active"] = {2, 2,
                        [](ScriptRunner& r, const Words& a) {
                          GameObject* o = r.resolve(a[0]);
                          const bool active = o && o->activeInHierarchy();
                          if (active != (a[1] == "yes")) {
                            throw ScriptFailure("expected " + a[0] + " " + (a[1] == "yes" ? "active" : "inactive") +
                                                ", found it " + (o ? (active ? "active" : "inactive") : "missing"));
                          }
                        },
                        [](const Words& a, int line) { needChoice(a[1], line, {"yes", "no"}); }};
  t["expect-scene"] = {1, 1, [](ScriptRunner& r, const Words& a) {
                         const std::string found = r.game().engine().activeSceneName();
                         if (found != a[0]) throw ScriptFailure("expected scene " + a[0] + ", found " + found);
                       }};
  t["expect-log"] = {1, 1, [](ScriptRunner& r, const Words& a) {
                       auto& lines = r.logSinceMark();
                       const bool found = std::find(lines.begin(), lines.end(), a[0]) != lines.end();
                       // `lines` refers to the runner's own list, so this starts a new stretch for
                       // the next expect-log or expect-no-log, whether or not the line was found.
                       // After the lines A and B, expecting B drops A too, so a later expectation
                       // of A fails unless A is logged again. The result has to be taken before
                       // the clear.
                       lines.clear();
                       if (!found) throw ScriptFailure("expected the log line \"" + a[0] + "\", found none");
                     }};
  t["load-scene"] = {1, 1, [](ScriptRunner& r, const Words& a) {
                       // Checked first so that a misspelt name fails the script with a clear
                       // message.
                       if (!r.game().engine().hasScene(a[0])) throw ScriptFailure("no scene named " + a[0]);
                       r.game().engine().loadScene(a[0]);
                     }};
  t["network"] = {1, 1, [](ScriptRunner& r, const Words& a) { r.game().device().setNetworkReachable(a[0] == "on"); },
                  [](const Words& a, int line) { needChoice(a[0], line, {"on", "off"}); }};
  t["quit"] = {0, 0, [](ScriptRunner& r, const Words&) { r.requestQuit(); }};
  t["restart"] = {0, 0, [](ScriptRunner& r, const Words&) { r.restartGame(); }};
}

}  // namespace runner
