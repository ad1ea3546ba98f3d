// Reads come from memory and build no std::string for the key: a key longer than the
// short-string buffer would have to allocate if a lookup converted it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "StoreTestSupport.h"
#include "platform/store/SaveStore.h"
#include "support/CountingAllocator.h"

namespace {

constexpr std::string_view kLongIntKey = "a_key_much_longer_than_any_short_string_buffer_int";
constexpr std::string_view kLongFloatKey = "a_key_much_longer_than_any_short_string_buffer_float";

class SaveStoreLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Storing the keys may allocate; it happens here, before either test starts counting.
    store_.setInt(kLongIntKey, 41);
    store_.setFloat(kLongFloatKey, 0.5f);
  }
  storetest::TempDir dir_;
  // Declared after dir_, so it is destroyed first and closes its file before the folder goes.
  eng::SaveStore store_{dir_.file("save.db")};
};

TEST_F(SaveStoreLookup, ReadsWithLiteralsAndViewsAllocateNothing) {
  const long before = testsupport::allocationsSoFar();
  std::int32_t sum = 0;
  sum += store_.getInt("a_key_much_longer_than_any_short_string_buffer_int");
  sum += store_.getInt(kLongIntKey);
  // A missing key must not allocate either, and adds its default of 1.
  sum += store_.getInt("a_missing_key_much_longer_than_any_short_string_buffer", 1);
  sum += static_cast<std::int32_t>(store_.getFloat(kLongFloatKey) * 2);
  // Reading a float key as an integer yields the default, here 0.
  sum += store_.getInt(kLongFloatKey, 0);
  sum += store_.hasKey(kLongIntKey) ? 1 : 0;
  // Checked before the sum, so only the reads fall between the two counts.
  EXPECT_EQ(testsupport::allocationsSoFar(), before);
  EXPECT_EQ(sum, 41 + 41 + 1 + 1 + 0 + 1);
}

TEST_F(SaveStoreLookup, RewritingAnIntegerKeyAllocatesNoNewKey) {
  // The first rewrite stays outside the count, so only a repeated one is measured.
  store_.setInt(kLongIntKey, 1);
  const long before = testsupport::allocationsSoFar();
  store_.setInt(kLongIntKey, 2);
  EXPECT_EQ(testsupport::allocationsSoFar(), before);
  EXPECT_EQ(store_.getInt(kLongIntKey), 2);
}

}  // namespace
