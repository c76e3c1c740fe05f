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

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteSettingsStore.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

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
  std::string path = folder.File("user/settings.db");
};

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
  store = Open();
  EXPECT_FALSE(store->HasKey("drop me"));
  EXPECT_EQ(store->GetInt("clearedHideEpisode_2"), 14);

  store->DeleteAll();
  store->SetInt("after reset", 1);
  ASSERT_TRUE(store->Commit());
  store = Open();
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"after reset"});
}

TEST_F(SqliteSettings, FloatsRoundTripBitForBit) {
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
    float read = store->GetFloat("f" + std::to_string(i), 42.0f);
    EXPECT_EQ(store->TypeOf("f" + std::to_string(i)), SettingType::Float);
    if (std::isnan(values[i])) {
      EXPECT_TRUE(std::isnan(read)) << i;
    } else {
      EXPECT_EQ(std::memcmp(&read, &values[i], sizeof read), 0) << i << ": " << read;
    }
  }
}

TEST_F(SqliteSettings, UntrustedKeysAndValuesAreStoredAsGiven) {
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
  EXPECT_EQ(store->Keys().size(), cases.size() + 2);
}

struct Damage {
  const char* name;
  std::function<void(const std::string& path)> apply;
};

class DamagedSettingsFile : public SqliteSettings, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSettingsFile, IsMovedAsideAndTheStoreRunsEmptyInMemory) {
  {
    auto store = Open();
    for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(store->Commit());
  }
  GetParam().apply(path);
  std::string damagedBytes = Testing::ReadWholeFile(path);

  LogCapture log;
  auto store = Open();
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_TRUE(log.Contains("unreadable or damaged"));
  ASSERT_FALSE(store->QuarantinedPath().empty());
  EXPECT_EQ(Testing::ReadWholeFile(store->QuarantinedPath()), damagedBytes);  // kept byte for byte
  EXPECT_NE(store->QuarantinedPath().find("settings.db.corrupt-"), std::string::npos);
  EXPECT_FALSE(fs::exists(path));  // nothing written in its place during this run

  store->SetInt("this run", 1);
  EXPECT_EQ(store->GetInt("this run"), 1);
  EXPECT_FALSE(store->Commit());
  store.reset();
  EXPECT_FALSE(fs::exists(path));

  // The next start creates a fresh file that works.
  store = Open();
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->Keys().empty());
  store->SetInt("fresh", 1);
  EXPECT_TRUE(store->Commit());
  store = Open();
  EXPECT_EQ(store->GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettingsFile,
    ::testing::Values(
        Damage{"NotADatabase", [](const std::string& p) { Testing::WriteWholeFile(p, "this is not a database\n"); }},
        Damage{"Truncated",
               [](const std::string& p) {
                 std::string bytes = Testing::ReadWholeFile(p);
                 Testing::WriteWholeFile(p, bytes.substr(0, bytes.size() / 2 + 7));
               }},
        Damage{"ScribbledPages",
               [](const std::string& p) {
                 std::string bytes = Testing::ReadWholeFile(p);
                 for (size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(0xA5 ^ i);
                 Testing::WriteWholeFile(p, bytes);
               }}),
    [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

TEST_F(SqliteSettings, DamagedRowsAreSkippedAndTheRestLoads) {
  {
    auto store = Open();
    store->SetInt("good", 5);
    ASSERT_TRUE(store->Commit());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO settings VALUES('unknown type', 9, 1);"
                         "INSERT INTO settings VALUES('int as text', 0, 'seven');"
                         "INSERT INTO settings VALUES('too wide', 0, 99999999999);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  auto store = Open();
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"good"});
  EXPECT_TRUE(log.Contains("skipped 3 damaged rows"));
}

}  // namespace
}  // namespace Engine
