// The rating dialog offered after won missions: a first question, a row of
// stars and a feedback page. Four or five stars lead to the store page in
// the browser; a lower rating, or sent feedback, thanks the player and
// closes, and a low rating stops the dialog from being offered again.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace game {

class MyRating : public eng::Behaviour<MyRating> {
 public:
  static constexpr eng::ui::Color kLitLabel{1.0f, 0.9215686f, 0.0156863f, 1.0f};
  static constexpr eng::ui::Color kUnlitLabel{1.0f, 1.0f, 1.0f, 1.0f};

  std::vector<eng::Ref<eng::GameObject>> RateDlgs;  // [0] question, [1] stars, [2] feedback
  eng::Ref<eng::GameObject> ratingStarsParent;
  // Index 0 is one star; each star's first child is its lit image, and a
  // text label is among its children.
  std::vector<eng::Ref<eng::GameObject>> ratingStars;
  eng::Ref<eng::GameObject> feebackText;
  eng::Ref<eng::ui::Button> RateBtn;
  eng::Ref<eng::GameObject> FeedbackBox;
  std::string storePage;  // the game's store page, opened after a high rating

  void StarClick(int ratingNumber);
  void Rate();
  void SendFeedback();
  void OpenDlg2();
  void OpenDlg3();

  static const eng::MethodTable& methodTable();

 private:
  eng::Sequence RateProcessStart(int num);
  eng::Sequence SendFB();
  void showPage(std::size_t page, bool on);

  int rateNum = 0;
};

}  // namespace game
