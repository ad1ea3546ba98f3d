/*
 * Copies the saved name and totals into whichever widgets are set, once on waking and again after
 * a rename. SetName saves the field's text first, because SetData then refills both the heading
 * and the field from the store.
 */
#include "frontend/PlayerStats.h"

#include "state/Prefs.h"

namespace game {

void PlayerStats::SetData() {
  eng::SaveStore& prefs = Prefs(*this);
  const std::string name = save::get(prefs, save::kPlayerName);
  if (eng::ui::Text* t = NameOnTop_Text.get()) t->text = name;
  if (eng::ui::InputField* field = _InputField.get()) field->setText(name);
  if (eng::ui::Text* t = TotalKillsText.get()) t->text = std::to_string(save::get(prefs, save::kKills));
  if (eng::ui::Text* t = TotalHeadshotsText.get()) t->text = std::to_string(save::get(prefs, save::kHeadShots));
}

void PlayerStats::SetName() {
  if (const eng::ui::InputField* field = _InputField.get()) save::set(Prefs(*this), save::kPlayerName, field->text());
  SetData();
}

const eng::MethodTable& PlayerStats::methodTable() {
  static const eng::MethodTable t{
      eng::method("SetData", &PlayerStats::SetData),
      eng::method("SetName", &PlayerStats::SetName),
  };
  return t;
}

}  // namespace game
