// Texts in the player's language. One Localization holds every text of every
// language the game offers and keeps the player's choice in the save store
// under the key the game names; each LocalizedText shows the text of one key
// and follows the choice as soon as it changes, also on screens that are
// hidden at the time.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace eng::ui {

class Text;

// The display language and the table of texts. Single: a later copy removes
// itself, and the first survives scene loads so that every scene shares it.
class Localization : public Behaviour<Localization> {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;
  // Texts by language code, then by text key.
  std::map<std::string, Table, std::less<>> texts;
  // Shown while the save names no offered language, and where a language lacks a key.
  std::string fallbackLanguage = "en";
  // The save key of the choice; empty keeps it in memory only.
  std::string saveKey;

  // The chosen language: the saved one when it is offered, else the fallback.
  std::string language() const;
  std::vector<std::string> languages() const;
  bool offers(std::string_view code) const;
  // Chooses the display language, saves it and updates every LocalizedText.
  // A language that is not offered changes nothing and says so in the log.
  void SetLanguage(std::string code);
  // The text of `key` in the chosen language; in the fallback language when
  // the chosen one lacks it; `otherwise` (or the key itself) when neither has it.
  std::string text(std::string_view key, std::string_view otherwise = {}) const;
  // Re-applies the chosen language to every LocalizedText, shown or hidden.
  void refreshAll() const;

  void awake() override;
  static const MethodTable& methodTable();

 private:
  std::string unsaved_;  // the choice, when the engine has no save store or no key is named
};

// The text key shown by the Text on the same object, in the chosen language.
class LocalizedText : public Behaviour<LocalizedText> {
 public:
  std::string key;
  void refresh();
  void refresh(const Localization& localization);
  void onEnable() override { refresh(); }
};

// The text of `key` in the chosen language, found through the engine of
// `from`; `otherwise` when there is no Localization or no such text.
std::string localized(const Component& from, std::string_view key, std::string_view otherwise);

// A text's field "{name}" filled in with `value`, wherever it stands:
// fillIn("Fire {fire}", "fire", "Space") is "Fire Space".
std::string fillIn(std::string text, std::string_view name, std::string_view value);

}  // namespace eng::ui
