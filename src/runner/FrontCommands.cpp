// Script commands for what the menu hands to the device.
#include <algorithm>

#include "platform/ui/Widgets.h"
#include "runner/ScriptRunner.h"

namespace runner {

void registerFrontCommands(ScriptRunner::CommandTable& t) {
  // expect-url URL: fail unless the game asked the browser to open URL in this run.
  t["expect-url"] = {1, 1, [](ScriptRunner& r, const Words& a) {
                       const auto& opened = r.game().device().openedUrls();
                       if (std::find(opened.begin(), opened.end(), a[0]) != opened.end()) return;
                       std::string found;
                       for (const auto& url : opened) found += (found.empty() ? "" : ", ") + url;
                       throw ScriptFailure("expected the web address " + a[0] + " to be opened, found " +
                                           (found.empty() ? "none" : found));
                     }};
  // expect-no-log TEXT: fail if a log line equal to TEXT was printed since the previous expect-log.
  t["expect-no-log"] = {1, 1, [](ScriptRunner& r, const Words& a) {
                          auto& lines = r.logSinceMark();
                          const bool found = std::find(lines.begin(), lines.end(), a[0]) != lines.end();
                          lines.clear();
                          if (found) throw ScriptFailure("expected no log line \"" + a[0] + "\", found one");
                        }};
  // expect-usable PATH yes|no: fail unless the control at PATH can (or cannot) be pressed now.
  t["expect-usable"] = {2, 2,
                        [](ScriptRunner& r, const Words& a) {
                          eng::GameObject* o = r.resolve(a[0], /*forClick=*/true);
                          const eng::ui::Selectable* control = o ? o->get<eng::ui::Selectable>() : nullptr;
                          const bool usable = control && control->usable();
                          if (usable != (a[1] == "yes")) {
                            const char* found = !control ? "missing" : usable ? "usable" : "not usable";
                            throw ScriptFailure("expected " + a[0] + (a[1] == "yes" ? " usable" : " not usable") +
                                                ", found it " + found);
                          }
                        },
                        [](const Words& a, int line) { needChoice(a[1], line, {"yes", "no"}); }};
}

}  // namespace runner
