// The browser's save: one record of the page's local storage (SaveRecord.h), which is
// written synchronously and survives reloading the page, closing the tab and closing
// the browser. Built into the browser build only.
//
// The page takes a lock named after the record before the game starts (web/page), so
// that one tab at a time owns a save, as one game at a time owns a save file on the
// desktop; a second tab plays from a copy in memory and says so.
#include <emscripten.h>

#include <cstdlib>

#include "platform/store/SaveRecord.h"
#include "platform/store/SaveStore.h"

namespace eng {
namespace {

// The record's text, allocated with malloc, or null when there is none or local
// storage cannot be reached (turned off, or a page without storage).
EM_JS(char*, commando_storage_read, (const char* name), {
  let text = null;
  try {
    text = window.localStorage.getItem(UTF8ToString(name));
  } catch (e) {
    return 0;
  }
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(int, commando_storage_write, (const char* name, const char* text, char* error, int errorSize), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
    return 1;
  } catch (e) {
    stringToUTF8(String((e && e.name) || e), error, errorSize);
    return 0;
  }
});

EM_JS(void, commando_storage_remove, (const char* name), {
  try {
    window.localStorage.removeItem(UTF8ToString(name));
  } catch (e) {
  }
});

EM_JS(int, commando_storage_reachable, (), {
  try {
    return window.localStorage ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// Set by the page when another tab holds the lock of the save it was asked to open.
EM_JS(int, commando_save_in_use, (), { return Module.saveInUse ? 1 : 0; });

class LocalStorage : public RecordMedium {
 public:
  std::optional<std::string> read(const std::string& name) const override {
    char* text = commando_storage_read(name.c_str());
    if (!text) return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
  }
  bool write(const std::string& name, const std::string& text, std::string& error) override {
    char reason[128] = {};
    if (commando_storage_write(name.c_str(), text.c_str(), reason, sizeof reason)) return true;
    error = reason[0] ? reason : "the browser refused it";
    return false;
  }
  void remove(const std::string& name) override { commando_storage_remove(name.c_str()); }
};

}  // namespace

OpenedSave openSave(const std::string& path, const SaveLog& say) {
  static LocalStorage storage;
  if (!commando_storage_reachable()) {
    say("save store: this browser gives the page no local storage; progress is kept in memory only");
    return {};
  }
  return openRecordSave(storage, path, commando_save_in_use() != 0, say);
}

// The page names the record it opens (web/page/loader.js); this is its name there too.
std::string defaultSavePath() { return "commando.save"; }

// A page has no process of its own for a crash test to kill; nothing asks for it here.
void SaveStore::simulateCrashAtWrite(std::uint64_t) {}

}  // namespace eng
