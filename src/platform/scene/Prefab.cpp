/*
 * Builds GameObject trees from prefab and scene JSON and writes trees back as JSON. A named
 * document goes from the source through Document, which parses it, checks its outer shape and
 * caches the outcome. BuildElement then makes the object, its components and its children, and
 * hands references to BuildNested, which fetches the other document and calls BuildElement again.
 * The nesting list carries the names of the prefabs being built down this recursion to stop
 * cycles. A fault in one part is logged and the rest is still built.
 */
#include "platform/scene/Prefab.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/JsonTypes.h"
#include "platform/scene/SceneManager.h"

namespace Engine {

namespace {
// Compared with the length of the nesting list, which Instantiate starts with the prefab's own
// name: that leaves room for 31 levels of nested prefabs below it.
constexpr size_t kMaxNesting = 32;
constexpr int kMaxDepth = 256;  // element depth: deeper trees are refused rather than recursed
// 64 << 20 is 67,108,864 bytes; a file of exactly this size is still read.
constexpr std::streamoff kMaxDocumentBytes = 64 << 20;

// The name becomes part of a file path, so separators, a colon, control characters and ".."
// anywhere in it are refused; "a..b" fails too.
bool PlainName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find("..") != std::string_view::npos) return false;
  for (char ch : name) {
    // Where char is signed, bytes of 0x80 and above are negative and would count as control
    // characters; the cast keeps UTF-8 names usable.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

bool IsRootsForm(const Json::Value& doc) { return doc.is_object() && doc.contains("roots"); }

// Checks the outer shape of a document; answers a reason when it is wrong.
std::string ShapeFault(const Json::Value& doc) {
  // An empty answer means the shape is fine. An empty "roots" array passes here, so the callers
  // have to check for it before taking the first root.
  if (!doc.is_object()) return std::string("the document is not an object but ") + Json::TypeName(doc);
  if (IsRootsForm(doc) && !doc["roots"].is_array()) return "\"roots\" is not an array";
  return {};
}

void LogIssues(const std::string& origin, const std::string& where, const Json::FieldIssues& issues) {
  for (auto& i : issues) Log::Warning("Prefab " + origin + ": " + where + ": " + i.member + ": " + i.reason);
}
}  // namespace

// A file that can't be opened gives none without a message, since Document logs the name as not
// found.
std::optional<PrefabSource::Text> FolderPrefabSource::Read(std::string_view name) {
  if (!PlainName(name)) {
    Log::Error("Prefab name refused (not a plain file name): \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  std::string path = _folder + "/" + std::string(name) + ".prefab";
  // Opening at the end makes tellg answer the file's size; binary mode keeps that size equal to
  // the number of bytes read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxDocumentBytes) {
    Log::Error("Prefab " + path + ": too large or unreadable");
    return std::nullopt;
  }
  in.seekg(0);
  std::string text(static_cast<size_t>(size), '\0');
  if (!in.read(text.data(), size)) {
    Log::Error("Prefab " + path + ": read failed");
    return std::nullopt;
  }
  return Text{std::move(text), path};
}

std::optional<PrefabSource::Text> MemoryPrefabSource::Read(std::string_view name) {
  auto it = _texts.find(name);
  if (it == _texts.end()) return std::nullopt;
  return Text{it->second, std::string(name)};
}

void PrefabLibrary::SetSource(std::shared_ptr<PrefabSource> source) {
  _source = std::move(source);
  // Cached outcomes, failures included, came from the old source. Pointers obtained from Document
  // earlier dangle after this.
  _cache.clear();
}

// The answer points into the cache and holds until SetSource or ClearCache. Loading further
// documents doesn't move it, because std::map keeps its nodes in place. An entry without a
// document is a remembered failure and answers null without a new message.
const Json::Value* PrefabLibrary::Document(std::string_view name) {
  if (auto it = _cache.find(name); it != _cache.end()) return it->second.document ? &*it->second.document : nullptr;
  Entry entry;
  entry.origin = std::string(name);
  if (!_source) {
    Log::Error("Prefab \"" + std::string(name) + "\": no prefab source is set");
  } else if (auto text = _source->Read(name)) {
    // From here on messages name the place the source reported, such as a file path, instead of
    // the bare name.
    entry.origin = text->origin;
    Json::ParseError error;
    auto parsed = Json::Parse(text->text, &error);
    if (!parsed) {
      Log::Error("Prefab " + entry.origin + ": " + error.ToString());
    } else if (std::string fault = ShapeFault(*parsed); !fault.empty()) {
      Log::Error("Prefab " + entry.origin + ": " + fault);
    } else {
      entry.document = std::move(*parsed);
    }
  } else {
    Log::Error("Prefab \"" + std::string(name) + "\" not found");
  }
  // Failures are stored as well, so a missing or malformed prefab is read and logged once, not on
  // each request.
  auto [it, inserted] = _cache.emplace(std::string(name), std::move(entry));
  (void)inserted;
  return it->second.document ? &*it->second.document : nullptr;
}

// Not a cheap lookup: the first call for a name reads and parses the document, and logs an error
// if that fails.
bool PrefabLibrary::Exists(std::string_view name) { return Document(name) != nullptr; }

GameObject* PrefabLibrary::Instantiate(std::string_view name, GameObject* parent) {
  const Json::Value* doc = Document(name);
  if (!doc) return nullptr;
  // Document has just put this name in the cache, so the find succeeds.
  const std::string origin = _cache.find(name)->second.origin;
  const Json::Value* element = doc;
  if (IsRootsForm(*doc)) {
    if ((*doc)["roots"].empty()) {
      Log::Error("Prefab " + origin + ": \"roots\" is empty");
      return nullptr;
    }
    element = &(*doc)["roots"][0];
  }
  // With its own name in the list from the start, a prefab that refers to itself is refused at the
  // first reference.
  std::vector<std::string> nesting{std::string(name)};
  // The early returns all come before this call, so none of them can leave a build open.
  Scenes().BeginBuild();
  GameObject* made = BuildElement(*element, parent, origin, nesting);
  Scenes().EndBuild();
  return made;
}

GameObject* PrefabLibrary::InstantiateText(std::string_view text, std::string_view origin, GameObject* parent) {
  std::string where(origin);
  Json::ParseError error;
  auto doc = Json::Parse(text, &error);
  if (!doc) {
    Log::Error("Prefab " + where + ": " + error.ToString());
    return nullptr;
  }
  if (std::string fault = ShapeFault(*doc); !fault.empty()) {
    Log::Error("Prefab " + where + ": " + fault);
    return nullptr;
  }
  const Json::Value* element = IsRootsForm(*doc) ? ((*doc)["roots"].empty() ? nullptr : &(*doc)["roots"][0]) : &*doc;
  if (!element) {
    Log::Error("Prefab " + where + ": \"roots\" is empty");
    return nullptr;
  }
  // The text has no library name, so the list starts empty. Prefabs it refers to are added by
  // BuildNested, which catches cycles among them.
  std::vector<std::string> nesting;
  Scenes().BeginBuild();
  GameObject* made = BuildElement(*element, parent, where, nesting);
  Scenes().EndBuild();
  return made;
}

std::vector<GameObject*> PrefabLibrary::InstantiateRoots(const Json::Value& document, std::string_view origin) {
  std::vector<GameObject*> made;
  std::string where(origin);
  // The origin stands as the first name in the chain, so a nested reference spelled exactly like
  // it is refused as a cycle. Roots that can't be built are skipped, and the result can be shorter
  // than the "roots" array.
  std::vector<std::string> nesting{where};
  Scenes().BeginBuild();
  if (IsRootsForm(document)) {
    for (auto& root : document["roots"])
      if (GameObject* o = BuildElement(root, nullptr, where, nesting)) made.push_back(o);
  } else if (GameObject* o = BuildElement(document, nullptr, where, nesting)) {
    made.push_back(o);
  }
  Scenes().EndBuild();
  return made;
}

// Calls setters only for members that are present and well formed, which lets the same function
// fill a new element and override part of a nested root.
void ReadRect(const Json::Value& rect, GameObject& object, const std::string& where) {
  if (!rect.is_object()) {
    Log::Warning(where + ": \"rect\" is not an object");
    return;
  }
  RectTransform& rt = object.rectTransform();
  auto vec2 = [&](const char* key, void (RectTransform::*set)(Vector2)) {
    auto it = rect.find(key);
    if (it == rect.end()) return;
    Vector2 v;
    if (ReadScalar(*it, v))
      (rt.*set)(v);
    else
      Log::Warning(where + ": rect." + key + ": expected [x, y], found " + Json::TypeName(*it));
  };
  vec2("anchorMin", &RectTransform::SetAnchorMin);
  vec2("anchorMax", &RectTransform::SetAnchorMax);
  vec2("pivot", &RectTransform::SetPivot);
  vec2("anchoredPosition", &RectTransform::SetAnchoredPosition);
  vec2("sizeDelta", &RectTransform::SetSizeDelta);
  auto number = [&](const char* key, void (RectTransform::*set)(float)) {
    auto it = rect.find(key);
    if (it == rect.end()) return;
    if (it->is_number())
      (rt.*set)(it->get<float>());
    else
      Log::Warning(where + ": rect." + key + ": expected a number, found " + Json::TypeName(*it));
  };
  number("z", &RectTransform::SetZ);
  number("rotation", &RectTransform::SetLocalRotation);
  if (auto it = rect.find("scale"); it != rect.end()) {
    // Starts from 1 rather than the current scale, so "scale": [2, 3] gives (2, 3, 1) even if z
    // was different before.
    Vector3 s{1, 1, 1};
    if (ReadScalar(*it, s))
      rt.SetLocalScale(s);
    else
      Log::Warning(where + ": rect.scale: expected [x, y, z], found " + Json::TypeName(*it));
  }
}

GameObject* PrefabLibrary::BuildElement(const Json::Value& e, GameObject* parent, const std::string& origin,
                                        std::vector<std::string>& nesting) {
  if (!e.is_object()) {
    Log::Error("Prefab " + origin + ": an element is " + Json::TypeName(e) + ", not an object");
    return nullptr;
  }
  // A "prefab" member takes over the whole element: "components" and "children" beside it are not
  // read.
  if (e.contains("prefab")) return BuildNested(e, parent, origin, nesting);
  int depth = 0;
  // Counts all ancestors of the new object, including those already in the scene and those from
  // enclosing prefabs. A parent chain of 255 is accepted, one of 256 is refused.
  for (GameObject* p = parent; p; p = p->parent()) ++depth;
  if (depth >= kMaxDepth) {
    Log::Error("Prefab " + origin + ": elements nested deeper than 256; the rest is left out");
    return nullptr;
  }
  std::string name = "GameObject";
  if (auto it = e.find("name"); it != e.end()) {
    if (it->is_string())
      name = it->get<std::string>();
    else
      Log::Warning("Prefab " + origin + ": an element's \"name\" is " + Json::TypeName(*it) + ", not a string");
  }
  // The object has to exist before its path can be asked for, so messages about the name itself
  // can't include the path.
  GameObject* object = GameObject::Create(name, parent);
  const std::string where = "element " + object->Path();
  if (auto it = e.find("active"); it != e.end()) {
    if (it->is_boolean())
      object->SetActive(it->get<bool>());
    else
      Log::Warning("Prefab " + origin + ": " + where + ": \"active\" is " + Json::TypeName(*it) + ", not a boolean");
  }
  if (auto it = e.find("rect"); it != e.end()) ReadRect(*it, *object, "Prefab " + origin + ": " + where);

  if (auto it = e.find("components"); it != e.end()) {
    if (!it->is_array()) {
      Log::Warning("Prefab " + origin + ": " + where + ": \"components\" is not an array");
    } else {
      for (auto& c : *it) {
        // For a non-object, c.end() is only a placeholder; the next condition tests is_object
        // first and never dereferences it.
        auto type = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || type == c.end() || !type->is_string()) {
          Log::Error("Prefab " + origin + ": " + where + ": a component without a \"type\" string");
          continue;
        }
        std::string className = type->get<std::string>();
        auto component = ComponentRegistry::Instance().Create(className);
        if (!component) {
          Log::Error("Prefab " + origin + ": unknown component class \"" + className + "\" on " + where);
          continue;
        }
        Json::FieldIssues issues;
        // A throw costs only the fields not yet read: the component is still added with what it
        // has, and the issues collected so far are still logged.
        try {
          component->ReadFields(c, &issues);
        } catch (const std::exception& ex) {
          Log::Error("Prefab " + origin + ": " + where + ", " + className + ": " + ex.what());
        }
        LogIssues(origin, where + ", " + className, issues);
        // Fields and the enabled state are settled before AddComponent, which takes the component
        // over and receives it fully set up.
        if (auto en = c.find("enabled"); en != c.end()) {
          if (en->is_boolean())
            component->SetEnabled(en->get<bool>());
          else
            Log::Warning("Prefab " + origin + ": " + where + ", " + className + ": \"enabled\" is not a boolean");
        }
        object->AddComponent(std::move(component));
      }
    }
  }
  if (auto it = e.find("children"); it != e.end()) {
    if (!it->is_array()) {
      Log::Warning("Prefab " + origin + ": " + where + ": \"children\" is not an array");
    } else {
      // The result is ignored because a failed child has already been logged and its siblings
      // should still be built. The nesting list is passed on unchanged, as children belong to the
      // same document.
      for (auto& child : *it) BuildElement(child, object, origin, nesting);
    }
  }
  return object;
}

GameObject* PrefabLibrary::BuildNested(const Json::Value& e, GameObject* parent, const std::string& origin,
                                       std::vector<std::string>& nesting) {
  const Json::Value& ref = e["prefab"];
  if (!ref.is_string()) {
    Log::Error("Prefab " + origin + ": a nested \"prefab\" is " + Json::TypeName(ref) + ", not a name");
    return nullptr;
  }
  std::string name = ref.get<std::string>();
  // The list holds only the prefabs currently open, so using one prefab twice side by side is
  // fine. If A contains B and B contains A, the list is [A, B] when A comes up again, and that
  // reference is left out.
  for (auto& n : nesting)
    if (n == name) {
      Log::Error("Prefab " + origin + ": nested prefab \"" + name + "\" contains itself; left out");
      return nullptr;
    }
  if (nesting.size() >= kMaxNesting) {
    Log::Error("Prefab " + origin + ": prefabs nested deeper than 32 at \"" + name + "\"; left out");
    return nullptr;
  }
  const Json::Value* doc = Document(name);
  if (!doc) {
    Log::Error("Prefab " + origin + ": nested prefab \"" + name + "\" is missing; left out");
    return nullptr;
  }
  // Messages about the nested content name the nested document, while those about the overrides
  // below name the outer one.
  const std::string nestedOrigin = _cache.find(name)->second.origin;
  const Json::Value* root = doc;
  if (IsRootsForm(*doc)) {
    if ((*doc)["roots"].empty()) return nullptr;
    root = &(*doc)["roots"][0];
  }
  // Push and pop must stay paired around the build; a name left behind would make a later sibling
  // using the same prefab look like a cycle.
  nesting.push_back(name);
  GameObject* object = BuildElement(*root, parent, nestedOrigin, nesting);
  nesting.pop_back();
  if (!object) return nullptr;
  // Overrides come after the nested tree is complete, so they win over the root's own values. The
  // name goes first so that the path in rect warnings shows the new one.
  if (auto it = e.find("name"); it != e.end() && it->is_string()) object->SetName(it->get<std::string>());
  if (auto it = e.find("active"); it != e.end() && it->is_boolean()) object->SetActive(it->get<bool>());
  if (auto it = e.find("rect"); it != e.end()) ReadRect(*it, *object, "Prefab " + origin + ": element " + object->Path());
  return object;
}

// Works down the tree recursively and writes the same members BuildElement reads. Objects that
// came from a nested prefab are written out in full, not as a "prefab" reference.
Json::Value PrefabLibrary::ToValue(const GameObject& object) {
  Json::Value e = Json::Value::object();
  e["name"] = object.name();
  e["active"] = object.activeSelf();
  const RectTransform& rt = object.rectTransform();
  Json::Value rect = Json::Value::object();
  rect["anchorMin"] = rt.anchorMin();
  rect["anchorMax"] = rt.anchorMax();
  rect["pivot"] = rt.pivot();
  rect["anchoredPosition"] = rt.anchoredPosition();
  rect["sizeDelta"] = rt.sizeDelta();
  rect["z"] = rt.z();
  rect["scale"] = rt.localScale();
  rect["rotation"] = rt.localRotation();
  e["rect"] = std::move(rect);
  Json::Value components = Json::Value::array();
  for (auto& c : object.components()) {
    const std::string* name = ComponentRegistry::Instance().NameOf(*c);
    // Without a registered name there is no "type" to create the component from again, so it is
    // left out.
    if (!name) continue;
    Json::Value v = Json::Value::object();
    v["type"] = *name;
    v["enabled"] = c->enabled();
    // Fields go into the same object as "type" and "enabled", the shape that BuildElement passes
    // to ReadFields.
    c->WriteFields(v);
    components.push_back(std::move(v));
  }
  e["components"] = std::move(components);
  Json::Value children = Json::Value::array();
  for (auto& child : object.children()) children.push_back(ToValue(*child));
  e["children"] = std::move(children);
  return e;
}

}  // namespace Engine
