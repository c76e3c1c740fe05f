// Opening archives with their dependencies, synchronously and over frames, reference counting
// and closing.
#include <gtest/gtest.h>

#include "PackFixture.h"
#include "frame/WLObjectPool.h"

namespace WenloSoft {
namespace {

using State = E_AssetBundleDataState;
using Testing::ArchiveSpec;
using Testing::Bytes;
using Testing::PackFixture;

// Sets up the shapes of dependency the tests need: a needs b; m1 and m2 need each other; lost
// needs an archive that isn't in the table. Each archive holds one asset named after it, so asking
// for that asset opens a known archive.
struct LoadingTest : PackFixture {
  void SetUp() override {
    PackFixture::SetUp();
    pack->WriteFamily(false, {
                                 ArchiveSpec{"a", {"b"}, {{"a_asset.bytes", Bytes("A")}}, {}},
                                 ArchiveSpec{"b", {}, {{"b_asset.bytes", Bytes("B")}}, {}},
                                 ArchiveSpec{"m1", {"m2"}, {{"m1_asset.bytes", Bytes("M1")}}, {}},
                                 ArchiveSpec{"m2", {"m1"}, {{"m2_asset.bytes", Bytes("M2")}}, {}},
                                 ArchiveSpec{"lost", {"nowhere"}, {{"lost_asset.bytes", Bytes("L")}}, {}},
                             });
    ASSERT_TRUE(ReadResources());
  }
};

TEST_F(LoadingTest, ReleasingTheOnlyAssetClosesTheArchiveAndThenItsDependency) {
  auto asset = Res().GetAssetFromAssetBundle<BytesAsset>("a_asset", true, true);
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->bytes, Bytes("A"));
  EXPECT_TRUE(Open("a"));
  EXPECT_TRUE(Open("b"));
  // b was opened for the sake of a, and a's name in this list is what keeps it open. Closing a
  // takes the name out again.
  EXPECT_EQ(Res().GetAssetBundleData("b")->loadedReferences(), std::vector<std::string>{"a"});
  // a_asset was the last asset in use from a, so a closes; that drops the last reference on b,
  // which then closes in turn.
  EXPECT_TRUE(Res().UnloadAsset("a_asset"));
  EXPECT_FALSE(Open("a"));
  EXPECT_FALSE(Open("b"));
  EXPECT_EQ(State("b"), State::UNLOAD);
  // The caller shares ownership of the asset, so closing the archive doesn't take the bytes away.
  EXPECT_EQ(asset->bytes, Bytes("A")) << "a user keeps what it took";
  // Opened again after closing.
  EXPECT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("a_asset", true, false), nullptr);
  EXPECT_TRUE(Open("a"));
  // The last argument of the request was false, so the table's entry for b was not followed.
  EXPECT_FALSE(Open("b")) << "without dependencies";
}

TEST_F(LoadingTest, DirectAndDependencyUseKeepTheArchiveOpenUntilBothEnd) {
  // Both orders must give the same result. The second pass relies on the first having closed both
  // archives.
  for (bool directFirst : {true, false}) {
    if (directFirst) {
      ASSERT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("b_asset", true, true), nullptr);
      ASSERT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("a_asset", true, true), nullptr);
    } else {
      ASSERT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("a_asset", true, true), nullptr);
      ASSERT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("b_asset", true, true), nullptr);
    }
    // b has two separate reasons to be open, its own asset in use and the reference from a. This
    // ends the first and leaves the second.
    EXPECT_TRUE(Res().UnloadAsset("b_asset"));
    EXPECT_TRUE(Open("b")) << "a still needs b (direct first: " << directFirst << ")";
    EXPECT_TRUE(Res().UnloadAsset("a_asset"));
    EXPECT_FALSE(Open("a"));
    EXPECT_FALSE(Open("b")) << "direct first: " << directFirst;
  }
}

// The answer is true only when something was released. An empty name, an unknown one and a known
// one whose archive is closed all give false, without opening anything.
TEST_F(LoadingTest, ReleaseAnswers) {
  EXPECT_FALSE(Res().UnloadAsset(""));
  EXPECT_FALSE(Res().UnloadAsset("no_such_asset"));
  EXPECT_FALSE(Res().UnloadAsset("b_asset")) << "archive not open";
  ASSERT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("b_asset", true, true), nullptr);
  EXPECT_TRUE(Res().UnloadAsset("b_asset"));
}

TEST_F(LoadingTest, MutualDependenciesOverFramesBothOpenAndCompleteOnce) {
  int completed = 0;
  std::shared_ptr<BytesAsset> got;
  // Both archives are marked LOADING inside this call, before any frame runs. That mark lets a
  // walk round the cycle see that an archive is already on its way.
  Res().GetAssetFromAssetBundleAsync<BytesAsset>(
      "m1_asset", true, [&](std::shared_ptr<BytesAsset> asset) { ++completed; got = asset; }, [] { FAIL(); });
  EXPECT_EQ(State("m1"), State::LOADING);
  EXPECT_EQ(State("m2"), State::LOADING);
  // A synchronous request meanwhile walks the cycle once.
  EXPECT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("m2_asset", true, true), nullptr);
  // The synchronous request used m2 in the middle of its load. Releasing its asset must not upset
  // the request for m1, which still needs m2.
  EXPECT_TRUE(Res().UnloadAsset("m2_asset"));
  Frames(30);
  EXPECT_EQ(State("m1"), State::LOADED);
  EXPECT_EQ(State("m2"), State::LOADED);
  // The request made over frames ends once, even though a synchronous one went through the same
  // archives meanwhile.
  EXPECT_EQ(completed, 1);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->bytes, Bytes("M1"));
  // Each holds a reference on the other, so releasing the asset leaves both open...
  EXPECT_TRUE(Res().UnloadAsset("m1_asset"));
  // m1 has no asset in use now, but the reference from m2 remains, and the other way round.
  // Releasing assets can't close such a pair.
  EXPECT_TRUE(Open("m1"));
  EXPECT_TRUE(Open("m2"));
  // ...and closing one closes the other, the recursion ending at the closed one.
  Res().GetAssetBundleData("m1")->UnloadAssetBundle();
  EXPECT_FALSE(Open("m1"));
  EXPECT_FALSE(Open("m2"));
}

// The second request finds the archive already loading, so it checks for the end at intervals
// instead of opening it again.
TEST_F(LoadingTest, ASecondRequestWhileLoadingCompletesWithinATenthOfASecond) {
  // Starting at -1 lets the checks below tell a callback that never came from one that came in
  // some frame.
  long long first = -1, second = -1;
  Res().GetAssetFromAssetBundleAsync<BytesAsset>("a_asset", true, [&](std::shared_ptr<BytesAsset>) {
    first = app->GetTime().frameCount();
  });
  Res().GetAssetFromAssetBundleAsync<BytesAsset>("a_asset", true, [&](std::shared_ptr<BytesAsset>) {
    second = app->GetTime().frameCount();
  });
  Frames(30);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  // 0.1 s at 60 frames a second is 6 frames, and one more for the asset makes 7.
  EXPECT_LE(second - first, 7) << "0.1 s polling at 60 frames a second, plus the asset's own frame";
  EXPECT_GE(second, first);
}

// How a request fails depends on how it was made. By bare name, an unknown asset calls the failure
// callback; with an unknown archive named, the normal callback gets null; an empty name calls
// neither.
TEST_F(LoadingTest, RequestFaults) {
  Engine::LogCapture log;
  bool failed = false, completed = false;
  Res().GetAssetFromAssetBundleAsync<BytesAsset>(
      "in_no_archive", true, [&](std::shared_ptr<BytesAsset>) { completed = true; }, [&] { failed = true; });
  // Checked before any frame has run: the failure is reported inside the request itself.
  EXPECT_TRUE(failed);
  // Both callbacks set completed, so its staying false after the ten frames below shows that
  // neither was called.
  Res().GetAssetFromAssetBundleAsync<BytesAsset>("", true, [&](std::shared_ptr<BytesAsset>) { completed = true; },
                                                 [&] { completed = true; });
  EXPECT_TRUE(log.Contains("Dictionary에서 key는 null이 될 수 없습니다."));
  Frames(10);
  EXPECT_FALSE(completed);

  EXPECT_EQ(Res().GetAssetFromAssetBundle<BytesAsset>("in_no_archive", true, true), nullptr);
  EXPECT_EQ(Res().GetAssetFromAssetBundle<BytesAsset>("zz", "b_asset", true, true), nullptr);
  EXPECT_TRUE(log.Contains("AssetBundleData is null [ assetBundleName = zz"));
  bool calledWithNone = false;
  Res().GetAssetFromAssetBundleAsync<BytesAsset>("zz", "b_asset", true,
                                                 [&](std::shared_ptr<BytesAsset> asset) { calledWithNone = !asset; });
  // This answer, too, comes at once, as there is nothing to wait for.
  EXPECT_TRUE(calledWithNone);

  EXPECT_EQ(Res().GetAssetFromAssetBundle<BytesAsset>("b", "b_asset", false, false), nullptr)
      << "without auto-load a closed archive has nothing";
  EXPECT_TRUE(log.Contains("AssetBundle is null [assetBundleName_ = b"));
  // Here the archive does open, and the entry is what is missing. The line after it asks for an
  // entry that exists but as the wrong type, with the same result.
  EXPECT_EQ(Res().GetAssetFromAssetBundle<BytesAsset>("b", "no_such", true, false), nullptr);
  EXPECT_EQ(Res().GetAssetFromAssetBundle<Texture>("b", "b_asset", true, false), nullptr) << "a .bytes entry is no picture";

  int missingCalls = 0;
  Res().GetAssetFromAssetBundleAsync<BytesAsset>("b", "no_such", true, [&](std::shared_ptr<BytesAsset> asset) {
    ++missingCalls;
    EXPECT_EQ(asset, nullptr);
  });
  Frames(10);
  // Unlike the unknown archive above, this is found out only after the archive has been opened, so
  // frames have to run first.
  EXPECT_EQ(missingCalls, 1) << "a missing asset answers none rather than never";
  EXPECT_TRUE(log.Contains("Asset \"no_such\" of archive \"b\""));

  // A dependency the table does not know is reported and skipped.
  EXPECT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("lost_asset", true, true), nullptr);
  EXPECT_TRUE(log.Contains("AssetBundleData is null [ assetBundleName = nowhere"));
}

// Cuts the file in half. A zip keeps its directory at the end, so the rest can't be opened at all.
// The file must already exist. The ASSERT leaves only this function; the calling test goes on.
void Truncate(const std::string& path) {
  std::vector<uint8_t> bytes = *Engine::ReadWholeFile(path, 1 << 20);
  bytes.resize(bytes.size() / 2);
  ASSERT_TRUE(Engine::WriteFileAtomically(path, bytes));
}

TEST_F(LoadingTest, BrokenArchiveFileAnswersNoneAndCallsBackWithNothing) {
  std::string path = pack->ResourceFolder() + "/b";
  Truncate(path);
  Engine::LogCapture log;
  EXPECT_EQ(Res().GetAssetFromAssetBundle<BytesAsset>("b_asset", true, true), nullptr);
  EXPECT_TRUE(log.Contains("AssetBundle is null [assetBundleName_ = b"));
  EXPECT_TRUE(log.Contains(path)) << "the reader names the file";
  // The failure is kept apart from the state, which goes back to UNLOAD, so that an archive in
  // state LOADED can be counted on to be there.
  EXPECT_TRUE(Res().GetAssetBundleData("b")->openFailed);
  EXPECT_EQ(State("b"), State::UNLOAD) << "a failed open is not \"loaded with no archive\"";
  // The same request over frames, made after the failure is on record, must still end once, with
  // null.
  int calls = 0;
  Res().GetAssetFromAssetBundleAsync<BytesAsset>("b_asset", true, [&](std::shared_ptr<BytesAsset> asset) {
    ++calls;
    EXPECT_EQ(asset, nullptr);
  });
  Frames(20);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Contains("Asset \"b_asset\" of archive \"b\": the archive cannot be opened"));
  // An archive that depends on the broken one still opens and serves its own assets.
  EXPECT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("a_asset", true, true), nullptr);
  // Unloading everything forgets the failure: the next request tries the file again.
  manager->UnloadAll();
  // The file itself is still cut in half; what is cleared is the memory of the failure.
  EXPECT_FALSE(Res().GetAssetBundleData("b")->openFailed);
}

// Archives of a dependency cycle that cannot be opened: every request ends, once.
TEST_F(LoadingTest, CyclesThroughArchivesThatCannotBeOpenedEnd) {
  // Each set of broken archives is tried at once and over frames, as the two ways of loading have
  // to end the cycle separately.
  struct Case {
    std::vector<std::string> broken;
    bool overFrames;
  };
  const Case cases[] = {{{"m2"}, false}, {{"m1", "m2"}, false}, {{"m1"}, false},
                        {{"m2"}, true},  {{"m1", "m2"}, true},  {{"m1"}, true}};
  const std::string folder = pack->ResourceFolder();
  for (const Case& c : cases) {
    // The files are written anew in each pass, because Truncate damaged those of the pass before.
    // "self" is the shortest cycle, an archive that needs itself, and is broken in every case.
    pack->WriteFamily(false, {ArchiveSpec{"m1", {"m2"}, {{"m1_asset.bytes", Bytes("M1")}}, {}},
                              ArchiveSpec{"m2", {"m1"}, {{"m2_asset.bytes", Bytes("M2")}}, {}},
                              ArchiveSpec{"self", {"self"}, {{"self_asset.bytes", Bytes("S")}}, {}}});
    for (const std::string& name : c.broken) Truncate(folder + "/" + name);
    Truncate(folder + "/self");
    ASSERT_TRUE(ReadResources());
    const bool m1Broken = std::find(c.broken.begin(), c.broken.end(), "m1") != c.broken.end();
    SCOPED_TRACE(::testing::Message() << "broken: " << c.broken.size() << " first " << c.broken.front()
                                      << (c.overFrames ? ", over frames" : ", at once"));
    for (const char* asset : {"m1_asset", "self_asset"}) {
      // m1's asset is served whenever m1 itself opens, even with m2 broken. self_asset is never to
      // be had.
      const bool expectAsset = std::string(asset) == "m1_asset" && !m1Broken;
      if (c.overFrames) {
        int calls = 0;
        std::shared_ptr<BytesAsset> got;
        Res().GetAssetFromAssetBundleAsync<BytesAsset>(asset, true, [&](std::shared_ptr<BytesAsset> a) {
          ++calls;
          got = a;
        });
        Frames(30);
        // A count of 0 would mean a request stuck in the cycle, and 2 one that was answered from
        // both ends.
        EXPECT_EQ(calls, 1) << asset;
        EXPECT_EQ(got != nullptr, expectAsset) << asset;
      } else {
        EXPECT_EQ(Res().GetAssetFromAssetBundle<BytesAsset>(asset, true, true) != nullptr, expectAsset) << asset;
      }
    }
    EXPECT_EQ(Open("m1"), !m1Broken);
    EXPECT_FALSE(Open("m2")) << "broken, or never asked for when m1 cannot open";
    // Closes m1 and forgets the failed opens before the next pass replaces the files.
    manager->UnloadAll();
  }
}

TEST_F(LoadingTest, UnloadAllClosesEveryArchiveAndWaitListsArePooled) {
  ASSERT_NE(Res().GetAssetFromAssetBundle<BytesAsset>("a_asset", true, true), nullptr);
  bool done = false;
  Res().GetAssetFromAssetBundleAsync<BytesAsset>("m1_asset", true, [&](std::shared_ptr<BytesAsset>) { done = true; });
  Frames(30);
  // The load has to be over first, since one still running could rightly hold a wait list.
  ASSERT_TRUE(done);
  using WaitList = std::vector<std::weak_ptr<AssetBundleData>>;
  EXPECT_TRUE(WLObjectPool<WaitList>::Instance().use().empty()) << "every wait list was given back";
  // An empty use list alone could mean that no list was ever taken; a spare one in the pool shows
  // that it was taken and given back.
  EXPECT_FALSE(WLObjectPool<WaitList>::Instance().available().empty());
  manager->UnloadAll();
  // m1 and m2 are the telling ones, as they hold references on each other and releasing their
  // assets would leave them open.
  for (const char* name : {"a", "b", "m1", "m2"}) EXPECT_FALSE(Open(name)) << name;
}

}  // namespace
}  // namespace WenloSoft

namespace WenloSoft {
namespace {

// The fixture from above can be used here because the unnamed namespace is one and the same
// throughout a source file.
TEST_F(LoadingTest, LoadsOverFramesGoOnAcrossASceneChange) {
  Engine::Scenes().RegisterScene("01_Title", [] {});
  Engine::Scenes().RegisterScene("02_Lobby", [] {});
  Engine::Scenes().LoadScene("01_Title");
  Frames(1);
  bool done = false;
  Res().GetAssetFromAssetBundleAsync<BytesAsset>("m1_asset", true, [&](std::shared_ptr<BytesAsset>) { done = true; });
  // Asked for straight after the request, with no frame between, so the load is still pending when
  // the scene changes.
  Engine::Scenes().LoadScene("02_Lobby");
  Frames(30);
  EXPECT_EQ(Engine::Scenes().activeSceneName(), "02_Lobby");
  // Compares with the manager the fixture began with: a new one made for the new scene would have
  // lost the pending load.
  EXPECT_EQ(ResourceManager::InstanceIfAny(), manager) << "the loaders survive scene changes";
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace WenloSoft
