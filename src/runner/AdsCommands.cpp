// The script command "ads WORDS...": hands the words to the advert network
// simulator and prints whatever text it answers (status, help). A refused
// command fails the script with the simulator's message.
#include <ostream>

#include "platform/ads/AdNetwork.h"
#include "runner/ScriptRunner.h"

namespace runner {

namespace {

// Commands that act on what is on screen or loaded at the time they run; a
// fresh simulator would refuse them for want of an advert, so only their
// form can be checked before the run.
bool dependsOnRunState(const std::string& name) {
  return name == "close" || name == "click" || name == "expire" || name == "click-banner" || name == "expand" ||
         name == "collapse";
}

std::size_t wordsAfter(const std::string& name) {
  if (name == "close" || name == "click") return 0;
  return 1;
}

// Settings and queries are tried on a simulator of their own, which gives the
// same answer the game's would. For the others the number of words is
// checked, and a wrong count gets the simulator's own usage message.
void check(const Words& args, int line) {
  eng::AdNetwork scratch;
  if (!args.empty() && dependsOnRunState(args[0]) && args.size() - 1 == wordsAfter(args[0])) return;
  const eng::AdNetwork::CommandResult result = scratch.command(args);
  if (!result.ok) throw ScriptError(line, result.text);
}

void run(ScriptRunner& r, const Words& args) {
  const eng::AdNetwork::CommandResult result = r.game().ads().command(args);
  if (!result.ok) throw ScriptFailure(result.text);
  if (result.text.empty()) return;
  r.out() << result.text;
  if (result.text.back() != '\n') r.out() << '\n';
}

}  // namespace

void registerAdsCommands(ScriptRunner::CommandTable& table) { table["ads"] = {1, -1, run, check}; }

}  // namespace runner
