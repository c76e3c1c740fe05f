// Persistence of the SQLite settings store: commit and reopen, pending writes lost on close,
// exact values, untrusted text, and damaged files kept aside.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <limits>
#include <optional>
#include <variant>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteSettingsStore.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Each test writes settings through the store, closes or reopens it on the same path, and checks
// what the new instance reads from disk. A test that needs a file in another state changes it
// between two openings: damaged bytes, rows inserted by raw SQL, or a looser file mode. The store
// that wrote the file is closed before such a change, so the change meets a finished file. Access
// to the store goes through the fixture's path, inside a temporary folder that lasts for one test.
class SqliteSettings : public ::testing::Test {
 protected:
  std::unique_ptr<SqliteSettingsStore> Open() { return SqliteSettingsStore::Open(path); }
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  Testing::TempFolder folder;
  // Declared after the folder because its initializer reads the folder's path. The "user" part
  // does not exist in a fresh temporary folder, so opening the store has to create it.
  std::string path = folder.File("user/settings.db");
};

// Leaving the inner scope closes the store with a changed value, a new key and a deletion still
// pending. The reopened store must show none of the three: 12 rather than 13, no "uncommitted",
// and "drop me" still there.
TEST_F(SqliteSettings, CommittedValuesSurviveReopenAndPendingOnesDoNot) {
  {
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("clearedHideEpisode_2", 12);
    store->SetString("user_id_2", "abc");
    store->SetInt("drop me", 1);
    ASSERT_TRUE(store->Commit());
    store->SetInt("clearedHideEpisode_2", 13);  // pending only
    store->SetInt("uncommitted", 1);
    store->DeleteKey("drop me");
    EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 13);  // visible to the process at once
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 12);
  EXPECT_EQ(store->GetString("user_id_2"), "abc");
  EXPECT_FALSE(store->HasKey("uncommitted"));
  EXPECT_TRUE(store->HasKey("drop me"));

  store->DeleteKey("drop me");
  store->SetInt("clearedHideEpisode_2", 14);
  ASSERT_TRUE(store->Commit());
  // The right side runs before the old store is released, so the new one opens and reads while the
  // first connection is still open. What it sees is what the commit made visible to other
  // connections.
  store = Open();
  EXPECT_FALSE(store->HasKey("drop me"));
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 14);

  // The clearing and the later value go into one commit, and their order counts: the value set
  // after DeleteAll must survive it.
  store->DeleteAll();
  store->SetInt("after reset", 1);
  ASSERT_TRUE(store->Commit());
  store = Open();
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"after reset"});
}

TEST_F(SqliteSettings, FloatsRoundTripBitForBit) {
  // These are the values a detour through text or a plain comparison would lose. A NaN bound as a
  // double becomes NULL in SQLite, so it cannot make the trip as an ordinary real value.
  const float values[] = {0.1f, 1.0f / 3.0f, -0.0f, 1e-45f /* smallest denormal */,
                          std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), 0.7f};
  {
    auto store = Open();
    for (size_t i = 0; i < std::size(values); ++i) store->SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(store->Commit());
  }
  auto store = Open();
  for (size_t i = 0; i < std::size(values); ++i) {
    // The default of 42 is not among the values, so a missing key fails the comparison instead of
    // passing unnoticed.
    float read = store->GetFloat("f" + std::to_string(i), 42.0f);
    EXPECT_EQ(store->TypeOf("f" + std::to_string(i)), SettingType::Float);
    if (std::isnan(values[i])) {
      EXPECT_TRUE(std::isnan(read)) << i;
    } else {
      // Comparing the bytes tells -0.0 from 0.0, which == treats as equal. NaN is checked apart,
      // because only its being NaN matters here, not its bits.
      EXPECT_EQ(std::memcmp(&read, &values[i], sizeof read), 0) << i << ": " << read;
    }
  }
}

TEST_F(SqliteSettings, UntrustedKeysAndValuesAreStoredAsGiven) {
  // The strings with embedded nuls are given with their lengths, 10 and 5, because the constructor
  // without a length would stop at the first nul. The invalid UTF-8 has to come back unrepaired,
  // and the empty string is a key like the others.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"언어", "한국어 텍스트"},
      {"zh-Hant 語言", "繁體中文 🎨"},
      {"'; DROP TABLE settings; --", "\"); DELETE FROM settings; --"},
      {std::string("nul\0inside", 10), std::string("a\0b\0c", 5)},
      {"invalid utf-8 \xff\xfe", "\xc3\x28 \xed\xa0\x80"},
      {"", "empty key"},
      {"big", std::string(3u << 20, 'z')},
  };
  {
    auto store = Open();
    for (const auto& [key, value] : cases) store->SetString(key, value);
    store->SetInt("max", std::numeric_limits<int>::max());
    store->SetInt("min", std::numeric_limits<int>::min());
    ASSERT_TRUE(store->Commit());
  }
  auto store = Open();
  ASSERT_TRUE(store->IsPersistent());
  for (const auto& [key, value] : cases) EXPECT_EQ(store->GetString(key), value) << key.substr(0, 20);
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  // Seven cases and the two integers make 9 keys. A key cut at its nul, or two keys merged into
  // one, would show up here.
  EXPECT_EQ(store->Keys().size(), cases.size() + 2);
}

struct Damage {
  // Ends up in the test's name through the generator below, so it must be unique and hold only
  // characters GoogleTest accepts there, with no spaces.
  const char* name;
  std::function<void(const std::string& path)> apply;
};

class DamagedSettingsFile : public SqliteSettings, public ::testing::WithParamInterface<Damage> {};

// The 200 values of 100 bytes fill well over 20,000 bytes, so the file spans many pages and both
// cutting and scribbling hit stored rows. The store is closed first, so the damage is done to the
// complete file.
TEST_P(DamagedSettingsFile, IsMovedAsideAndAFreshFileKeepsThisRunsCommits) {
  {
    auto store = Open();
    for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(store->Commit());
  }
  GetParam().apply(path);
  // Read after the damage and before the store opens, since opening moves this file away.
  std::string damagedBytes = Testing::ReadWholeFile(path);

  LogCapture log;
  auto store = Open();
  EXPECT_TRUE(log.Contains("is damaged"));
  ASSERT_FALSE(store->QuarantinedPath().empty());
  EXPECT_EQ(Testing::ReadWholeFile(store->QuarantinedPath()), damagedBytes);  // kept byte for byte
  EXPECT_NE(store->QuarantinedPath().find("settings.db.corrupt-"), std::string::npos);
  // A fresh file in its place at once, so the clears of this run are kept.
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_TRUE(fs::exists(path));
  store->SetInt("this run", 1);
  EXPECT_TRUE(store->Commit());
  // Copied because the store that reports the path is destroyed on the next line. The next opening
  // finds a good file and reports no path of its own.
  const std::string aside = store->QuarantinedPath();
  store.reset();

  store = Open();
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->QuarantinedPath().empty());
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"this run"});
  EXPECT_EQ(Testing::ReadWholeFile(aside), damagedBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettingsFile,
    ::testing::Values(
        Damage{"NotADatabase", [](const std::string& p) { Testing::WriteWholeFile(p, "this is not a database\n"); }},
        Damage{"Truncated",
               [](const std::string& p) {
                 // Half of a whole number of pages plus 7 bytes is not a page boundary. A file of
                 // 40960 bytes is cut to 20487: five pages of 4096 and 7 bytes of a sixth.
                 std::string bytes = Testing::ReadWholeFile(p);
                 Testing::WriteWholeFile(p, bytes.substr(0, bytes.size() / 2 + 7));
               }},
        Damage{"ScribbledPages",
               [](const std::string& p) {
                 std::string bytes = Testing::ReadWholeFile(p);
                 // The first 4096 bytes stay as they are, so the file still begins like a valid
                 // database and the damage lies further in. Every third byte after that is
                 // replaced by a value that varies with its position: 0xA5 at 4096, 0xA6 at 4099.
                 for (size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(0xA5 ^ i);
                 Testing::WriteWholeFile(p, bytes);
               }}),
    [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

TEST_F(SqliteSettings, RowsOfAnotherStorageReadAsTheirTypeAndTheRestIsKeptAside) {
  {
    // This first opening also creates the settings table that the raw inserts below rely on.
    auto store = Open();
    store->SetInt("good", 5);
    ASSERT_TRUE(store->Commit());
  }
  struct Row {
    const char* key;
    const char* typeAndValue;  // SQL of the type and value columns
    // Empty for a row that must not read. Otherwise it holds both the expected value and, through
    // its alternative, the expected type.
    std::optional<SettingValue> read;
    const char* keptAside;  // the raw text under the backup key, for a row that does not read
  };
  // The number before the comma is the type: 0 reads as int, 1 as float, 2 as string. A value in
  // another storage is accepted when it converts without loss: 5.0 gives 5, and the blob x'3132'
  // is the text "12" and gives 12. 5.5 has a fraction and 99999999999 exceeds the int maximum of
  // 2147483647, so both are kept aside.
  const Row rows[] = {
      {"clearedHideEpisode_2", "0, '5'", 5, nullptr},
      {"int as real", "0, 5.0", 5, nullptr},
      {"int as padded text", "0, ' -7 '", -7, nullptr},
      {"int as blob", "0, x'3132'", 12, nullptr},
      {"float as text", "1, '0.25'", 0.25f, nullptr},
      {"string as int", "2, 12", std::string("12"), nullptr},
      {"watchEpisodeVideo", "0, 'seven'", std::nullopt, "seven"},
      {"too wide", "0, 99999999999", std::nullopt, "99999999999"},
      {"half", "0, 5.5", std::nullopt, "5.5"},
      {"unknown type", "9, 1", std::nullopt, "1"},
      {"null int", "0, NULL", std::nullopt, "NULL"},
      {"float as words", "1, 'loud'", std::nullopt, "loud"},
  };
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const Row& row : rows) {
    // The key is put between quotes without escaping, so the keys in the table above must not
    // contain a single quote.
    std::string sql = std::string("INSERT INTO settings VALUES('") + row.key + "', " + row.typeAndValue + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  sqlite3_close(db);

  LogCapture log;
  auto store = Open();
  ASSERT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("good"), 5);
  for (const Row& row : rows) {
    if (row.read) {
      EXPECT_EQ(store->TypeOf(row.key), TypeOfValue(*row.read)) << row.key;
      // For a float or string row the default of -1 must come back: the string "12" is not
      // converted to an int on request. None of the expected ints is -1.
      EXPECT_EQ(store->GetInt(row.key, -1), std::holds_alternative<int>(*row.read) ? std::get<int>(*row.read) : -1)
          << row.key;
      if (const float* f = std::get_if<float>(&*row.read)) {
        EXPECT_EQ(store->GetFloat(row.key), *f) << row.key;
      }
      if (const std::string* t = std::get_if<std::string>(&*row.read)) {
        EXPECT_EQ(store->GetString(row.key), *t) << row.key;
      }
      EXPECT_FALSE(store->HasKey(DamagedValueKey(row.key))) << row.key;
    } else {
      EXPECT_FALSE(store->HasKey(row.key)) << row.key;
      // The default "?" differs from each raw text in the table, so a missing backup cannot pass
      // for a kept one.
      EXPECT_EQ(store->GetString(DamagedValueKey(row.key), "?"), row.keptAside) << row.key;
      EXPECT_TRUE(log.Contains("the row " + QuotedForLog(row.key))) << "the warning names " << row.key;
    }
  }

  // The raw values are written with the next commit, so a new value never replaces one that
  // was not kept.
  store->SetInt("watchEpisodeVideo", 2);
  ASSERT_TRUE(store->Commit());
  store = Open();
  EXPECT_EQ(store->GetInt("watchEpisodeVideo"), 2);
  EXPECT_EQ(store->GetString(DamagedValueKey("watchEpisodeVideo")), "seven");
  // Nothing in this run touched "null int", yet its backup was saved along with the unrelated new
  // value.
  EXPECT_EQ(store->GetString(DamagedValueKey("null int")), "NULL");
}

TEST_F(SqliteSettings, FilesAreTheOwnersOnlyInAFolderThatExistedBefore) {
  const auto modeOf = [](const std::string& file) {
    return static_cast<unsigned>(fs::status(file).permissions() & fs::perms::all);
  };
  fs::create_directories(fs::path(path).parent_path());
  // With the folder open to everyone, the modes of the files themselves are all that keeps other
  // users out.
  fs::permissions(fs::path(path).parent_path(), fs::perms::all);  // a folder open to everyone
  {
    auto store = Open();
    store->SetString("user_id_2", "private");
    ASSERT_TRUE(store->Commit());
    // While the store is open its journal files exist; they take the file's mode.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      // The check runs before the scope ends because closing the last connection normally removes
      // the -wal and -shm files.
      ASSERT_TRUE(fs::exists(path + suffix)) << suffix;
      EXPECT_EQ(modeOf(path + suffix), 0600u) << suffix;
    }
  }
  // A file made readable by others before is tightened at the next start.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  auto store = Open();
  // The mode was set to 0644 just above. Opening alone must bring it back to 0600, without a
  // commit.
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_EQ(store->GetString("user_id_2"), "private");
}

}  // namespace
}  // namespace Engine
