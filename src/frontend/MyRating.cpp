/*
 * Runs the dialog as pages shown and hidden by button calls, with rateNum carrying the chosen star
 * from StarClick to Rate. Both endings wait in a sequence and then deactivate the dialog's own
 * object.
 */
#include "frontend/MyRating.h"

#include "frontend/FrontServices.h"
#include "state/Prefs.h"

namespace game {

namespace {

eng::ui::Text* starLabel(const eng::GameObject& star) {
  for (const auto& child : star.children())
    if (auto* t = child->get<eng::ui::Text>()) return t;
  return nullptr;
}

}  // namespace

void MyRating::showPage(std::size_t page, bool on) {
  if (page < RateDlgs.size()) show(RateDlgs[page], on);
}

// Lights the clicked star and every star before it: index 2 lights 0, 1 and 2 and unlights the
// rest. It also enables the rate button.
void MyRating::StarClick(int ratingNumber) {
  // Each star passes its own index; any other number is not a star.
  if (ratingNumber < 0 || ratingNumber >= static_cast<int>(ratingStars.size())) return;
  rateNum = ratingNumber;
  for (int i = 0; i < static_cast<int>(ratingStars.size()); ++i) {
    eng::GameObject* star = ratingStars[static_cast<std::size_t>(i)].get();
    if (!star) continue;
    const bool lit = i <= ratingNumber;
    if (eng::GameObject* image = star->child(0)) image->setActive(lit);
    if (eng::ui::Text* label = starLabel(*star)) label->color = lit ? kLitLabel : kUnlitLabel;
  }
  if (eng::ui::Button* rate = RateBtn.get()) rate->interactable = true;
}

void MyRating::Rate() { startSequence(RateProcessStart(rateNum)); }

eng::Sequence MyRating::RateProcessStart(int num) {
  co_await eng::wait(0.6);
  // num is an index, so index 3, four stars, is the lowest that opens the store page; index 2,
  // three stars, takes the path below.
  if (num > 2) {
    openWebAddress(*this, storePage);
    object().setActive(false);
    co_return;
  }
  save::set(Prefs(*this), save::kRatingShown, 1);
  show(ratingStarsParent, false);
  show(feebackText, true);
  co_await eng::wait(1.0);
  object().setActive(false);
}

void MyRating::SendFeedback() {
  save::set(Prefs(*this), save::kFeedbackGiven, 1);
  // Started by name, so the string must match the SendFB entry in methodTable.
  startSequence("SendFB");
}

eng::Sequence MyRating::SendFB() {
  show(FeedbackBox, false);
  show(feebackText, true);
  co_await eng::wait(1.0);
  object().setActive(false);
}

void MyRating::OpenDlg2() {
  showPage(0, false);
  showPage(1, true);
}

// A player whose feedback is already saved gets no feedback page; the question just closes.
void MyRating::OpenDlg3() {
  if (save::get(Prefs(*this), save::kFeedbackGiven) == 0) showPage(2, true);
  showPage(0, false);
}

const eng::MethodTable& MyRating::methodTable() {
  static const eng::MethodTable t{
      eng::method("StarClick", &MyRating::StarClick),
      eng::method("Rate", &MyRating::Rate),
      eng::method("SendFeedback", &MyRating::SendFeedback),
      eng::method("OpenDlg2", &MyRating::OpenDlg2),
      eng::method("OpenDlg3", &MyRating::OpenDlg3),
      eng::method("SendFB", &MyRating::SendFB),
  };
  return t;
}

}  // namespace game
