// Singletons whose screen object comes from the resource archives.
#include <gtest/gtest.h>

#include "PackFixture.h"
#include "content/WLSceneSingletonFromAssetBundle.h"
#include "platform/scene/ComponentRegistry.h"

namespace WenloSoft {
namespace {

using Testing::ArchiveSpec;
using Testing::Bytes;
using Testing::PackFixture;

// Counts its hook calls in static members, because the counts are read after the instance is gone.
struct PopupHost : WLSceneSingletonFromAssetBundle<PopupHost> {
  static inline int awakes = 0;
  static inline int terms = 0;
  void WenloAwake() override { ++awakes; }
  void Term() override { ++terms; }
};
// The prefab text names its component by type, so the type has to be registered under that name.
ENGINE_REGISTER_COMPONENT(PopupHost);

// No prefab in the pack bears this name, which makes it the case of a template that is not listed
// at all.
struct NotInArchive : WLSceneSingletonFromAssetBundle<NotInArchive> {};

struct SingletonFromArchiveTest : PackFixture {
  void SetUp() override {
    // The base goes first because it creates pack. The counters are static and would otherwise
    // carry over from the test before.
    PackFixture::SetUp();
    PopupHost::awakes = PopupHost::terms = 0;
    // The child _btnClose is the mark of an instance made from the template: an object made
    // without it has no such child.
    std::string prefab = R"({"name":"PopupHost","components":[{"type":"PopupHost"}],"children":[{"name":"_btnClose"}]})";
    std::string bare = R"({"name":"Bare"})";
    pack->WriteFamily(false, {ArchiveSpec{"popups", {}, {{"PopupHost.prefab", Bytes(prefab)}, {"Bare.prefab", Bytes(bare)}}, {}}});
    ASSERT_TRUE(ReadResources());
  }
};

TEST_F(SingletonFromArchiveTest, CreateMakesTheInstanceFromItsTemplateOnce) {
  int completed = 0;
  PopupHost::Create([&] { ++completed; });
  PopupHost::Create([&] { ++completed; });  // while the template is on its way
  EXPECT_EQ(PopupHost::Instance(), nullptr) << "Instance never creates";
  Frames(10);
  ASSERT_NE(PopupHost::Instance(), nullptr);
  // Both callbacks ran although only one instance was made, as the awake count of 1 shows.
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(PopupHost::awakes, 1);
  EXPECT_NE(PopupHost::Instance()->gameObject()->FindChild("_btnClose"), nullptr);
  PopupHost::Create([&] { ++completed; });
  EXPECT_EQ(completed, 3) << "an existing instance completes at once";

  EXPECT_TRUE(Open("popups"));
  PopupHost::Release();
  EXPECT_EQ(PopupHost::Instance(), nullptr);
  EXPECT_EQ(PopupHost::terms, 1);
  EXPECT_FALSE(Open("popups")) << "the template was released and nothing else used the archive";
  // Release has already called Term. The extra frame shows that the end of the object does not
  // call it a second time.
  Frames(1);
  EXPECT_EQ(PopupHost::terms, 1);
}

TEST_F(SingletonFromArchiveTest, DestroyingTheObjectReleasesToo) {
  PopupHost::Create({});
  Frames(10);
  ASSERT_NE(PopupHost::Instance(), nullptr);
  Engine::GameObject::Destroy(PopupHost::Instance()->gameObject());
  // The destruction is checked after a frame and not directly after Destroy.
  Frames(1);
  EXPECT_EQ(PopupHost::Instance(), nullptr);
  EXPECT_EQ(PopupHost::terms, 1);
  EXPECT_FALSE(Open("popups"));
}

TEST_F(SingletonFromArchiveTest, MissingTemplateOrComponent) {
  bool done = false;
  NotInArchive::Create([&] { done = true; });
  // No frame has run yet: a name the index does not have completes inside Create, with an object
  // named after the class.
  EXPECT_TRUE(done);
  ASSERT_NE(NotInArchive::Instance(), nullptr);
  EXPECT_EQ(NotInArchive::Instance()->gameObject()->name(), "NotInArchive");
  NotInArchive::Release();

  Engine::LogCapture log;
  // Points the lookup at a template that exists but carries no PopupHost component. Create still
  // completes, yet leaves no instance, unlike the case of a missing template above.
  PopupHost::SetName("Bare");
  done = false;
  PopupHost::Create([&] { done = true; });
  Frames(10);
  EXPECT_TRUE(done);
  EXPECT_EQ(PopupHost::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("Bare Component is null"));
  // The name belongs to the class and not to an instance, so it is put back for the tests that
  // follow.
  PopupHost::SetName("PopupHost");
}

// A template whose archive cannot be opened completes like a missing one, and the queue of
// Creates waiting for it does not hold later Creates up.
TEST_F(SingletonFromArchiveTest, TemplateInAnArchiveThatCannotBeOpened) {
  // The archive is cut after SetUp has read the index, so the name is still found and the failure
  // comes only when the archive is opened. Half the file is enough, since a zip keeps its
  // directory at the end.
  const std::string path = pack->ResourceFolder() + "/popups";
  std::vector<uint8_t> bytes = *Engine::ReadWholeFile(path, 1 << 20);
  bytes.resize(bytes.size() / 2);
  ASSERT_TRUE(Engine::WriteFileAtomically(path, bytes));
  Engine::LogCapture log;
  int completed = 0;
  PopupHost::Create([&] { ++completed; });
  PopupHost::Create([&] { ++completed; });
  Frames(10);
  EXPECT_EQ(completed, 2);
  ASSERT_NE(PopupHost::Instance(), nullptr);
  EXPECT_EQ(PopupHost::Instance()->gameObject()->FindChild("_btnClose"), nullptr) << "an empty object";
  EXPECT_TRUE(log.Contains("Asset \"PopupHost\" of archive \"popups\""));
  PopupHost::Release();
  PopupHost::Create([&] { ++completed; });
  Frames(10);
  EXPECT_EQ(completed, 3) << "a later Create is not held up";
  PopupHost::Release();
}

}  // namespace
}  // namespace WenloSoft
