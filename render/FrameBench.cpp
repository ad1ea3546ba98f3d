/*
 * Times game frames against a baseline frame that only clears the screen, draws one full-viewport
 * quad and presents. Both kinds go through timeFrame(), which stores wall and CPU times in
 * separate lists, and summary() reduces those lists to medians, a 95th percentile and
 * game-to-baseline ratios. Construction, destruction and baseline frames make OpenGL calls, so
 * they need a current context.
 */
#include "render/FrameBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

#include "render/Gl.h"
#include "render/Window.h"

namespace render {

namespace {

// A quad over the whole viewport as a strip of four corners made from the
// vertex number.
constexpr const char* kVs = R"(
void main() {
  gl_Position = vec4(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFs = R"(
out vec4 fragColour;
void main() { fragColour = vec4(0.25, 0.5, 0.75, 1.0); }
)";

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The CPU time of every thread of the process so far, in ms.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Runs `frame`, waits for the GPU and keeps its wall and CPU times; returns
// the wall time in ms.
double timeFrame(const std::function<void()>& frame, std::vector<double>& wall, std::vector<double>& cpu) {
  const double cpuStart = processCpuMs();
  const auto start = std::chrono::steady_clock::now();
  frame();
  // Inside the timed span because OpenGL calls may return before the GPU has done the work;
  // without the wait the time could cover little more than queuing it.
  waitForGpu();
  const double ms = since(start);
  wall.push_back(ms);
  cpu.push_back(processCpuMs() - cpuStart);
  return ms;
}

}  // namespace

// Both callbacks hold the window by reference, so it must outlive the bench.
FrameBench::FrameBench(Window& window)
    : FrameBench([&window] { return window.drawableSize(); }, [&window] { window.swap(); }) {}

FrameBench::FrameBench(std::function<Size()> size, std::function<void()> present)
    : size_(std::move(size)), present_(std::move(present)), shader_(kVs, kFs) {
  // Holds no attributes, as the shader makes its corners from gl_VertexID, but a core profile
  // context still needs a vertex array bound to draw.
  glGenVertexArrays(1, &vao_);
}

FrameBench::~FrameBench() { glDeleteVertexArrays(1, &vao_); }

double FrameBench::timeGameFrame(const std::function<void()>& frame) { return timeFrame(frame, game_, gameCpu_); }

double FrameBench::timeBaselineFrame() {
  return timeFrame([&] { drawBaselineFrame(); }, baseline_, baselineCpu_);
}

void FrameBench::drawBaselineFrame() {
  const Size size = size_();
  // Sets the state it depends on, since the game's frame may have left anything behind. The
  // scissor test and depth mask matter even to glClear, which obeys both.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.width, size.height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  shader_.use();
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  present_();
}

void FrameBench::clear() {
  game_.clear();
  baseline_.clear();
  gameCpu_.clear();
  baselineCpu_.clear();
}

FrameBench::Summary FrameBench::summary() const {
  Summary s;
  s.frames = game_.size();
  s.median = percentile(game_, 0.5);
  s.p95 = percentile(game_, 0.95);
  s.baselineMedian = percentile(baseline_, 0.5);
  // A ratio of 0 means there is no usable baseline. A game median of 6 ms over a baseline of 2 ms
  // gives 3.
  s.ratio = s.baselineMedian > 0.0 ? s.median / s.baselineMedian : 0.0;
  const double cpuBaseline = percentile(baselineCpu_, 0.5);
  s.cpuRatio = cpuBaseline > 0.0 ? percentile(gameCpu_, 0.5) / cpuBaseline : 0.0;
  return s;
}

std::string FrameBench::line(const Summary& s) {
  char text[160];
  std::snprintf(text, sizeof text, "frame median %.2f ms, p95 %.2f ms; baseline median %.2f ms; ratio %.2f", s.median,
                s.p95, s.baselineMedian, s.ratio);
  return text;
}

// Takes its own copy, so sorting leaves the caller's samples in recorded order. A share that falls
// between two samples is interpolated: for 1, 2, 3, 10 and share 0.5 the index is 1.5, giving 2.5.
double percentile(std::vector<double> samples, double share) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const double index = std::clamp(share, 0.0, 1.0) * static_cast<double>(samples.size() - 1);
  const auto lo = static_cast<std::size_t>(index);
  // Keeps a share of 1, where lo is already the last sample, inside the list.
  const std::size_t hi = std::min(lo + 1, samples.size() - 1);
  return samples[lo] + (samples[hi] - samples[lo]) * (index - static_cast<double>(lo));
}

}  // namespace render
