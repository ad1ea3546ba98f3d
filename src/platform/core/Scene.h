// A loaded scene: a name and the root objects it owns.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* root(std::string_view name) const;
  // An object by a '/'-separated path of names from the scene's roots.
  GameObject* find(std::string_view path) const;

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// A background load. The scene is ready after a frame; it replaces the
// current one only once allowSceneActivation is set, and isDone turns true
// when it has.
struct AsyncLoad {
  std::string scene;
  bool allowSceneActivation = true;
  float progress = 0.0f;
  bool isDone = false;
};

}  // namespace eng
