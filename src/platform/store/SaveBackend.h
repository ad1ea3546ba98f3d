// Where the save store keeps its values between runs. The store itself (the cache,
// types, defaults, erase-all, going on in memory when writes fail) is the same on every
// platform; what lies behind it is the platform's: an SQLite file on the desktop
// (SaveFile.cpp), one record in the page's local storage in the browser
// (BrowserSave.cpp). The build compiles the one for its platform.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/SaveCache.h"

namespace eng {

// A backend reports failures by return value and lastError(); deciding what to do about
// them is the store's job.
class SaveBackend {
 public:
  virtual ~SaveBackend() = default;

  // Each write below has reached the medium when it returns.
  virtual bool put(std::string_view key, const SaveValue& value) = 0;
  // Writes `values` (after removing every key first when `clearFirst`) as one step: all
  // of them reach the medium, or none.
  virtual bool putAll(const SaveCache& values, bool clearFirst) = 0;
  // Makes what was written survive power loss too, where the medium knows the difference.
  virtual bool checkpoint() = 0;

  // Makes every later write fail as a full medium would (true), or work again (false).
  virtual void setWritesFail(bool fail) = 0;
  // Why the last failed call failed.
  virtual const std::string& lastError() const = 0;
};

// A save as the platform opened it.
struct OpenedSave {
  // Null: nothing can be written, the game plays in memory.
  std::unique_ptr<SaveBackend> backend;
  // What the save held.
  SaveCache values;
};

using SaveLog = std::function<void(const std::string&)>;
using SaveOpener = std::function<OpenedSave(const std::string& path, const SaveLog& say)>;

// Opens the save at `path` on this platform (a file path on the desktop, the name of a
// record of the page's local storage in the browser). Everything that went wrong and what
// was done about it (a damaged save moved aside, one in use elsewhere played from a copy)
// is said through `say`, one line each; nothing throws.
OpenedSave openSave(const std::string& path, const SaveLog& say);

// Where the game keeps its save by default on this platform.
std::string defaultSavePath();

}  // namespace eng
