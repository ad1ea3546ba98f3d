/*
 * Owns the Dear ImGui context with its SDL and OpenGL back-ends, and turns one callback into a
 * drawn frame. The constructor starts the back-ends and then subscribes to window events; the
 * destructor undoes this in reverse. If either back-end fails to start, drawing does nothing and
 * no input is claimed.
 */
#include "render/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "render/Window.h"

namespace render {

ImGuiLayer::ImGuiLayer(Window& window) : window_(window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  bool sdl = ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
  bool gl = sdl && ImGui_ImplOpenGL3_Init("#version 330");
  ready_ = sdl && gl;
  // The destructor shuts the back-ends down only when both started, so a lone SDL one is undone
  // here.
  if (sdl && !gl) ImGui_ImplSDL2_Shutdown();
  if (ready_) {
    listener_ = window.addEventListener([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
  }
}

ImGuiLayer::~ImGuiLayer() {
  if (listener_ != 0) window_.removeEventListener(listener_);
  if (ready_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext();
}

void ImGuiLayer::draw() {
  if (!ready_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  if (window_.pointerInjected()) {
    // The back-end reads SDL's pointer, which under offscreen never has
    // focus; the injected one replaces it.
    ImGuiIO& io = ImGui::GetIO();
    const PointerState& p = window_.pointer();
    // Must come after the SDL back-end's step and before NewFrame(), which reads it; -FLT_MAX
    // means no pointer.
    io.MousePos = p.inside ? ImVec2(p.position.x, p.position.y) : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = p.down;
  }
  ImGui::NewFrame();
  if (pass_) pass_();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImGuiLayer::wantsPointer() const { return ready_ && ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::wantsKeyboard() const { return ready_ && ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace render
