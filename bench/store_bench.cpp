// The save store against what it is built on: a read against a plain hash map lookup,
// a write against a bare SQLite upsert with the same database settings.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/store/SaveStore.h"

namespace {

// The integer keys the game reads most.
const std::vector<std::string>& gameKeys() {
  // Built on the first call and then shared by reference, so the benchmarks pay for these 40
  // strings outside their timed loops and can keep pointers into them.
  static const std::vector<std::string> keys = {
      "TotalCoins",   "TotalGold",     "TotalEnergy",        "wAmmo12",       "wAmmo13",
      "GM_Equiped",   "Equiped",       "Equipment",          "GoldConversion", "LastWeaponID",
      "Grenade",      "UnlockedLevelNumber", "LevelNumber",  "LevelComplete", "enemies",
      "KillsStat",    "HshotStat",     "Music",              "gdpr",          "RateDisp",
      "feedback",     "LoadWeapons",   "LoadMissions",       "SelectionPannelIsOpened", "Interstatial_id",
      "Rewarded_id",  "Banner_id",     "play_click_count",   "play_click_count1", "WPrice0",
      "WPrice1",      "WPrice2",       "WPrice3",            "WPrice4",       "WPrice5",
      "WPrice6",      "WPrice7",       "WPrice8",            "WPrice9",       "WPrice10"};
  return keys;
}

// A fresh folder for one benchmark's database files, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "store-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, which is why the pattern lives in
    // a writable string.
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    // The error_code overload reports failure through ec instead of throwing, which a destructor
    // must not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, possibly while the other object still uses
  // it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string file(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void BM_MapRead(benchmark::State& state) {
  const auto& keys = gameKeys();
  std::unordered_map<std::string, int> map;
  for (std::size_t n = 0; n < keys.size(); ++n) map[keys[n]] = static_cast<int>(n);
  std::size_t next = 0;
  for (auto _ : state) {
    const auto it = map.find(keys[next]);
    int value = it == map.end() ? 0 : it->second;
    // Without this the compiler could see that value is unused and drop the lookup being measured.
    benchmark::DoNotOptimize(value);
    // Wraps by comparison, which keeps a division out of the timed loop: after index 39 comes 0.
    if (++next == keys.size()) next = 0;
  }
}
BENCHMARK(BM_MapRead);

void BM_StoreRead(benchmark::State& state) {
  const auto& keys = gameKeys();
  ScratchDir dir;
  // Declared after dir, so it is destroyed first and the folder is removed once the store is gone.
  eng::SaveStore store(dir.file("save.db"));
  for (std::size_t n = 0; n < keys.size(); ++n) store.setInt(keys[n], static_cast<std::int32_t>(n));
  std::size_t next = 0;
  for (auto _ : state) {
    std::int32_t value = store.getInt(keys[next]);
    benchmark::DoNotOptimize(value);
    if (++next == keys.size()) next = 0;
  }
}
BENCHMARK(BM_StoreRead);

void BM_SqliteUpsert(benchmark::State& state) {
  const auto& keys = gameKeys();
  ScratchDir dir;
  sqlite3* db = nullptr;
  sqlite3_open_v2(dir.file("bare.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                  nullptr);
  // Set before WAL is switched on: SQLite then keeps the WAL index in heap memory instead of a
  // shared-memory file.
  sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  // In WAL mode NORMAL syncs at checkpoints rather than at each commit, so most iterations do not
  // wait for the disk.
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE save (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  // Prepared once and reused, so parsing the SQL stays out of the timing. The first 40 iterations
  // insert rows; later ones take the ON CONFLICT branch and update them.
  sqlite3_prepare_v3(db,
                     "INSERT INTO save (key, type, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                     -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  std::size_t next = 0;
  std::int32_t counter = 0;
  for (auto _ : state) {
    const std::string& key = keys[next];
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because the key
    // list outlives the statement.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 3, ++counter);
    // No transaction is open, so each step commits on its own.
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    // A statement must be reset before it can be bound again; the next round then overwrites all
    // three bindings.
    sqlite3_reset(upsert);
    if (++next == keys.size()) next = 0;
  }
  // The statement goes first, because sqlite3_close refuses with SQLITE_BUSY while one is still
  // open.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteUpsert);

void BM_StoreWrite(benchmark::State& state) {
  const auto& keys = gameKeys();
  ScratchDir dir;
  eng::SaveStore store(dir.file("save.db"));
  std::size_t next = 0;
  std::int32_t counter = 0;
  for (auto _ : state) {
    store.setInt(keys[next], ++counter);
    if (++next == keys.size()) next = 0;
  }
  // Asked once after the loop, so it costs no measured time; a run whose store left the disk is
  // reported as an error, not as a write speed.
  if (!store.onDisk()) state.SkipWithError("the store stopped writing to disk");
}
BENCHMARK(BM_StoreWrite);

}  // namespace
