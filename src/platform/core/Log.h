// The debug log: lines exactly as the game writes them, fanned out to sinks
// (standard output, the log file, a test's capture). Every sink receives
// every line; the sinks a person reads fold repeated lines (LineCollapser).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
 public:
  using Sink = std::function<void(std::string_view)>;
  int addSink(Sink sink);
  void removeSink(int id);
  void write(std::string_view line) const;

 private:
  std::vector<std::pair<int, Sink>> sinks_;
  int nextId_ = 1;
};

// Keeps every line written while it lives; for tests.
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view line) const;
  void clear() { lines_.clear(); }

 private:
  Log& log_;
  int id_;
  std::vector<std::string> lines_;
};

// Folds a run of identical lines into the first one and a count, as system
// loggers do: "true" written 313 times in a row comes out as "true" and then,
// when another line comes or on flush(), "... repeated 312 times". A line
// written twice in a row is simply written twice. Component lines written
// every frame stay readable this way; tests capture the log itself, line by line.
class LineCollapser {
 public:
  using Out = std::function<void(std::string_view)>;
  explicit LineCollapser(Out out) : out_(std::move(out)) {}
  ~LineCollapser() { flush(); }
  LineCollapser(const LineCollapser&) = delete;
  LineCollapser& operator=(const LineCollapser&) = delete;

  void write(std::string_view line);
  // Writes the count of the run so far; the next line is written in full.
  void flush();

 private:
  Out out_;
  std::string last_;
  bool haveLast_ = false;
  long long repeats_ = 0;
};

}  // namespace eng
