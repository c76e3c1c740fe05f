#include "contentgen/StageScreen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/json/Json.h"

namespace Contentgen {
namespace {

using Engine::Json::Value;

struct Vec {
  double x = 0, y = 0;
};

// A layout rectangle in canvas units, y up.
struct Box {
  Vec min, size;
};

// Canvas position = offset + scale * local position.
struct Affine {
  Vec offset, scale{1, 1};
  Vec Apply(Vec p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
};

Vec Pair(const Value& rect, const char* member, Vec fallback) {
  auto it = rect.find(member);
  if (it == rect.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return fallback;
  return {(*it)[0].get<double>(), (*it)[1].get<double>()};
}

bool HasComponent(const Value& element, std::string_view type) {
  auto it = element.find("components");
  if (it == element.end() || !it->is_array()) return false;
  return std::any_of(it->begin(), it->end(), [&](const Value& c) {
    auto t = c.find("type");
    return c.is_object() && t != c.end() && t->is_string() && t->get<std::string>() == type;
  });
}

std::string NameOf(const Value& element) {
  auto it = element.find("name");
  return it != element.end() && it->is_string() ? it->get<std::string>() : "GameObject";
}

// One shape of the screen: the canvas size and the picture element's extra scale.
struct View {
  std::string shape;
  Vec canvas;
  double pictureScale = 1;
};

// Walks the document once for one view and collects the canvas rectangles of the picture image,
// the buttons and the bar.
class Walker {
 public:
  Walker(const View& view) : _view(view) {}

  void Walk(const Value& element, const Affine& parent, const Box& parentLocal, bool underPicture) {
    if (!element.is_object()) return;
    auto active = element.find("active");
    if (active != element.end() && active->is_boolean() && !active->get<bool>()) return;
    const std::string name = NameOf(element);
    if (name == "Templates") return;  // copied at run time, never shown where they stand
    static const Value kNoRect = Value::object();
    auto rit = element.find("rect");
    const Value& rect = rit != element.end() && rit->is_object() ? *rit : kNoRect;
    const Vec aMin = Pair(rect, "anchorMin", {0.5, 0.5}), aMax = Pair(rect, "anchorMax", {0.5, 0.5});
    const Vec pivot = Pair(rect, "pivot", {0.5, 0.5}), pos = Pair(rect, "anchoredPosition", {0, 0});
    const Vec delta = Pair(rect, "sizeDelta", {100, 100});
    Vec scale = Pair(rect, "scale", {1, 1});
    if (name == "hide_picture") scale = {scale.x * _view.pictureScale, scale.y * _view.pictureScale};
    const Vec lo{parentLocal.min.x + parentLocal.size.x * aMin.x,
                 parentLocal.min.y + parentLocal.size.y * aMin.y};
    const Vec hi{parentLocal.min.x + parentLocal.size.x * aMax.x,
                 parentLocal.min.y + parentLocal.size.y * aMax.y};
    const Vec size{hi.x - lo.x + delta.x, hi.y - lo.y + delta.y};
    const Vec at{lo.x + (hi.x - lo.x) * pivot.x + pos.x, lo.y + (hi.y - lo.y) * pivot.y + pos.y};
    Affine self{parent.Apply(at), {parent.scale.x * scale.x, parent.scale.y * scale.y}};
    const Box local{{-size.x * pivot.x, -size.y * pivot.y}, size};
    const Vec c0 = self.Apply(local.min), c1 = self.Apply({local.min.x + size.x, local.min.y + size.y});
    const Box onCanvas{{std::min(c0.x, c1.x), std::min(c0.y, c1.y)},
                       {std::abs(c1.x - c0.x), std::abs(c1.y - c0.y)}};
    if (name == "orignal_image_hide") {
      picture = onCanvas;
      havePicture = true;
    }
    const bool picturePart = underPicture || name == "hide_picture";
    if (!picturePart && (name == "_goHideBg" || HasComponent(element, "Button")))
      areas.push_back({name, onCanvas});
    Children(element, self, local, picturePart);
  }

  // The canvas element is the screen itself: its children are laid out in the canvas box.
  void Children(const Value& element, const Affine& self, const Box& local, bool underPicture) {
    auto kids = element.find("children");
    if (kids != element.end() && kids->is_array())
      for (const auto& child : *kids) Walk(child, self, local, underPicture);
  }

  Box picture;
  bool havePicture = false;
  std::vector<std::pair<std::string, Box>> areas;

 private:
  const View& _view;
};

Rect ToPicture(const Box& b, const Box& picture, int width, int height) {
  const double kx = width / picture.size.x, ky = height / picture.size.y;
  const double x0 = (b.min.x - picture.min.x) * kx, x1 = (b.min.x + b.size.x - picture.min.x) * kx;
  const double top = picture.min.y + picture.size.y;
  const double y0 = (top - (b.min.y + b.size.y)) * ky, y1 = (top - b.min.y) * ky;
  const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
  return Rect{ix0, iy0, static_cast<int>(std::ceil(x1)) - ix0, static_cast<int>(std::ceil(y1)) - iy0}
      .Intersect({0, 0, width, height});
}

}  // namespace

bool StageScreenLayout::Allows(const Rect& piece) const {
  if (piece.x < visible.x || piece.y < visible.y || piece.Right() > visible.Right() ||
      piece.Bottom() > visible.Bottom())
    return false;
  return std::none_of(keepOut.begin(), keepOut.end(), [&](const Area& a) { return a.rect.Overlaps(piece); });
}

std::optional<StageScreenLayout> ReadStageScreenLayout(std::string_view prefabText, int width, int height,
                                                       std::string* error) {
  Engine::Json::ParseError parseError;
  auto doc = Engine::Json::Parse(prefabText, &parseError);
  if (!doc || !doc->is_object()) {
    *error = doc ? "not a JSON object" : parseError.ToString();
    return std::nullopt;
  }
  const Value* canvas = nullptr;
  auto roots = doc->find("roots");
  if (roots != doc->end() && roots->is_array()) {
    for (const auto& r : *roots)
      if (r.is_object() && HasComponent(r, "Canvas")) canvas = &r;
  } else if (HasComponent(*doc, "Canvas")) {
    canvas = &*doc;
  }
  if (!canvas) {
    *error = "no element with a Canvas component";
    return std::nullopt;
  }
  // The canvas scaler's reference size and its width-or-height match (1: the height decides).
  Vec reference{1250, 768};
  double match = 1;
  auto components = canvas->find("components");
  if (components != canvas->end() && components->is_array())
    for (const auto& c : *components) {
      if (!c.is_object() || c.value("type", "") != "CanvasScaler") continue;
      reference = Pair(c, "referenceResolution", reference);
      if (auto m = c.find("matchWidthOrHeight"); m != c.end() && m->is_number())
        match = std::clamp(m->get<double>(), 0.0, 1.0);
    }
  if (reference.x <= 0 || reference.y <= 0) {
    *error = "the canvas scaler has no usable reference resolution";
    return std::nullopt;
  }

  StageScreenLayout layout;
  layout.visible = {0, 0, width, height};
  const std::pair<const char*, double> shapes[] = {
      {"4:3", 4.0 / 3}, {"16:10", 1.6}, {"16:9", 16.0 / 9}, {"2:1", 2.0}, {"13:6", 13.0 / 6}};
  for (const auto& [shape, aspect] : shapes) {
    // A screen of the reference height and this shape, in canvas units.
    const Vec screen{aspect * reference.y, reference.y};
    const double factor =
        std::exp((1 - match) * std::log(screen.x / reference.x) + match * std::log(screen.y / reference.y));
    const Vec canvasSize{screen.x / factor, screen.y / factor};
    for (bool fitted : {false, true}) {
      View view{fmt::format("{}{}", shape, fitted ? " fitted" : ""), canvasSize, 1};
      // The first pass finds the picture's layout size, for the fitted scale.
      Walker probe(view);
      probe.Children(*canvas, {}, {{0, 0}, canvasSize}, false);
      if (!probe.havePicture || probe.picture.size.x <= 0 || probe.picture.size.y <= 0) {
        *error = "no picture element \"orignal_image_hide\"";
        return std::nullopt;
      }
      if (fitted) {
        double k = 1;
        if (aspect > 2.1666667) k = 2.1666667 / aspect;
        if (aspect < 1.3333334) k = aspect / 1.3333334;
        view.pictureScale =
            std::max(canvasSize.x / probe.picture.size.x, canvasSize.y / probe.picture.size.y) * k;
      }
      Walker walker(view);
      walker.Children(*canvas, {}, {{0, 0}, canvasSize}, false);
      layout.visible =
          layout.visible.Intersect(ToPicture({{0, 0}, canvasSize}, walker.picture, width, height));
      for (const auto& [element, box] : walker.areas) {
        Rect r = ToPicture(box, walker.picture, width, height);
        if (!r.Empty()) layout.keepOut.push_back({element, view.shape, r});
      }
    }
  }
  if (layout.visible.Empty()) {
    *error = "no part of the picture is shown at every screen shape";
    return std::nullopt;
  }
  return layout;
}

StageScreenLayout FallbackStageScreenLayout(int width, int height) {
  StageScreenLayout layout;
  const double k = height / 768.0;
  layout.visible = {static_cast<int>(20 * k), static_cast<int>(30 * k), width - static_cast<int>(40 * k),
                    height - static_cast<int>(134 * k)};
  return layout;
}

}  // namespace Contentgen
