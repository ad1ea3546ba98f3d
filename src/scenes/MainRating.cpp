// The rating dialog, built for any scene that offers it.
#include "scenes/MainBuild.h"
#include "scenes/MenuParts.h"

namespace scenes {

using eng::ui::TextAlign;

// The rating component goes on the dialog before any page is built, since the buttons of all three
// pages bind to its methods by name and it collects references to the pieces as they are made.
game::MyRating& buildRatingDialog(eng::GameObject& parent, const SceneContext& ctx) {
  eng::GameObject& dialog = parent.engine().create("RatingDialog", &parent);
  scenes::dialog(dialog, {340, 130, 600, 460});
  game::MyRating& rating = dialog.add<game::MyRating>();
  rating.storePage = ctx.content.links.storePage;

  eng::GameObject& question = group(dialog, "Question", {0, 0, 600, 460});
  textLabel(question, "Text", ctx, "rating.question", {20, 90, 560, 80}, 36);
  textButton(question, "Yes", ctx, "common.yes", {70, 300, 200, 76}, kButtonGreen).onClick.add(rating, "OpenDlg2");
  textButton(question, "No", ctx, "common.no", {330, 300, 200, 76}, kButtonGrey).onClick.add(rating, "OpenDlg3");

  eng::GameObject& stars = group(dialog, "Stars", {0, 0, 600, 460});
  textLabel(stars, "Text", ctx, "rating.stars", {20, 40, 560, 70}, 30);
  eng::GameObject& row = group(stars, "Row", {50, 150, 500, 100});
  for (int i = 0; i < 5; ++i) {
    // Stars sit 100 apart and are 90 wide, so the fifth spans 400 to 490 inside the 500-wide row.
    // Names and labels count from 1 but the click passes i: Star3 sends 2, which is also its
    // position in ratingStars.
    eng::ui::Button& star = button(row, "Star" + std::to_string(i + 1), "", {100.0f * i, 0, 90, 90}, kButtonGrey);
    // Child 0 is the lit image; the label is the star's number.
    picture(star.object(), "Lit", "star_lit", {5, 5, 80, 80}, kTextGold).object().setActive(false);
    label(star.object(), "Label", std::to_string(i + 1), {0, 60, 90, 30}, 22);
    star.onClick.add(rating, "StarClick", i);
    rating.ratingStars.emplace_back(star.object());
  }
  rating.ratingStarsParent = row;
  eng::ui::Button& rate = textButton(stars, "Rate", ctx, "rating.rate", {200, 320, 200, 76}, kButtonGreen);
  // No star is lit yet, so the button starts unclickable; the component gets it through RateBtn.
  rate.interactable = false;
  rate.onClick.add(rating, "Rate");
  rating.RateBtn = rate;
  stars.setActive(false);

  eng::GameObject& feedback = group(dialog, "Feedback", {0, 0, 600, 460});
  eng::GameObject& box = group(feedback, "Box", {0, 0, 600, 460});
  textLabel(box, "Text", ctx, "rating.feedback", {20, 40, 560, 70}, 30);
  eng::GameObject& field = panel(box, "Input", {40, 130, 520, 140}, {0.95f, 0.95f, 0.95f, 1.0f});
  eng::ui::InputField& input = field.add<eng::ui::InputField>();
  input.characterLimit = 500;
  input.targetGraphic = eng::Ref<eng::ui::Graphic>(field.get<eng::ui::Image>());
  // A plain label without a text key, because it holds what the player types; margins of 12 and 8
  // turn the 520 by 140 field into 496 by 124.
  input.textComponent = label(field, "Text", "", {12, 8, 496, 124}, 22, TextAlign::TopLeft, {0.1f, 0.1f, 0.1f, 1.0f});
  textButton(box, "Send", ctx, "rating.send", {200, 320, 200, 76}, kButtonGreen).onClick.add(rating, "SendFeedback");
  rating.FeedbackBox = box;
  feedback.setActive(false);

  // The thanks line is a child of the dialog, not of the feedback page, so it can still show once
  // that page or its box is hidden.
  eng::ui::Text& thanks =
      textLabel(dialog, "Thanks", ctx, "rating.thanks", {0, 180, 600, 90}, 48, TextAlign::Center, kTextGold);
  thanks.object().setActive(false);
  rating.feebackText = thanks.object();

  rating.RateDlgs = {eng::Ref<eng::GameObject>(question), eng::Ref<eng::GameObject>(stars),
                     eng::Ref<eng::GameObject>(feedback)};
  dialog.setActive(false);
  return rating;
}

}  // namespace scenes
