// The browser's save: the store over one text record of a medium such as local storage,
// here a map in memory. What values keep is covered with the other media in
// SaveStoreValuesTest; this is what is particular to a record: its text, a damaged
// record, a full medium and a save that another tab owns.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "StoreTestSupport.h"
#include "platform/store/SaveRecord.h"
#include "platform/store/SaveStore.h"

namespace {

using eng::SaveStore;

constexpr const char* kName = "commando.save";

class SaveRecordStore : public ::testing::Test {
 protected:
  // Builds a store whose medium is records_. The map belongs to the fixture and outlives a closed
  // store, so a second open() reads what the first one left in the record.
  std::unique_ptr<SaveStore> open(bool inUse = false) {
    return std::make_unique<SaveStore>(kName, log_.fn(), [this, inUse](const std::string& name, const auto& say) {
      return eng::openRecordSave(records_, name, inUse, say);
    });
  }

  // A record as the game writes it, with a value of each type.
  static std::string aSave() {
    eng::SaveCache values;
    values["TotalCoins"] = std::int32_t{360};
    values["sensitivity"] = 0.25f;
    // The value holds a tab, a backslash and a two-byte UTF-8 letter, so it cannot be written into
    // the record's text unescaped.
    values["P_Name"] = std::string("Rex \t\\ \xC3\xA9");
    return eng::encodeSave(values);
  }

  storetest::MemoryRecords records_;
  storetest::LogLines log_;
};

TEST(SaveRecordText, IsPrintableTextThatReadsBackAsTheSameValues) {
  eng::SaveCache values;
  // The lowest 32-bit integer, written as a subtraction because the literal 2147483648 does not
  // fit an int.
  values["TotalCoins"] = std::int32_t{-2147483647 - 1};
  // Tab and newline also separate the fields and rows of the record, so inside a key or value they
  // must come back as data. The length of 10 counts the three odd bytes, the five characters of "
  // text" and the final CR and LF.
  values["a\tkey\nwith\\breaks"] = std::string("\x01\x7f\xff text\r\n", 10);
  // One third has no finite decimal form; text with too few digits would read back as a
  // neighbouring float and fail the comparison.
  values["x"] = 1.0f / 3.0f;
  const std::string text = eng::encodeSave(values);
  for (char c : text) {
    // Bytes from 0x80 up fail this check whether char is signed, where they are negative, or
    // unsigned, where they lie above 0x7e.
    EXPECT_TRUE(c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7f)) << "byte " << int(static_cast<unsigned char>(c));
  }
  eng::SaveCache back;
  std::string error;
  ASSERT_TRUE(eng::decodeSave(text, back, error)) << error;
  EXPECT_EQ(back, values);
}

TEST(SaveRecordText, EveryCutAndEveryChangedCharacterIsRefused) {
  eng::SaveCache values;
  values["TotalCoins"] = std::int32_t{360};
  values["Lang"] = std::string("fr");
  values["Music"] = 0.5f;
  const std::string text = eng::encodeSave(values);
  eng::SaveCache back;
  std::string error;
  // Length 0 is included: an empty text is refused and does not count as an empty save.
  for (std::size_t length = 0; length < text.size(); ++length) {
    EXPECT_FALSE(eng::decodeSave(text.substr(0, length), back, error)) << "cut at " << length;
  }
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    // Flipping the lowest bit changes each character for certain and turns a digit into another
    // digit: 360 can become 361. Such a row still looks well formed, so refusing it takes a check
    // on the content and not just on the syntax.
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    EXPECT_FALSE(eng::decodeSave(changed, back, error)) << "changed at " << at << ": " << changed;
  }
  EXPECT_FALSE(eng::decodeSave(text + "i\tmore\t1\n", back, error));
}

TEST_F(SaveRecordStore, KeepsEveryChangeInTheRecordAtOnce) {
  auto store = open();
  store->setInt("TotalCoins", 250);
  ASSERT_EQ(records_.records.count(kName), 1u);
  eng::SaveCache held;
  std::string error;
  // Read while the store is still open, so the value cannot have waited for the store to close.
  ASSERT_TRUE(eng::decodeSave(records_.records[kName], held, error)) << error;
  EXPECT_EQ(std::get<std::int32_t>(held.at("TotalCoins")), 250);

  store->deleteAll();
  // An erased save is still a record that decodes. Had deleteAll removed it, operator[] would give
  // an empty text here, which decodeSave refuses. The old TotalCoins in held must also go, so
  // decoding replaces the contents of held.
  ASSERT_TRUE(eng::decodeSave(records_.records[kName], held, error)) << error;
  EXPECT_TRUE(held.empty());
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(SaveRecordStore, ATransactionIsOneWriteOfTheRecordOrNone) {
  auto store = open();
  store->setInt("TotalCoins", 500);
  const int before = records_.writes;
  store->transaction([&] {
    store->setInt("TotalCoins", 100);
    store->setInt("WPrice3", 0);
    store->setInt("Equiped", 3);
  });
  // Three sets, one write: the record is written at the commit and not at each set.
  EXPECT_EQ(records_.writes, before + 1);
  EXPECT_THROW(store->transaction([&] {
    store->setInt("TotalCoins", 0);
    throw std::runtime_error("interrupted");
  }),
               std::runtime_error);
  EXPECT_EQ(records_.writes, before + 1);
  store.reset();
  auto again = open();
  EXPECT_EQ(again->getInt("TotalCoins"), 100);
  // The default of -1 tells a stored 0 from a key that is missing.
  EXPECT_EQ(again->getInt("WPrice3", -1), 0);
  EXPECT_EQ(again->getInt("Equiped"), 3);
}

TEST_F(SaveRecordStore, ADamagedRecordIsMovedAsideAndTheGameStartsFromTheFirstRunState) {
  const std::string whole = aSave();
  // An empty text, a foreign one, a save cut in half, and a save of the same length with the
  // character at index 20 replaced.
  const std::string damaged[] = {"", "not a save", whole.substr(0, whole.size() / 2),
                                 whole.substr(0, 20) + "7" + whole.substr(21)};
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    // Each round needs an empty medium: a broken-1 left by the round before would push the next
    // damaged record to broken-2.
    records_.records.clear();
    log_.lines.clear();
    records_.records[kName] = text;
    {
      auto store = open();
      EXPECT_TRUE(store->entries().empty());
      EXPECT_EQ(store->getInt("TotalCoins", 100), 100);
      ASSERT_EQ(log_.lines.size(), 1u);
      EXPECT_NE(log_.lines[0].find("save store: \"commando.save\" cannot be used ("), std::string::npos)
          << log_.lines[0];
      EXPECT_NE(log_.lines[0].find("moved it to \"commando.save.broken-1\" and started with an empty save"),
                std::string::npos)
          << log_.lines[0];
      EXPECT_EQ(records_.records["commando.save.broken-1"], text);
      // Opening writes no new record under the old name; the setInt below creates it.
      EXPECT_EQ(records_.records.count(kName), 0u);
      store->setInt("TotalCoins", 150);
    }
    EXPECT_EQ(open()->getInt("TotalCoins"), 150);
    EXPECT_EQ(log_.lines.size(), 1u);
  }
}

TEST_F(SaveRecordStore, AMovedAsideRecordNeverReplacesAnEarlierOne) {
  records_.records["commando.save.broken-1"] = "earlier";
  records_.records[kName] = "damaged";
  // The store is dropped at once, since opening alone does the moving.
  open();
  EXPECT_EQ(records_.records["commando.save.broken-1"], "earlier");
  EXPECT_EQ(records_.records["commando.save.broken-2"], "damaged");
}

TEST_F(SaveRecordStore, ADamagedRecordThatCannotBeMovedAsideIsLeftAsItIs) {
  records_.records[kName] = "damaged";
  // Moving aside means writing the text under a new name, which a full medium refuses, so the
  // damaged text has to stay under its own name.
  records_.full = true;
  auto store = open();
  store->setInt("TotalCoins", 150);
  EXPECT_EQ(store->getInt("TotalCoins"), 150);
  EXPECT_FALSE(store->onDisk());
  EXPECT_EQ(records_.records[kName], "damaged");
  // The setInt above adds no second line, because the store already knew it was running from
  // memory.
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_NE(log_.lines[0].find("nor moved aside (QuotaExceededError); it is left as it is"), std::string::npos)
      << log_.lines[0];
}

TEST_F(SaveRecordStore, AFullStorageKeepsTheGameInMemoryAndEverythingIsWrittenOnceItTakesWritesAgain) {
  auto store = open();
  store->setInt("TotalCoins", 100);
  records_.full = true;
  store->setInt("TotalCoins", 200);
  store->setString("Lang", "fr");
  EXPECT_EQ(store->getInt("TotalCoins"), 200);
  EXPECT_FALSE(store->onDisk());
  // Two sets failed but one line was logged: the change to memory only is reported, not each lost
  // write.
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(log_.lines[0],
            "save store: writing \"commando.save\" failed (QuotaExceededError); progress is now kept in memory only");

  records_.full = false;
  // This write carries the whole save and not just its own key: TotalCoins 200, Lang and TotalGold
  // make the 3 values named in the log.
  store->setInt("TotalGold", 7);
  EXPECT_TRUE(store->onDisk());
  ASSERT_EQ(log_.lines.size(), 2u);
  EXPECT_EQ(log_.lines[1], "save store: writing \"commando.save\" works again; all 3 values are saved");
  store.reset();
  auto again = open();
  EXPECT_EQ(again->getInt("TotalCoins"), 200);
  EXPECT_EQ(again->getString("Lang"), "fr");
  EXPECT_EQ(again->getInt("TotalGold"), 7);
}

TEST_F(SaveRecordStore, ASaveInUseByAnotherTabIsPlayedFromACopyAndNeverWritten) {
  records_.records[kName] = aSave();
  auto store = open(/*inUse=*/true);
  EXPECT_EQ(store->getInt("TotalCoins"), 360);
  store->setInt("TotalCoins", 999);
  store->deleteAll();
  EXPECT_EQ(store->getInt("TotalCoins", 100), 100);
  EXPECT_FALSE(store->onDisk());
  // The record was placed straight into the map, so a count of 0 means that neither the set nor
  // the erase reached the medium.
  EXPECT_EQ(records_.writes, 0);
  EXPECT_EQ(records_.records[kName], aSave());
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(log_.lines[0],
            "save store: \"commando.save\" is in use by the game in another tab; playing from what it holds, "
            "progress is kept in memory only");
}

}  // namespace
