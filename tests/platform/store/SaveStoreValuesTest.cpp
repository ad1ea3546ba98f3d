// What a key holds and what reading it gives, for a store in memory, one on disk and one
// kept as a record as in the browser's local storage. The disk and record stores are
// closed and opened again before checking, so the same assertions cover what the file
// and the record keep.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "StoreTestSupport.h"
#include "platform/store/SaveRecord.h"
#include "platform/store/SaveStore.h"

namespace {

using eng::SaveStore;
using Kind = eng::SaveStore::Kind;

// The same test bodies run once per medium, and the value picks how open() builds the store and
// whether reopened() really closes it. A test writes through store(), takes a fresh reference from
// reopened() and checks against that, so on disk and record the values have passed through
// storage. TearDown then checks that the log stayed empty and that the store still reports the
// expected medium.
enum class Medium { Memory, Disk, Record };

class SaveStoreValues : public ::testing::TestWithParam<Medium> {
 protected:
  void SetUp() override { open(); }

  void open() {
    if (GetParam() == Medium::Record) {
      // The record text lives in records_, outside the store, so a second open under the same name
      // finds what the first store wrote.
      auto openRecord = [this](const std::string& name, const auto& say) {
        return eng::openRecordSave(records_, name, /*inUse=*/false, say);
      };
      store_ = std::make_unique<SaveStore>("commando.save", log_.fn(), openRecord);
    } else {
      // SQLite takes the name ":memory:" as a database without a file, so memory and disk share
      // this constructor and differ only in the path.
      store_ = std::make_unique<SaveStore>(path(), log_.fn());
    }
  }

  // Nothing here is a reason for the store to complain or to stop writing.
  void TearDown() override {
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
    // The record medium counts as onDisk() too; false is expected for memory alone.
    EXPECT_EQ(store_->onDisk(), GetParam() != Medium::Memory);
  }

  std::string path() const { return GetParam() == Medium::Memory ? ":memory:" : dir_.file("save.db"); }

  SaveStore& store() { return *store_; }

  // The disk and record stores are closed and opened again; the memory store stays as it is.
  SaveStore& reopened() {
    if (GetParam() != Medium::Memory) {
      // The old store must be gone before open() builds the next one. Assigning a new store
      // directly would construct it while the old one still held the same file or record.
      store_.reset();
      open();
    }
    // For disk and record this is a new object, so a reference taken from store() or reopened()
    // before this call dangles.
    return *store_;
  }

  // Members are destroyed in reverse order: store_ goes first, while the log it writes to, the
  // records and the directory still exist. Keep store_ last.
  storetest::TempDir dir_;
  storetest::MemoryRecords records_;
  storetest::LogLines log_;
  std::unique_ptr<SaveStore> store_;
};

TEST_P(SaveStoreValues, AbsentKeysReadAsTheDefaultTheCallerNames) {
  SaveStore& s = store();
  EXPECT_EQ(s.getInt("TotalCoins"), 0);
  EXPECT_EQ(s.getInt("TotalCoins", 100), 100);
  EXPECT_EQ(s.getFloat("sensitivity"), 0.0f);
  EXPECT_EQ(s.getFloat("sensitivity", 0.11f), 0.11f);
  EXPECT_EQ(s.getString("P_Name"), "");
  EXPECT_EQ(s.getString("P_Name", "player-111"), "player-111");
  // The reads above passed defaults such as 100; these checks show that a default is handed back
  // without being stored.
  EXPECT_FALSE(s.hasKey("TotalCoins"));
  EXPECT_FALSE(s.entry("TotalCoins").has_value());
  EXPECT_TRUE(s.entries().empty());
}

// A read of the wrong type does not convert: the integer 5 read as a float gives the caller's 7.5,
// not 5.0.
TEST_P(SaveStoreValues, ReadingAsAnotherTypeGivesTheDefault) {
  store().setInt("TotalGold", 5);
  store().setFloat("sensitivity", 0.25f);
  store().setString("RewardedShown", "yes");

  SaveStore& s = reopened();
  EXPECT_EQ(s.getFloat("TotalGold", 7.5f), 7.5f);
  EXPECT_EQ(s.getString("TotalGold", "none"), "none");
  EXPECT_EQ(s.getInt("sensitivity", 3), 3);
  EXPECT_EQ(s.getString("sensitivity", "none"), "none");
  EXPECT_EQ(s.getInt("RewardedShown", 9), 9);
  EXPECT_EQ(s.getFloat("RewardedShown", 2.0f), 2.0f);

  // The mismatched reads left the stored values alone. Each default here differs from the stored
  // value, so a lost key could not pass.
  EXPECT_EQ(s.getInt("TotalGold", 9), 5);
  EXPECT_EQ(s.getFloat("sensitivity", 9.0f), 0.25f);
  EXPECT_EQ(s.getString("RewardedShown", "no"), "yes");
}

// A key holds one value of one type, and the last write decides both. "Lang" changes from int to
// string and "Music" from float to int, so a read as the former type falls back to the default.
TEST_P(SaveStoreValues, WritingAnotherTypeReplacesTheValueAndItsType) {
  store().setInt("Lang", 3);
  store().setString("Lang", "German");
  store().setFloat("Music", 1.0f);
  store().setInt("Music", 0);

  SaveStore& s = reopened();
  EXPECT_EQ(s.getInt("Lang", -1), -1);
  EXPECT_EQ(s.getString("Lang"), "German");
  ASSERT_TRUE(s.entry("Lang").has_value());
  EXPECT_EQ(s.entry("Lang")->kind, Kind::String);
  EXPECT_EQ(s.getFloat("Music", -1.0f), -1.0f);
  // The default is 1 because the stored value is 0; with the usual default of 0 a missing key
  // would look the same.
  EXPECT_EQ(s.getInt("Music", 1), 0);
  // Four writes went to two keys, so a replaced value must not stay behind as an entry of its own.
  EXPECT_EQ(s.entries().size(), 2u);
}

TEST_P(SaveStoreValues, KeysAreCaseSensitive) {
  store().setInt("Equiped", 1);
  store().setInt("equiped", 2);

  SaveStore& s = reopened();
  EXPECT_EQ(s.getInt("Equiped"), 1);
  EXPECT_EQ(s.getInt("equiped"), 2);
  EXPECT_FALSE(s.hasKey("EQUIPED"));
}

TEST_P(SaveStoreValues, IntegersKeepEvery32BitValue) {
  const std::int32_t values[] = {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
  for (std::size_t n = 0; n < std::size(values); ++n) store().setInt("int" + std::to_string(n), values[n]);

  SaveStore& s = reopened();
  for (std::size_t n = 0; n < std::size(values); ++n) {
    // The default 12345 is not among the values, so a missing key fails even where the stored
    // value is 0.
    EXPECT_EQ(s.getInt("int" + std::to_string(n), 12345), values[n]) << "value " << values[n];
  }
}

// Bits are compared because == is too weak here: -0.0f == 0.0f holds although the sign bit
// differs. The values include the smallest subnormal, both infinities and both ends of the finite
// range, where a detour through decimal text or a flush to zero would show.
TEST_P(SaveStoreValues, FloatsComeBackBitForBit) {
  const float values[] = {0.11f,
                          1.0f / 3.0f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(),
                          FLT_MAX,
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          16777217.0f};
  for (std::size_t n = 0; n < std::size(values); ++n) store().setFloat("f" + std::to_string(n), values[n]);
  // NaN is kept out of the array because it has many bit patterns; only its kind and its being NaN
  // are checked.
  store().setFloat("nan", std::numeric_limits<float>::quiet_NaN());

  SaveStore& s = reopened();
  for (std::size_t n = 0; n < std::size(values); ++n) {
    const float read = s.getFloat("f" + std::to_string(n), 42.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(values[n])) << "value " << values[n];
  }
  ASSERT_TRUE(s.entry("nan").has_value());
  EXPECT_EQ(s.entry("nan")->kind, Kind::Float);
  EXPECT_TRUE(std::isnan(s.getFloat("nan", 42.0f)));
}

TEST_P(SaveStoreValues, StringsAndKeysKeepAnyText) {
  // The length 3 is needed: built from the literal alone, the string would end at the NUL and hold
  // just "a".
  const std::string withNul("a\0b", 3);
  const std::string longText(100000, 'x');
  store().setString("empty", "");
  // A default string_view has a null data pointer as well as length 0, unlike "", and must still
  // be stored as an empty string.
  store().setString("emptyView", std::string_view{});
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows, and "e" is one. The text mixes characters of one, two, three and four bytes.
  store().setString("utf8", "Stra\xC3\x9F" "e \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAF");
  store().setString("nul", withNul);
  store().setString("long", longText);
  store().setString("lines", "one\ntwo\r\n");
  store().setInt(std::string_view{}, 6);
  // The null view and "" are the same key, so 7 replaces the 6 written just before and both reads
  // below give 7.
  store().setInt("", 7);
  store().setInt("schl\xC3\xBCssel", 8);
  store().setInt(withNul, 9);

  SaveStore& s = reopened();
  // A stored empty string is a value, not an absence, so the default must not come back.
  EXPECT_EQ(s.getString("empty", "default"), "");
  EXPECT_TRUE(s.hasKey("empty"));
  EXPECT_EQ(s.getString("emptyView", "default"), "");
  EXPECT_EQ(s.getString("utf8"), "Stra\xC3\x9F" "e \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAF");
  EXPECT_EQ(s.getString("nul"), withNul);
  EXPECT_EQ(s.getString("long"), longText);
  EXPECT_EQ(s.getString("lines"), "one\ntwo\r\n");
  EXPECT_EQ(s.getInt(""), 7);
  EXPECT_EQ(s.getInt(std::string_view{}), 7);
  EXPECT_EQ(s.getInt("schl\xC3\xBCssel"), 8);
  EXPECT_EQ(s.getInt(withNul), 9);
  // The key with the NUL inside was kept at its full three bytes; cut at the NUL it would have
  // become "a".
  EXPECT_FALSE(s.hasKey("a"));
}

TEST_P(SaveStoreValues, DeleteAllBringsBackEveryDefaultAndStaysDeleted) {
  store().setInt("TotalCoins", 900);
  store().setInt("GM_Equiped", 1);
  store().setFloat("sensitivity", 0.5f);
  store().setString("P_Name", "Rex");
  store().deleteAll();

  // Checked first on the store that did the erase, then again after reopening, so neither its
  // memory nor the medium may keep the old values.
  EXPECT_EQ(store().getInt("TotalCoins", 100), 100);
  SaveStore& s = reopened();
  EXPECT_EQ(s.getInt("TotalCoins", 100), 100);
  EXPECT_EQ(s.getInt("GM_Equiped"), 0);
  EXPECT_EQ(s.getFloat("sensitivity", 0.11f), 0.11f);
  EXPECT_EQ(s.getString("P_Name", "player-111"), "player-111");
  EXPECT_TRUE(s.entries().empty());

  s.setInt("GM_Equiped", 1);
  // Each reopened() call closes and opens once more, so s must not be used from here on. The write
  // after the erase has to survive both rounds.
  EXPECT_EQ(reopened().getInt("GM_Equiped"), 1);
  EXPECT_EQ(reopened().entries().size(), 1u);
}

// Keys sort by byte value, not alphabetically: "C" (0x43) comes before "a" (0x61). The two writes
// to "a" give one entry holding the later value, 3.
TEST_P(SaveStoreValues, EntriesListEveryKeySortedWithItsValue) {
  store().setString("b", "bee");
  store().setInt("a", 1);
  store().setFloat("C", 2.5f);
  store().setInt("a", 3);

  const auto all = reopened().entries();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].key, "C");
  EXPECT_EQ(all[0].kind, Kind::Float);
  EXPECT_EQ(all[0].f, 2.5f);
  EXPECT_EQ(all[1].key, "a");
  EXPECT_EQ(all[1].kind, Kind::Int);
  EXPECT_EQ(all[1].i, 3);
  EXPECT_EQ(all[2].key, "b");
  EXPECT_EQ(all[2].kind, Kind::String);
  EXPECT_EQ(all[2].s, "bee");
}

// The lambda names each run, as in Media/SaveStoreValues.KeysAreCaseSensitive/Disk. GoogleTest
// needs these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Media, SaveStoreValues, ::testing::Values(Medium::Memory, Medium::Disk, Medium::Record),
                         [](const auto& info) -> std::string {
                           if (info.param == Medium::Memory) return "Memory";
                           return info.param == Medium::Disk ? "Disk" : "Record";
                         });

}  // namespace
