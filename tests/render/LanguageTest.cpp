// No label of any scene falls back to another language: on every screen of
// the tour, in every language the game offers besides English, each text a
// player sees is one of that language's texts (or a template of them filled
// in, or its briefing line being typed), a key's name, a figure, or a proper
// name (weapons, the player's default name); and every label that follows
// the language has its key in that language's table.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "ScreenTour.h"
#include "content/GameContent.h"
#include "state/SaveKeys.h"
#include "platform/shooter/WeaponInventory.h"
#include "platform/ui/PointerInput.h"
#include "render/Utf8.h"

namespace render {
namespace {

// Latin letters (figures, units and symbols such as "60°" are no language's).
bool hasLetter(const std::string& s) {
  for (char32_t c : decodeUtf8(s))
    if ((c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7))
      return true;
  return false;
}

std::string escaped(const std::string& s) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(s, special, R"(\$&)");
}

class Languages {
 public:
  explicit Languages(std::string language)
      : language_(std::move(language)), content_(content::load(runner::contentDirectory({}))) {
    const auto& table = content_.texts.byLanguage.at(language_);
    for (const auto& [key, text] : table) {
      texts_.insert(text);
      if (key.starts_with("keys.")) keyNames_.insert(text);
      if (text.find('{') != std::string::npos) {
        // "{0} Gold" matches "3 Gold": the fields are filled in.
        static const std::regex field(R"(\\\{[a-z0-9]+\\\})");
        templates_.emplace_back(std::regex_replace(escaped(text), field, ".+"));
      }
      const std::string& english = content_.texts.text(content::Texts::kFallbackLanguage, key);
      if (english != text) english_.insert(english);
    }
    for (const content::Briefing& b : content_.briefings.missions) {
      for (const std::string& line : b.linesIn(language_)) lines_.push_back(line);
      for (const std::string& line : b.linesIn(std::string(content::Texts::kFallbackLanguage))) english_.insert(line);
    }
    for (const content::Weapon& w : content_.armory.weapons) names_.insert(w.name);
    names_.insert(std::string(game::save::kPlayerName.fallback));
    names_.insert("II");  // the pause button's mark
  }

  void check(const std::string& screen, runner::Game& game) {
    ++screens_;
    eng::Engine& engine = game.engine();
    for (eng::WeaponInventory* inventory : engine.findObjectsOfType<eng::WeaponInventory>(true))
      for (const auto& [slot, w] : inventory->weapons) names_.insert(w.name);
    const auto& table = content_.texts.byLanguage.at(language_);
    for (const eng::ui::LocalizedText* l : engine.findObjectsOfType<eng::ui::LocalizedText>(true))
      EXPECT_TRUE(table.contains(l->key)) << screen << ": " << l->object().path() << " shows \"" << l->key
                                          << "\", which " << language_ << " lacks";
    for (eng::ui::Canvas* canvas : eng::ui::canvasesInDrawOrder(engine)) {
      eng::ui::forEachUiObject(*canvas, [&](eng::GameObject& o) {
        const auto* text = o.get<eng::ui::Text>();
        if (!text || !text->isActiveAndEnabled() || text->color.a <= 0.0f || !hasLetter(text->text)) return;
        ++labels_;
        EXPECT_FALSE(english_.contains(text->text)) << screen << ": " << o.path() << " is in English: \"" << text->text << "\"";
        EXPECT_TRUE(accepted(text->text)) << screen << ": " << o.path() << " \"" << text->text << "\" is none of "
                                          << language_ << "'s texts";
      });
    }
  }
  int screens() const { return screens_; }
  int labels() const { return labels_; }

 private:
  bool accepted(const std::string& text) const {
    if (texts_.contains(text) || names_.contains(text)) return true;
    for (const std::regex& t : templates_)
      if (std::regex_match(text, t)) return true;
    // A briefing line as the typewriter shows it: a start of the line and a cursor.
    if (text.ends_with(" _")) {
      const std::string typed = text.substr(0, text.size() - 2);
      for (const std::string& line : lines_)
        if (line.starts_with(typed)) return true;
    }
    return keysOnly(text);
  }
  // Key caps and key lists: "W A S D", "Espace / Clic gauche", "F11".
  bool keysOnly(const std::string& text) const {
    std::string rest = text;
    for (const std::string& name : keyNames_) {
      for (auto at = rest.find(name); at != std::string::npos; at = rest.find(name)) rest.replace(at, name.size(), " ");
    }
    std::istringstream words(rest);
    static const std::regex key(R"([A-Z0-9]|F[0-9]{1,2}|/|…)");
    for (std::string w; words >> w;)
      if (!std::regex_match(w, key)) return false;
    return true;
  }

  std::string language_;
  content::GameContent content_;
  std::set<std::string> texts_;
  std::set<std::string> keyNames_;
  std::vector<std::regex> templates_;
  std::vector<std::string> lines_;
  std::set<std::string> english_;
  std::set<std::string> names_;
  int screens_ = 0;
  int labels_ = 0;
};

std::vector<std::string> otherLanguages() {
  std::vector<std::string> out;
  for (const std::string& l : content::load(runner::contentDirectory({})).texts.languages())
    if (l != content::Texts::kFallbackLanguage) out.push_back(l);
  return out;
}

class NoFallback : public ::testing::TestWithParam<std::string> {};

TEST_P(NoFallback, EveryLabelOfEveryScreenIsInTheChosenLanguage) {
  Languages languages(GetParam());
  testing::ScreenTour tour(GetParam(), [&](const std::string& screen, runner::Game& game) { languages.check(screen, game); });
  tour.everything();
  EXPECT_GT(languages.screens(), 80);
  EXPECT_GT(languages.labels(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Languages, NoFallback, ::testing::ValuesIn(otherLanguages()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace render
