#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "render/ShaderProgram.h"
#include "render/Types.h"

namespace render {

class Window;

// Frame times measured against the renderer's own limit in the same run. A
// baseline frame clears the window, draws one full-screen quad with a trivial
// shader and presents it: about the least any frame costs at this size on
// this renderer and this machine at this moment. Game frames and baseline
// frames taken in turn meet the same load, so their ratio holds where
// absolute times on a shared machine or a software renderer say little.
// Each frame is waited for (waitForGpu), so its time is its whole cost.
class FrameBench {
 public:
  struct Summary {
    std::size_t frames = 0;
    double median = 0.0;  // ms
    double p95 = 0.0;     // ms
    double baselineMedian = 0.0;  // ms
    double ratio = 0.0;   // median / baselineMedian
    // The same from the CPU time of all the process's threads (a software
    // renderer's workers included), which other programs on the machine
    // disturb less than the wall time.
    double cpuRatio = 0.0;
  };

  // Needs the window's context current for its whole life.
  explicit FrameBench(Window& window);
  // The same for any screen: `size` gives its framebuffer's size, `present`
  // shows the frame drawn (nothing, where the platform does that itself).
  FrameBench(std::function<Size()> size, std::function<void()> present);
  ~FrameBench();
  FrameBench(const FrameBench&) = delete;
  FrameBench& operator=(const FrameBench&) = delete;

  // Runs `frame` (which steps, draws and presents the game), waits for the
  // GPU and keeps the time; returns it in ms.
  double timeGameFrame(const std::function<void()>& frame);
  // Draws, presents and times one baseline frame; returns its time in ms.
  double timeBaselineFrame();
  void clear();

  Summary summary() const;
  // "frame median X ms, p95 Y ms; baseline median Z ms; ratio R"
  static std::string line(const Summary& s);

 private:
  // A clear, one full-screen quad with the trivial shader, presenting.
  void drawBaselineFrame();

  std::function<Size()> size_;
  std::function<void()> present_;
  ShaderProgram shader_;
  unsigned vao_ = 0;
  std::vector<double> game_;
  std::vector<double> baseline_;
  std::vector<double> gameCpu_;
  std::vector<double> baselineCpu_;
};

// The value below which `share` (0..1) of the samples lie, interpolated
// between the two nearest; 0 for no samples.
double percentile(std::vector<double> samples, double share);

}  // namespace render
