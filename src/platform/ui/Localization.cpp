/*
 * Looks texts up by language and key, keeps the chosen language in the save store or in memory,
 * and pushes a change out to the labels. SetLanguage stores the choice first and then calls
 * refreshAll; each LocalizedText asks text() again, which reads the choice back through
 * language().
 */
#include "platform/ui/Localization.h"

#include "platform/core/Engine.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Widgets.h"

namespace eng::ui {

std::string Localization::language() const {
  const SaveStore* store = engine().find<SaveStore>();
  const std::string saved = store && !saveKey.empty() ? store->getString(saveKey, "") : unsaved_;
  // A saved code may name a language that `texts` lacks. The fallback is returned unchecked, which
  // is why text() tests for its table too.
  return offers(saved) ? saved : fallbackLanguage;
}

std::vector<std::string> Localization::languages() const {
  std::vector<std::string> codes;
  for (const auto& [code, table] : texts) codes.push_back(code);
  return codes;
}

bool Localization::offers(std::string_view code) const { return texts.find(code) != texts.end(); }

void Localization::SetLanguage(std::string code) {
  if (!offers(code)) {
    log("Language '" + code + "' is not offered; the texts stay in " + language());
    return;
  }
  if (SaveStore* store = engine().find<SaveStore>(); store && !saveKey.empty()) {
    store->setString(saveKey, code);
  } else {
    unsaved_ = code;
  }
  refreshAll();
}

std::string Localization::text(std::string_view key, std::string_view otherwise) const {
  for (const std::string& code : {language(), fallbackLanguage}) {
    auto table = texts.find(code);
    if (table == texts.end()) continue;
    if (auto found = table->second.find(key); found != table->second.end()) return found->second;
  }
  return std::string(otherwise.empty() ? key : otherwise);
}

void Localization::refreshAll() const {
  for (LocalizedText* t : engine().findObjectsOfType<LocalizedText>(/*includeInactive=*/true)) t->refresh(*this);
}

void Localization::awake() {
  for (Localization* other : engine().findObjectsOfType<Localization>(true)) {
    // A copy already being destroyed does not count; otherwise two copies waking in turn could
    // each give way to the other and leave none.
    if (other != this && !other->destroyPending()) {
      engine().destroy(&object());
      return;
    }
  }
  engine().dontDestroyOnLoad(object());
}

const MethodTable& Localization::methodTable() {
  static const MethodTable t{method("SetLanguage", &Localization::SetLanguage)};
  return t;
}

void LocalizedText::refresh() {
  if (const Localization* l = engine().findObjectOfType<Localization>(/*includeInactive=*/true)) refresh(*l);
}

void LocalizedText::refresh(const Localization& localization) {
  // The label's present text is the default, so an unknown key leaves it as it is; an empty label
  // shows the key instead.
  if (Text* t = object().get<Text>()) t->text = localization.text(key, t->text);
}

std::string localized(const Component& from, std::string_view key, std::string_view otherwise) {
  if (const Localization* l = from.engine().findObjectOfType<Localization>(true)) return l->text(key, otherwise);
  return std::string(otherwise);
}

std::string fillIn(std::string text, std::string_view name, std::string_view value) {
  const std::string field = "{" + std::string(name) + "}";
  // The search resumes behind the inserted value, so a value that contains the field itself cannot
  // loop forever. With "{n}-{n}" and "10", the first pass gives "10-{n}", and the search from 2
  // finds the second field at 3.
  for (auto at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
    text.replace(at, field.size(), value);
  return text;
}

}  // namespace eng::ui
