#pragma once

#include <functional>

namespace render {

class Window;

// Dear ImGui on the game window: created with no settings file, fed the
// window's events, and run once per frame with the pass set by the game (the
// frame's immediate-mode interface step). Under the offscreen driver the
// pointer comes from Window::injectPointer. Only one may exist at a time and
// it must not outlive the window.
class ImGuiLayer {
 public:
  explicit ImGuiLayer(Window& window);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  bool ready() const { return ready_; }
  void setPass(std::function<void()> pass) { pass_ = std::move(pass); }

  // Starts an ImGui frame, runs the pass and draws the result over whatever
  // is in the framebuffer.
  void draw();

  // Whether ImGui wants the pointer or keyboard this frame (so the game should not take it).
  bool wantsPointer() const;
  bool wantsKeyboard() const;

 private:
  Window& window_;
  std::function<void()> pass_;
  int listener_ = 0;
  bool ready_ = false;
};

}  // namespace render
