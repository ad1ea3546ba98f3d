/*
 * Runs eng::defaultSavePath() against a table of environment settings and compares the path it
 * returns with the expected one. For each row, two ScopedEnv guards set or unset XDG_DATA_HOME and
 * HOME, then put the earlier values back when the loop body ends, so no row inherits the settings
 * of the one before.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/store/SaveStore.h"

namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied, because the setenv or unsetenv below may invalidate the pointer from getenv. A
    // variable that was unset leaves old_ empty, which makes the destructor unset it again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct PathCase {
  // Null means unset, a separate case from the empty string.
  const char* dataHome;
  const char* home;
  const char* expected;
};

TEST(DefaultSavePath, FollowsTheDataHomeThenTheHomeFolder) {
  const PathCase cases[] = {
      {"/data/xdg", "/home/pat", "/data/xdg/commando/save.db"},
      {nullptr, "/home/pat", "/home/pat/.local/share/commando/save.db"},
      {"", "/home/pat", "/home/pat/.local/share/commando/save.db"},
      {"relative/dir", "/home/pat", "/home/pat/.local/share/commando/save.db"},
  };
  for (const auto& c : cases) {
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(eng::defaultSavePath(), c.expected) << "XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)");
  }
}

}  // namespace
