/*
 * Passes each log line to the sinks in the order they were added, and supplies a capturing sink
 * and a filter that folds repeats.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <string>

namespace eng {

int Log::addSink(Sink sink) {
  sinks_.emplace_back(nextId_, std::move(sink));
  return nextId_++;
}

void Log::removeSink(int id) {
  std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void Log::write(std::string_view line) const {
  for (const auto& [id, sink] : sinks_) sink(line);
}

LogCapture::LogCapture(Log& log) : log_(log) {
  id_ = log_.addSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { log_.removeSink(id_); }

bool LogCapture::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void LineCollapser::write(std::string_view line) {
  if (haveLast_ && line == last_) {
    ++repeats_;
    return;
  }
  // The old run must be closed before last_ changes, because flush() may still write last_.
  flush();
  out_(line);
  last_.assign(line);
  haveLast_ = true;
}

void LineCollapser::flush() {
  // Three equal lines leave repeats_ at 2: the first went out at once, and only the count follows.
  if (repeats_ == 1) {
    out_(last_);
  } else if (repeats_ > 1) {
    out_("... repeated " + std::to_string(repeats_) + " times");
  }
  repeats_ = 0;
  haveLast_ = false;
}

}  // namespace eng
