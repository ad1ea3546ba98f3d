// The log's readable sinks fold runs of repeated lines into a count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

// Feeds lines to LineCollapser and compares what reaches its sink with a table, one test for each
// row. The collapser lives in an inner block, because a count it still holds is written only when
// it is destroyed, and the comparison has to come after that.
struct CollapseCase {
  const char* name;
  std::vector<std::string> written;  // "|" stands for a flush()
  std::vector<std::string> printed;
};

class Collapse : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(Collapse, PrintsTheFirstLineOfARunAndItsCount) {
  std::vector<std::string> printed;
  {
    eng::LineCollapser out([&](std::string_view line) { printed.emplace_back(line); });
    for (const std::string& line : GetParam().written) {
      if (line == "|") {
        out.flush();
      } else {
        out.write(line);
      }
    }
  }  // what is left is written when it goes
  EXPECT_EQ(printed, GetParam().printed);
}

// The count leaves out the line already printed: four times "a" gives "a" and "... repeated 3
// times". The row names become test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Collapse,
    ::testing::Values(
        CollapseCase{"distinct_lines_pass", {"a", "b", "a"}, {"a", "b", "a"}},
        CollapseCase{"a_run_ends_at_another_line", {"a", "a", "a", "a", "b"}, {"a", "... repeated 3 times", "b"}},
        CollapseCase{"a_run_ends_with_the_log", {"b", "a", "a", "a"}, {"b", "a", "... repeated 2 times"}},
        CollapseCase{"one_repeat_is_the_line_again", {"a", "a", "b"}, {"a", "a", "b"}},
        CollapseCase{"flush_writes_the_count_and_starts_afresh",
                     {"a", "a", "a", "|", "a", "a"},
                     {"a", "... repeated 2 times", "a", "a"}},
        CollapseCase{"empty_lines_are_lines_too", {"", "", "", "x"}, {"", "... repeated 2 times", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
