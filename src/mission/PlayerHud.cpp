/*
 * Compares the health and weapon labels with the player's state on each update and writes a text
 * only when it has to change.
 */
#include "mission/PlayerHud.h"

#include <cmath>

namespace game {

void PlayerHud::update() {
  if (const eng::ShooterPlayer* p = player.get())
    if (eng::ui::Text* t = health.get()) {
      // Rounding up shows 0.3 hit points as 1, so 0 never appears while some health is left.
      const int shown = static_cast<int>(std::ceil(p->hitPoints));
      // The empty test fills a label that has no text yet even when the number is unchanged.
      if (shown != shownHealth_ || t->text.empty()) {
        shownHealth_ = shown;
        t->text = std::to_string(shown);
      }
    }
  if (const eng::WeaponInventory* w = weapons.get())
    if (eng::ui::Text* t = weapon.get()) {
      const eng::Weapon* current = w->current();
      // No weapon in hand gives an empty name, which clears the label; the reference keeps the
      // temporary string alive.
      const std::string& name = current ? current->name : std::string();
      if (t->text != name) t->text = name;
    }
}

}  // namespace game
