// The cloud saved games over WebDAV: round trips between two machines, the conflict rule that
// keeps one copy and the other beside it, server faults (401, 500, silence, a dropped upload)
// and untrusted documents (not JSON, 10 MB, a newer game's) that never cost the copy already on
// the server, the settings file's checks, and a real nginx server on loopback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/json/Json.h"
#include "platform/services/Base64.h"
#include "platform/services/WebDavGameService.h"
#include "platform/store/TempFolder.h"
#include "support/LoopbackDav.h"
#include "support/NginxDav.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using Testing::LoopbackDav;
using Testing::NginxDav;

constexpr const char* kName = "TuffleSaveData.txt";
constexpr const char* kPassword = "s3cret-Pa55";

class CloudSaveFixture : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Clear(); }

  // One machine: its own game-service folder, signed in, saving to the server.
  std::unique_ptr<WebDavGameService> Machine(const std::string& url, const std::string& password = kPassword) {
    CloudSettings settings;
    settings.url = url;
    settings.user = "ana";
    settings.password = password;
    settings.connectTimeout = 500ms;
    settings.timeout = 500ms;
    auto service = std::make_unique<WebDavGameService>(settings, folder.File("machine" + std::to_string(++_machines)));
    service->Configure({});
    service->SignIn([](bool, const std::string&) {});
    Settle(*service);
    EXPECT_TRUE(service->IsSignedIn());
    return service;
  }
  void Settle(LocalGameService& s) {
    s.WaitIdle();
    MainThread::Drain();
  }
  std::pair<SavedGameStatus, SavedGameMetadata> Open(LocalGameService& s,
                                                      ConflictPolicy policy = ConflictPolicy::LongestPlaytime) {
    std::pair<SavedGameStatus, SavedGameMetadata> answer{SavedGameStatus::Success, {}};
    bool answered = false;
    s.OpenSavedGame(kName, policy, [&](SavedGameStatus st, const SavedGameMetadata& g) {
      answer = {st, g};
      answered = true;
    });
    Settle(s);
    EXPECT_TRUE(answered);
    return answer;
  }
  std::string Read(LocalGameService& s, const SavedGameMetadata& game) {
    std::string bytes = "no answer";
    s.ReadSavedGame(game, [&](SavedGameStatus st, const std::string& b) {
      EXPECT_EQ(st, SavedGameStatus::Success);
      bytes = b;
    });
    Settle(s);
    return bytes;
  }
  SavedGameStatus Commit(LocalGameService& s, const SavedGameMetadata& game, const std::string& bytes,
                         std::chrono::milliseconds played = 1000ms) {
    SavedGameStatus answer = SavedGameStatus::Success;
    bool answered = false;
    s.CommitSavedGame(game, {"TuffleSaveData", played}, bytes, [&](SavedGameStatus st, const SavedGameMetadata&) {
      answer = st;
      answered = true;
    });
    Settle(s);
    EXPECT_TRUE(answered);
    return answer;
  }
  SavedGameStatus Save(LocalGameService& s, const std::string& bytes, std::chrono::milliseconds played = 1000ms) {
    auto [status, game] = Open(s);
    return status == SavedGameStatus::Success ? Commit(s, game, bytes, played) : status;
  }
  std::string Load(LocalGameService& s, ConflictPolicy policy = ConflictPolicy::LongestPlaytime) {
    auto [status, game] = Open(s, policy);
    EXPECT_EQ(status, SavedGameStatus::Success);
    return Read(s, game);
  }
  static std::string Authorization() { return Base64::Encode(std::string("ana:") + kPassword); }

  Testing::TempFolder folder;
  LogCapture log;

 private:
  int _machines = 0;
};

TEST_F(CloudSaveFixture, ASaveFromOneMachineLoadsOnAnotherWithItsDescriptionAndPlayedTime) {
  LoopbackDav dav(Authorization());
  auto first = Machine(dav.url());
  auto second = Machine(dav.url());
  EXPECT_EQ(Load(*second), "");  // nothing saved yet
  ASSERT_EQ(Save(*first, "progress one", 4321ms), SavedGameStatus::Success);

  auto [status, game] = Open(*second);
  ASSERT_EQ(status, SavedGameStatus::Success);
  EXPECT_EQ(game.description, "TuffleSaveData");
  EXPECT_EQ(game.playedTime, 4321ms);
  EXPECT_EQ(Read(*second, game), "progress one");
  // The upload's temporary document is gone: the collection holds the saved game alone.
  EXPECT_EQ(dav.Documents().size(), 1u);
  // The password travelled only as the basic authorization and was never logged.
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(kPassword), std::string::npos) << line.text;
}

TEST_F(CloudSaveFixture, AStaleCommitKeepsBothCopiesAndTheNextOpenKeepsTheLoserBesideTheWinner) {
  struct Case {
    ConflictPolicy policy;
    std::chrono::milliseconds stalePlayed;  // the machine that saves last, from a stale open
    const char* winner;
    const char* kept;
  };
  for (const Case& c : {Case{ConflictPolicy::LongestPlaytime, 1000ms, "fresh", "stale"},
                        Case{ConflictPolicy::LongestPlaytime, 9000ms, "stale", "fresh"},
                        Case{ConflictPolicy::MostRecentlySaved, 1000ms, "stale", "fresh"}}) {
    SCOPED_TRACE(c.winner);
    LoopbackDav dav;
    auto a = Machine(dav.url());
    auto b = Machine(dav.url());
    auto [statusA, openA] = Open(*a);
    ASSERT_EQ(Save(*b, "fresh", 5000ms), SavedGameStatus::Success);
    std::this_thread::sleep_for(2ms);  // the two saves carry different times
    ASSERT_EQ(Commit(*a, openA, "stale", c.stalePlayed), SavedGameStatus::Success);

    EXPECT_EQ(Load(*b, c.policy), c.winner);
    std::string keptDocument;
    for (const auto& [name, body] : dav.Documents())
      if (name.rfind(std::string(kName) + ".conflict-", 0) == 0) keptDocument = body;
    ASSERT_FALSE(keptDocument.empty()) << "the losing copy was dropped";
    SavedGameSlot kept;
    ASSERT_EQ(SavedGameDocument::FromJson(*Json::Parse(keptDocument), LocalGameService::kMaxSavedGameBytes, kept),
              SavedGameDocument::ReadResult::Ok);
    EXPECT_EQ(kept.current.data, c.kept);
    // Resolved for good: a third open keeps the same copy and adds no document.
    size_t documents = dav.Documents().size();
    EXPECT_EQ(Load(*a, c.policy), c.winner);
    EXPECT_EQ(dav.Documents().size(), documents);
  }
}

TEST_F(CloudSaveFixture, ServerFaultsAnswerTheirStatusAndTheCopyOnTheServerStaysWhole) {
  struct Case {
    LoopbackDav::Fault fault;
    SavedGameStatus open;    // opening under the fault
    SavedGameStatus commit;  // committing a handle opened before the fault
  };
  using F = LoopbackDav::Fault;
  for (const Case& c : {Case{F::Unauthorized, SavedGameStatus::AuthenticationError, SavedGameStatus::AuthenticationError},
                        Case{F::ServerError, SavedGameStatus::InternalError, SavedGameStatus::InternalError},
                        Case{F::Silent, SavedGameStatus::TimeoutError, SavedGameStatus::TimeoutError},
                        Case{F::DropUpload, SavedGameStatus::Success, SavedGameStatus::InternalError}}) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    LoopbackDav dav;
    auto machine = Machine(dav.url());
    ASSERT_EQ(Save(*machine, "kept progress"), SavedGameStatus::Success);
    const auto before = dav.Documents();
    auto [opened, handle] = Open(*machine);
    ASSERT_EQ(opened, SavedGameStatus::Success);

    dav.SetFault(c.fault);
    EXPECT_EQ(Open(*machine).first, c.open);
    EXPECT_EQ(Commit(*machine, handle, "lost upload"), c.commit);
    dav.SetFault(F::None);

    EXPECT_EQ(dav.Documents(), before);
    EXPECT_EQ(Load(*machine), "kept progress");
  }
}

TEST_F(CloudSaveFixture, ANeverAnsweringServerHoldsNoFrame) {
  LoopbackDav dav;
  dav.SetFault(LoopbackDav::Fault::Silent);
  auto machine = Machine(dav.url());
  bool answered = false;
  auto start = std::chrono::steady_clock::now();
  machine->OpenSavedGame(kName, ConflictPolicy::LongestPlaytime,
                         [&](SavedGameStatus, const SavedGameMetadata&) { answered = true; });
  // The call came back at once; the answer arrives on the main thread after the time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
  MainThread::Drain();
  EXPECT_FALSE(answered);
  Settle(*machine);
  EXPECT_TRUE(answered);
}

TEST_F(CloudSaveFixture, UnreadableDocumentsAreMovedAsideAndANewerGamesIsLeftAlone) {
  struct Case {
    const char* what;
    std::string document;
    bool openable;  // the game may save over it (after moving it aside)
  };
  std::string newer = R"({"format":2,"name":"TuffleSaveData.txt","revision":3,"current":{}})";
  for (const Case& c : {Case{"not JSON", "{\"format\":1, \"current\": trunc", true},
                        Case{"ten megabytes", std::string(10'000'000, ' ') + "{}", true},
                        Case{"not a saved game", R"({"revision":"x"})", true},
                        Case{"from a newer game", newer, false}}) {
    SCOPED_TRACE(c.what);
    LoopbackDav dav;
    dav.Put(kName, c.document);
    auto machine = Machine(dav.url());
    auto [status, game] = Open(*machine);
    if (!c.openable) {
      EXPECT_EQ(status, SavedGameStatus::InternalError);
      EXPECT_TRUE(log.Contains("newer version of the game"));
      EXPECT_EQ(dav.Documents(), (std::map<std::string, std::string>{{kName, c.document}}));
      continue;
    }
    ASSERT_EQ(status, SavedGameStatus::Success);
    EXPECT_EQ(Read(*machine, game), "");
    ASSERT_EQ(Commit(*machine, game, "fresh"), SavedGameStatus::Success);
    // The bad bytes are still on the server, beside the fresh save.
    bool keptAside = false;
    for (const auto& [name, body] : dav.Documents())
      keptAside |= name.rfind(std::string(kName) + ".corrupt-", 0) == 0 && body == c.document;
    EXPECT_TRUE(keptAside);
    EXPECT_EQ(Load(*machine), "fresh");
  }
}

TEST_F(CloudSaveFixture, TheSettingsFileIsRefusedUnlessOwnerOnlyAndWellFormed) {
  struct Case {
    const char* text;
    mode_t mode;
    CloudSettingsRead expected;
    const char* reason;  // a part of the reason given
  };
  const char* good = R"({"url":"https://dav.example.org/tuffle","user":"ana","password":"s3cret-Pa55",
                        "caFile":"/etc/ca.pem","timeoutSeconds":2.5})";
  for (const Case& c : {
           Case{good, 0600, CloudSettingsRead::Ok, ""},
           Case{good, 0400, CloudSettingsRead::Ok, ""},
           Case{good, 0644, CloudSettingsRead::Refused, "chmod 600"},
           Case{good, 0640, CloudSettingsRead::Refused, "mode 0640"},
           Case{"{\"url\":", 0600, CloudSettingsRead::Refused, "not a JSON object"},
           Case{R"({"user":"ana"})", 0600, CloudSettingsRead::Refused, "\"url\" is missing"},
           Case{R"({"url":"ftp://host/x/"})", 0600, CloudSettingsRead::Refused, "http:// or https://"},
           Case{R"({"url":"https://ana:s3cret-Pa55@host/x/"})", 0600, CloudSettingsRead::Refused, "must not carry"},
           Case{R"({"url":"https://host/x/","timeoutSeconds":0})", 0600, CloudSettingsRead::Refused, "0.1 to 300"},
           Case{R"({"url":"https://host/x/","timeoutSeconds":1e9})", 0600, CloudSettingsRead::Refused, "0.1 to 300"},
       }) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.mode));
    std::string path = folder.File("cloud.json");
    std::filesystem::remove(path);
    std::ofstream(path) << c.text;
    ::chmod(path.c_str(), c.mode);
    CloudSettings settings;
    std::string why;
    EXPECT_EQ(ReadCloudSettings(path, settings, why), c.expected);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(why.find(kPassword), std::string::npos) << why;
    if (c.expected == CloudSettingsRead::Ok) {
      EXPECT_EQ(settings.url, "https://dav.example.org/tuffle/");
      EXPECT_EQ(settings.timeout, 2500ms);
      EXPECT_EQ(settings.connectTimeout, 5000ms);
      EXPECT_EQ(settings.caFile, "/etc/ca.pem");
    }
  }
  std::string why;
  CloudSettings settings;
  EXPECT_EQ(ReadCloudSettings(folder.File("absent.json"), settings, why), CloudSettingsRead::Missing);
}

TEST_F(CloudSaveFixture, ARealWebDavServerCarriesASaveBetweenTwoMachines) {
  NginxDav server(folder.File("nginx"), "ana", kPassword);
  if (!server.running()) GTEST_SKIP() << "no WebDAV server for this test: " << server.why();
  auto first = Machine(server.url());
  auto second = Machine(server.url());
  ASSERT_EQ(Save(*first, "real progress", 777ms), SavedGameStatus::Success);
  EXPECT_TRUE(std::filesystem::exists(server.documents() + "/" + kName));
  EXPECT_EQ(Load(*second), "real progress");
  ASSERT_EQ(Save(*second, "newer progress"), SavedGameStatus::Success);
  EXPECT_EQ(Load(*first), "newer progress");
  // A wrong password is the server's 401: the service's authentication error.
  auto stranger = Machine(server.url(), "wrong");
  EXPECT_EQ(Open(*stranger).first, SavedGameStatus::AuthenticationError);
}

}  // namespace
}  // namespace Engine
