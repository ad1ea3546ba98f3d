// The profile panel: the player's name, lifetime kills and head shots, and
// a field in which the player renames themselves.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace game {

class PlayerStats : public eng::Behaviour<PlayerStats> {
 public:
  eng::Ref<eng::ui::Text> NameOnTop_Text;
  eng::Ref<eng::ui::InputField> _InputField;
  eng::Ref<eng::ui::Text> TotalKillsText;
  eng::Ref<eng::ui::Text> TotalHeadshotsText;

  void SetData();
  void SetName();

  void awake() override { SetData(); }
  static const eng::MethodTable& methodTable();
};

}  // namespace game
