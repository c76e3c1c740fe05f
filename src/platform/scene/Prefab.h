// Prefabs: screen-object templates and scenes as JSON documents of element trees, loaded by name
// from a PrefabSource (a folder of files now; the resource archives later) and instantiated into
// the scene tree. Used by SceneManager (scenes), the game's popups and screen objects, the
// content pipeline (tuffle-pack follows the references), tests.
//
// Document format (".prefab" files, UTF-8 JSON):
//
//   element := {
//     "name": "PopupPause",              string, default "GameObject"
//     "active": true,                    bool, default true
//     "rect": {                          every member optional; defaults in brackets
//       "anchorMin": [x, y],             [0.5, 0.5]
//       "anchorMax": [x, y],             [0.5, 0.5]
//       "pivot": [x, y],                 [0.5, 0.5]
//       "anchoredPosition": [x, y],      [0, 0]
//       "sizeDelta": [w, h],             [100, 100]
//       "z": 0,                          0
//       "scale": [x, y, z],              [1, 1, 1]   (z optional)
//       "rotation": 0                    0           (z degrees, counter-clockwise)
//     },
//     "components": [                    in order
//       {"type": "Image", "enabled": true, <field>: value, ...}
//     ],
//     "children": [element or nested, ...]
//   }
//   nested := {"prefab": "LobbyEpisodeScrollItem_1", "name"?: ..., "active"?: ..., "rect"?: {...}}
//       an instance of another prefab document; "name", "active" and the given "rect" members
//       replace those of the nested document's root.
//   document := element | {"roots": [element or nested, ...]}   (the second form for scenes)
//
// Component field values are plain JSON by member name (see the class's VisitFields), with
// vectors as arrays ([x, y]) and colours as [r, g, b, a]; references to other assets are
// reference objects ({"sprite": "btn_close"}, {"texture": ...}, {"asset": ...},
// {"prefab": ...}, {"spriteSheet": ...}; see AssetRef.h) and stay unresolved until a component
// asks the AssetResolver for them.
//
// Errors (each logged as an error naming the document's origin; the fallback in brackets):
// - not valid JSON: "Prefab <origin>: line L, column C: <reason>" [nothing is made]
// - a document that is not an element or roots form [nothing is made]
// - an unknown component class: "Prefab <origin>: unknown component class "X" on element <path>"
//   [the element is made without that component]
// - a member of the wrong type: the issue is logged, the value keeps its default
// - a nested prefab that is missing, or that nests itself (directly or not), or nesting deeper
//   than 32 [the nested element is left out]
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace Engine {

class GameObject;

// Where prefab documents come from, by name.
class PrefabSource {
 public:
  virtual ~PrefabSource() = default;
  // The document's text and where it came from (a file path, "archive:entry"), or none (after
  // logging when the failure is not a plain "not there").
  struct Text {
    std::string text;
    std::string origin;
  };
  virtual std::optional<Text> Read(std::string_view name) = 0;
};

// "<folder>/<name>.prefab". Names must be plain file names (letters, digits, '_', '-', '.',
// no "..", no separators); others are refused with an error line.
class FolderPrefabSource final : public PrefabSource {
 public:
  explicit FolderPrefabSource(std::string folder) : _folder(std::move(folder)) {}
  std::optional<Text> Read(std::string_view name) override;

 private:
  std::string _folder;
};

// Documents held in memory by name (tests, generated screens).
class MemoryPrefabSource final : public PrefabSource {
 public:
  void Add(std::string name, std::string text) { _texts[std::move(name)] = std::move(text); }
  std::optional<Text> Read(std::string_view name) override;

 private:
  std::map<std::string, std::string, std::less<>> _texts;
};

// Parsed documents by name (each parsed once) and instantiation. Owned by SceneManager
// (Scenes().prefabs()).
class PrefabLibrary {
 public:
  void SetSource(std::shared_ptr<PrefabSource> source);
  PrefabSource* source() const { return _source.get(); }

  // The parsed document, or none (logged) when it is missing or malformed.
  const Json::Value* Document(std::string_view name);
  bool Exists(std::string_view name);
  void ClearCache() { _cache.clear(); }

  // Instantiates the named prefab under `parent` (none: a root of the active scene). A
  // document in the roots form instantiates its first root. Answers the new root, or none.
  GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr);
  // Same from text (tests, tools): origin names the text in error lines.
  GameObject* InstantiateText(std::string_view text, std::string_view origin, GameObject* parent = nullptr);
  // Builds every root of a document (a scene) into the active scene; answers the roots made.
  std::vector<GameObject*> InstantiateRoots(const Json::Value& document, std::string_view origin);

  // The element JSON of an object tree (the inverse of instantiation).
  static Json::Value ToValue(const GameObject& object);

 private:
  GameObject* BuildElement(const Json::Value& element, GameObject* parent, const std::string& origin,
                           std::vector<std::string>& nesting);
  GameObject* BuildNested(const Json::Value& element, GameObject* parent, const std::string& origin,
                          std::vector<std::string>& nesting);

  std::shared_ptr<PrefabSource> _source;
  struct Entry {
    std::optional<Json::Value> document;  // none: missing or malformed (not retried)
    std::string origin;
  };
  std::map<std::string, Entry, std::less<>> _cache;
};

// Reads a rect object onto an element's RectTransform (used by nested overrides, tools).
void ReadRect(const Json::Value& rect, GameObject& object, const std::string& where);

}  // namespace Engine
