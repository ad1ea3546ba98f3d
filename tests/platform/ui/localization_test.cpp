// The display language: the saved choice, texts that follow it (also on
// hidden screens), and what a missing language or text shows.
#include "platform/ui/Localization.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Widgets.h"

namespace eng::ui {
namespace {

// One Localization with an English and a French table drives two labels, one on an active object
// and one on an inactive one. Tests change the language through SetLanguage() or directly in the
// store, then read the widgets' text to see what followed.
class Languages : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.provide(store);
    Engine::Batch batch(engine);
    localization = &engine.create("Localization").add<Localization>();
    localization->saveKey = "Lang";
    // "only.en" is left out of the French table on purpose, to exercise the fallback for a single
    // text.
    localization->texts["en"] = {{"menu.play", "Play"}, {"menu.quit", "Quit"}, {"only.en", "English only"}};
    localization->texts["fr"] = {{"menu.play", "Jouer"}, {"menu.quit", "Quitter"}};
    shown = &labelled("Shown", "menu.play");
    hidden = &labelled("Hidden", "menu.quit");
    hidden->object().setActive(false);
  }
  Text& labelled(const std::string& name, const std::string& key) {
    GameObject& o = engine.create(name);
    Text& t = o.add<Text>();
    // The "?" marks a text that nobody has filled in, so a label left untouched can be told from a
    // translated one.
    t.text = "?";
    o.add<LocalizedText>().key = key;
    return t;
  }

  // Declared before engine, which is given this store in SetUp, so the store is destroyed after
  // it.
  SaveStore store{":memory:"};
  Engine engine;
  Localization* localization = nullptr;
  Text* shown = nullptr;
  Text* hidden = nullptr;
};

TEST_F(Languages, FallbackUntilChosenThenSavedAndFollowedEverywhere) {
  EXPECT_EQ(localization->language(), "en");
  EXPECT_EQ(shown->text, "Play");
  localization->SetLanguage("fr");
  EXPECT_EQ(store.getString("Lang", ""), "fr");
  EXPECT_EQ(shown->text, "Jouer");
  // This label's object is inactive, yet its text changes at once instead of waiting to be shown.
  EXPECT_EQ(hidden->text, "Quitter");
  // A text missing in the chosen language comes in the fallback language.
  EXPECT_EQ(localization->text("only.en"), "English only");
}

TEST_F(Languages, AChoiceNotOfferedChangesNothing) {
  localization->SetLanguage("fr");
  // The capture starts after the switch to French, so the line found below comes from the refused
  // "de".
  LogCapture log(engine.log());
  localization->SetLanguage("de");
  EXPECT_EQ(store.getString("Lang", ""), "fr");
  EXPECT_EQ(shown->text, "Jouer");
  EXPECT_TRUE(log.contains("Language 'de' is not offered; the texts stay in fr"));
}

TEST_F(Languages, SavedLanguageNotOfferedReadsAsTheFallback) {
  // Written past SetLanguage(), as a save naming a language without a table would be. The stored
  // "xx" gives English when language() is asked and when the hidden label becomes active.
  store.setString("Lang", "xx");
  EXPECT_EQ(localization->language(), "en");
  hidden->object().setActive(true);
  EXPECT_EQ(hidden->text, "Quit");
}

TEST_F(Languages, UnknownKeyKeepsTheTextItHas) {
  Text& t = labelled("Unknown", "no.such.key");
  EXPECT_EQ(t.text, "?");
  // Without a second argument an unknown key comes back as its own text; with one, that argument
  // is returned.
  EXPECT_EQ(localization->text("no.such.key"), "no.such.key");
  EXPECT_EQ(localization->text("no.such.key", "fallback"), "fallback");
}

TEST_F(Languages, ASecondLocalizationRemovesItself) {
  engine.create("Copy").add<Localization>();
  // The count is taken after one step. The pointer check then shows that the first Localization is
  // the survivor, not the copy.
  engine.step(1.0 / 60.0);
  EXPECT_EQ(engine.findObjectsOfType<Localization>(true).size(), 1u);
  EXPECT_EQ(engine.findObjectOfType<Localization>(true), localization);
}

}  // namespace
}  // namespace eng::ui
