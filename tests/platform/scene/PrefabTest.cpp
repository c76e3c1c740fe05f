// Prefab documents: building trees, nested prefabs, references, and the errors of bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Probe.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/JsonTypes.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"

namespace Engine {
namespace {

using Probes::Probe;

// Holds the field shapes Probe lacks: an asset reference, a colour, a vector and a list.
// VisitFields pairs a JSON member name with each field, so the quoted names are what a prefab
// document must spell, whatever the C++ members are called.
class Picture : public Component {
 public:
  AssetRef sprite;
  Color color;
  Vector2 offset;
  std::vector<int> list;
  template <class V>
  void VisitFields(V& v) {
    v("sprite", sprite);
    v("color", color);
    v("offset", offset);
    v("list", list);
  }
  ENGINE_SERIALIZED_FIELDS(Component)
};

// gtest builds a new fixture for each test, so documents and captured messages don't leak from one
// test to the next. Members are built top to bottom and destroyed in reverse: the app exists
// before SetUp calls Scenes() and outlives the log capture.
struct Prefabs : ::testing::Test {
  ScopedApp app;
  std::shared_ptr<MemoryPrefabSource> source = std::make_shared<MemoryPrefabSource>();
  LogCapture log;
  void SetUp() override {
    Probes::RegisterProbe();
    ComponentRegistry::Instance().Register<Picture>("Picture");
    // The library and the fixture share the source, so documents a test adds afterwards are still
    // found by Instantiate.
    Scenes().SetPrefabSource(source);
  }
};

TEST_F(Prefabs, BuildsTheTreeWithRectsComponentsAndReferences) {
  source->Add("Popup", R"({"name":"Popup","active":true,
    "rect":{"anchorMin":[0,0],"anchorMax":[1,1],"pivot":[0,1],"sizeDelta":[-10,-20],"scale":[2,2],"rotation":15},
    "components":[{"type":"Probe","tag":"popup","value":3},
                  {"type":"Picture","enabled":false,"sprite":{"sprite":"btn_close"},"color":[1,0.5,0.25],"offset":{"x":4,"y":5},"list":[1,2]}],
    "children":[{"name":"_btnClose","active":false},{"name":"_txtTitle"}]})");
  GameObject* popup = Scenes().prefabs().Instantiate("Popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->name(), "Popup");
  EXPECT_EQ(popup->rectTransform().pivot(), Vector2(0, 1));
  EXPECT_EQ(popup->rectTransform().sizeDelta(), Vector2(-10, -20));
  // The document gives two scale numbers; z is filled in as 1.
  EXPECT_EQ(popup->rectTransform().localScale(), Vector3(2, 2, 1));
  EXPECT_EQ(popup->rectTransform().localRotation(), 15);
  EXPECT_EQ(popup->GetComponent<Probe>()->value, 3);
  Picture* pic = popup->GetComponent<Picture>();
  ASSERT_NE(pic, nullptr);
  EXPECT_FALSE(pic->enabled());
  EXPECT_EQ(pic->sprite, (AssetRef{AssetRef::Kind::Sprite, "btn_close"})) << "kept unresolved";
  // Three colour numbers are accepted, and the missing alpha becomes 1.
  EXPECT_EQ(pic->color, (Color{1, 0.5f, 0.25f, 1}));
  // A vector may be written as an object with x and y, as here, or as a two-number array, as in
  // the rect above.
  EXPECT_EQ(pic->offset, Vector2(4, 5));
  EXPECT_EQ(pic->list, (std::vector<int>{1, 2}));
  ASSERT_EQ(popup->childCount(), 2);
  EXPECT_FALSE(popup->FindChild("_btnClose")->activeSelf());
  // Children keep the document's order, and the inactive first child still counts as index 0.
  EXPECT_EQ(popup->FindChild("_txtTitle")->GetSiblingIndex(), 1);
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);

  // Writing the tree back and building it again gives the same values.
  Json::Value written = PrefabLibrary::ToValue(*popup);
  GameObject* again = Scenes().prefabs().InstantiateText(Json::Write(written), "written");
  ASSERT_NE(again, nullptr);
  // Comparing the two documents covers whatever ToValue writes without naming the members. It
  // can't notice a member that ToValue leaves out, which is why the values are also checked one by
  // one above.
  EXPECT_EQ(PrefabLibrary::ToValue(*again), written);
}

TEST_F(Prefabs, NestedPrefabsWithOverridesAndCycles) {
  source->Add("Item", R"({"name":"Item","rect":{"sizeDelta":[50,50]},"components":[{"type":"Probe","value":1}]})");
  // Four elements exercise four outcomes: a plain nested prefab, one with overrides, one whose
  // name is unknown, and one that names the prefab being built and would otherwise nest without
  // end.
  source->Add("List", R"({"name":"List","children":[
      {"prefab":"Item","name":"Item_1"},
      {"prefab":"Item","name":"Item_2","active":false,"rect":{"anchoredPosition":[0,-60]}},
      {"prefab":"Missing"},
      {"prefab":"List"}]})");
  GameObject* list = Scenes().prefabs().Instantiate("List");
  ASSERT_NE(list, nullptr);
  // Both rejected elements are dropped on their own; their siblings and the list itself are still
  // built.
  ASSERT_EQ(list->childCount(), 2) << "the missing and the self-nesting element are left out";
  GameObject* second = list->FindChild("Item_2");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(second->rectTransform().anchoredPosition(), Vector2(0, -60));
  // Overrides merge member by member inside "rect" rather than replacing it: the position (0, -60)
  // comes from List and the size (50, 50) from Item.
  EXPECT_EQ(second->rectTransform().sizeDelta(), Vector2(50, 50)) << "members not overridden stay";
  EXPECT_EQ(second->GetComponent<Probe>()->value, 1);
  EXPECT_TRUE(log.Contains("nested prefab \"Missing\" is missing"));
  EXPECT_TRUE(log.Contains("nested prefab \"List\" contains itself"));
}

TEST_F(Prefabs, BadDocumentsAreReportedWithWhereAndWhy) {
  struct Case {
    const char* text;
    const char* expectedLog;
  };
  const std::vector<Case> cases = {
      {"{\"name\":\"A\",\n \"children\":[}", "Prefab bad: line 2, column"},
      {"[1,2]", "Prefab bad: the document is not an object"},
      {"{\"roots\":3}", "\"roots\" is not an array"},
      {"", "Prefab bad: line 1, column 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Without clearing, a message from an earlier case could satisfy the check of a later one.
    log.Clear();
    EXPECT_EQ(Scenes().prefabs().InstantiateText(c.text, "bad"), nullptr);
    // On failure the last message is shown; the empty check is needed because back() on an empty
    // vector is undefined.
    EXPECT_TRUE(log.Contains(c.expectedLog)) << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
  EXPECT_EQ(Scenes().ObjectCount(), 0u) << "nothing is made from a bad document";

  // A very deep tree is cut, not recursed into; one deeper than the JSON reader takes (two
  // levels an element) is refused whole.
  auto deepTree = [](int elements) {
    std::string deep;
    // Both an object and its children array are opened here, and the second loop closes them in
    // the opposite order around the innermost {}.
    for (int i = 0; i < elements; ++i) deep += R"({"name":"n","children":[)";
    deep += "{}";
    for (int i = 0; i < elements; ++i) deep += "]}";
    return deep;
  };
  log.Clear();
  // 400 elements give 2 * 400 + 1 = 801 JSON levels, under the reader's 1024, so the text parses
  // and the cut comes from the prefab builder, after 256 objects.
  GameObject* top = Scenes().prefabs().InstantiateText(deepTree(400), "deep");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(log.Contains("nested deeper than 256"));
  EXPECT_EQ(Scenes().ObjectCount(), 256u);
  log.Clear();
  // 2000 elements give 4001 levels, so the reader refuses the text before an object is made. The
  // count below stays at 256 because the first tree is still alive.
  EXPECT_EQ(Scenes().prefabs().InstantiateText(deepTree(2000), "deeper"), nullptr);
  EXPECT_EQ(Scenes().ObjectCount(), 256u) << "nothing more is made";
  EXPECT_TRUE(log.Contains("Prefab deeper: line 1, column")) << (log.Lines().empty() ? "" : log.Lines().back().text);
  EXPECT_TRUE(log.Contains("nest deeper than 1024 levels"));
}

TEST_F(Prefabs, UnknownComponentsAndWrongTypesStillMakeTheElement) {
  // Each mistake costs just the part it sits in: the unknown and the untyped component are
  // skipped, while a value of the wrong type leaves its field at the default.
  GameObject* o = Scenes().prefabs().InstantiateText(
      R"({"name":"Box","components":[{"type":"NoSuchClass"},{"type":"Probe","value":"many"},{"value":2}],
          "rect":{"pivot":"middle"},"active":"yes"})",
      "box");
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(o->rectTransform().pivot(), Vector2(0.5f, 0.5f));
  ASSERT_NE(o->GetComponent<Probe>(), nullptr);
  // 0 is the initial value in Probe: the string "many" is reported and the component is kept.
  EXPECT_EQ(o->GetComponent<Probe>()->value, 0);
  EXPECT_TRUE(log.Contains("Prefab box: unknown component class \"NoSuchClass\" on element Box"));
  EXPECT_TRUE(log.Contains("value: expected a whole number, found string"));
  EXPECT_TRUE(log.Contains("a component without a \"type\" string"));
  EXPECT_TRUE(log.Contains("rect.pivot"));
  EXPECT_TRUE(log.Contains("\"active\" is string"));
}

TEST_F(Prefabs, FolderSourceReadsFilesAndRefusesPathNames) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("tuffle_prefab_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before Instantiate reads it.
  std::ofstream(dir / "Card.prefab") << R"({"name":"Card"})";
  auto folder = std::make_shared<FolderPrefabSource>(dir.string());
  Scenes().SetPrefabSource(folder);
  GameObject* card = Scenes().prefabs().Instantiate("Card");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->name(), "Card");
  for (const char* name : {"../Card", "sub/Card", "..", ""}) {
    // Clearing in each pass means the log checked after the loop holds the message for the last
    // name, the empty one.
    log.Clear();
    EXPECT_FALSE(folder->Read(name).has_value()) << name;
  }
  EXPECT_TRUE(log.Contains("not a plain file name"));
  EXPECT_EQ(Scenes().prefabs().Instantiate("Nope"), nullptr);
  EXPECT_TRUE(log.Contains("Prefab \"Nope\" not found"));
  std::filesystem::remove_all(dir);
}

struct NamedAsset : Asset {
  std::string name;
};
// Makes a new asset on each call and copies the reference's name into it, so a test can see which
// reference arrived. Kinds other than Sprite resolve to null.
struct Resolver : AssetResolver {
  std::shared_ptr<Asset> Resolve(const AssetRef& ref) override {
    if (ref.kind != AssetRef::Kind::Sprite) return nullptr;
    auto a = std::make_shared<NamedAsset>();
    a->name = ref.name;
    return a;
  }
};

TEST_F(Prefabs, ReferencesResolveThroughThePluggedResolver) {
  AssetRef ref{AssetRef::Kind::Sprite, "btn_close"};
  EXPECT_EQ(ResolveAsset<NamedAsset>(ref), nullptr) << "no resolver yet";
  Scenes().SetAssetResolver(std::make_shared<Resolver>());
  auto asset = ResolveAsset<NamedAsset>(ref);
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->name, "btn_close");
  AssetRef bad;
  EXPECT_FALSE(ReadScalar(Json::Value::parse(R"({"sprite":1})"), bad));
  // A reference names exactly one kind, so an object with two kind members is refused instead of
  // one being picked.
  EXPECT_FALSE(ReadScalar(Json::Value::parse(R"({"sprite":"a","texture":"b"})"), bad));
  // The member name selects the kind and its string is the asset name. The variable that two
  // failed reads were given is reused here and still reads correctly.
  EXPECT_TRUE(ReadScalar(Json::Value::parse(R"({"spriteSheet":"HideStage_7_sprites"})"), bad));
  EXPECT_EQ(bad.kind, AssetRef::Kind::SpriteSheet);
}

}  // namespace
}  // namespace Engine
