// A save kept as one text record in a medium of named records: the browser's local
// storage (BrowserSave.cpp), or a map in memory in the tests. Every change rewrites the
// whole record with one write, which the medium takes whole or not at all, so a save is
// never half written; a record that does not read back as a save (cut short, changed by
// hand, not ours) is moved aside to "<name>.broken-N" and the game starts from the
// first-run state, as the desktop does with a damaged file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/SaveBackend.h"
#include "platform/store/SaveCache.h"

namespace eng {

// Named text records, each read and written whole.
class RecordMedium {
 public:
  virtual ~RecordMedium() = default;
  // Nothing when there is no record of that name.
  virtual std::optional<std::string> read(const std::string& name) const = 0;
  // False (and why in `error`) when the medium refused it, a full one for example.
  virtual bool write(const std::string& name, const std::string& text, std::string& error) = 0;
  virtual void remove(const std::string& name) = 0;
};

// The text of a save: a first line naming the format, one line per value (its type, key
// and value, separated by tabs, with backslash escapes), and a last line with the number
// of values and a checksum of everything before it. Floats are written in their shortest
// exact form, so every value reads back as it was.
std::string encodeSave(const SaveCache& values);
// False, with the first fault found in `error`, when `text` is not a whole save.
bool decodeSave(std::string_view text, SaveCache& values, std::string& error);

// The save store's backend on a record medium. It keeps what it last wrote, so that a
// change to one value can rewrite the record whole.
class RecordSave : public SaveBackend {
 public:
  RecordSave(RecordMedium& medium, std::string name, SaveCache values);

  bool put(std::string_view key, const SaveValue& value) override;
  bool putAll(const SaveCache& values, bool clearFirst) override;
  bool checkpoint() override { return true; }  // every write is already the whole save
  void setWritesFail(bool fail) override { writesFail_ = fail; }
  const std::string& lastError() const override { return lastError_; }

 private:
  bool store();

  RecordMedium& medium_;
  std::string name_;
  SaveCache values_;
  bool writesFail_ = false;
  std::string lastError_;
};

// Opens the save kept in the record `name` of `medium`. No record is a first run. A
// record that is not a save is moved aside and the store starts empty. With `inUse` (the
// game is open on the same save elsewhere, another tab for instance) nothing is written
// at all: the game plays from what the record holds, in memory.
OpenedSave openRecordSave(RecordMedium& medium, const std::string& name, bool inUse, const SaveLog& say);

}  // namespace eng
