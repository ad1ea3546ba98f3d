/*
 * Finds objects by name among a scene's roots, skipping those about to be destroyed.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace eng {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject* Scene::root(std::string_view name) const {
  for (const auto& r : roots_)
    if (r->name() == name && !r->destroyPending()) return r.get();
  return nullptr;
}

GameObject* Scene::find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  // "A/B/C" looks up root "A" and passes it "B/C"; without a slash, substr takes the whole path.
  GameObject* r = root(path.substr(0, slash));
  if (!r || slash == std::string_view::npos) return r;
  return r->find(path.substr(slash + 1));
}

}  // namespace eng
