/*
 * Works out which part of a stage picture shows on screens of different shapes and which interface
 * elements lie over it. The prefab's JSON yields a canvas and its scaler settings; for each aspect
 * ratio the element tree is laid out from the canvas downwards, collecting the picture's rectangle
 * and those of the covers in canvas units. Both are then converted to picture pixels. Each shape
 * gives two views, one at the laid-out size and one with the picture area enlarged to fill the
 * canvas, which needs the first layout's measurements.
 */
#include "common/StageScreenView.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/json/Json.h"

namespace PictureChecks {

namespace {

using Engine::Json::Value;

struct Vec {
  double x = 0, y = 0;
};

// A rectangle in some element's space, y up.
struct Box {
  Vec min, max;
};

// Canvas position = offset + scale * position in an element's space (no rotation: the stage
// screen rotates nothing).
struct Transform {
  Vec offset, scale{1, 1};
  Vec Apply(Vec p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
  // A negative scale swaps the corners, so they are sorted again: with scale -1 and offset 0, x
  // from 10 to 30 becomes -30 to -10. Later code relies on min not exceeding max.
  Box Apply(const Box& b) const {
    const Vec a = Apply(b.min), c = Apply(b.max);
    return {{std::min(a.x, c.x), std::min(a.y, c.y)}, {std::max(a.x, c.x), std::max(a.y, c.y)}};
  }
};

// A member [x, y] of an object, or the fallback (the prefab format's defaults).
Vec Pair(const Value& object, const char* member, Vec fallback) {
  auto it = object.find(member);
  // One bad member rejects the whole pair, so a result never mixes a file value with a default;
  // elements after the second are ignored.
  if (it == object.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() ||
      !(*it)[1].is_number())
    return fallback;
  return {(*it)[0].get<double>(), (*it)[1].get<double>()};
}

// Returns the first component of that type as a pointer into the element, so it is valid only
// while the parsed document lives.
const Value* ComponentOf(const Value& element, std::string_view type) {
  auto it = element.find("components");
  if (it == element.end() || !it->is_array()) return nullptr;
  for (const auto& c : *it) {
    if (!c.is_object()) continue;
    auto t = c.find("type");
    if (t != c.end() && t->is_string() && t->get<std::string>() == type) return &c;
  }
  return nullptr;
}

std::string NameOf(const Value& element) {
  auto it = element.find("name");
  return it != element.end() && it->is_string() ? it->get<std::string>() : "GameObject";
}

// The canvas rectangles of the picture and of the covers, for one canvas size and one extra
// scale of the picture area.
struct Layout {
  std::optional<Box> picture;
  std::vector<std::pair<std::string, Box>> covers;
};

// Lays out one element in its parent's space, then recurses with its own transform and box as the
// children's parent. inPicture passes down, so a whole subtree knows it belongs to the picture
// area.
void Walk(const Value& element, const Transform& parent, const Box& parentBox, bool inPicture,
          double pictureScale, Layout& out) {
  if (!element.is_object()) return;
  auto active = element.find("active");
  // An inactive element takes its whole subtree with it, so an active child below it adds neither
  // picture nor cover.
  if (active != element.end() && active->is_boolean() && !active->get<bool>()) return;
  const std::string name = NameOf(element);
  if (name == "Templates") return;  // copied at run time, never shown where they stand
  static const Value kNoRect = Value::object();
  auto r = element.find("rect");
  const Value& rect = r != element.end() && r->is_object() ? *r : kNoRect;
  const Vec aMin = Pair(rect, "anchorMin", {0.5, 0.5}), aMax = Pair(rect, "anchorMax", {0.5, 0.5});
  const Vec pivot = Pair(rect, "pivot", {0.5, 0.5}), position = Pair(rect, "anchoredPosition", {0, 0});
  const Vec delta = Pair(rect, "sizeDelta", {100, 100});
  Vec scale = Pair(rect, "scale", {1, 1});
  const bool pictureArea = name == "hide_picture";
  // Multiplied into the element's own scale, the factor reaches the descendants through self,
  // while elements outside this area keep their size.
  if (pictureArea) scale = {scale.x * pictureScale, scale.y * pictureScale};

  const Vec parentSize{parentBox.max.x - parentBox.min.x, parentBox.max.y - parentBox.min.y};
  // The anchors are fractions of the parent's box, and sizeDelta adds to the span between them. In
  // a parent 1250 wide, anchors 0 and 1 with a delta of -20 give 1230; both anchors at 0.5 with a
  // delta of 100 give 100.
  const Vec lo{parentBox.min.x + parentSize.x * aMin.x, parentBox.min.y + parentSize.y * aMin.y};
  const Vec hi{parentBox.min.x + parentSize.x * aMax.x, parentBox.min.y + parentSize.y * aMax.y};
  const Vec size{hi.x - lo.x + delta.x, hi.y - lo.y + delta.y};
  const Vec at{lo.x + (hi.x - lo.x) * pivot.x + position.x, lo.y + (hi.y - lo.y) * pivot.y + position.y};
  const Transform self{parent.Apply(at), {parent.scale.x * scale.x, parent.scale.y * scale.y}};
  // The box is measured from the pivot, which is the origin of the element's space: width 100 with
  // pivot 0.5 runs from -50 to 50. Scaling therefore leaves the pivot in place.
  const Box own{{-size.x * pivot.x, -size.y * pivot.y}, {size.x * (1 - pivot.x), size.y * (1 - pivot.y)}};

  // A later element of this name overwrites an earlier one, so the last visited counts.
  if (name == "orignal_image_hide") out.picture = self.Apply(own);
  const bool picture = inPicture || pictureArea;
  // Buttons within the picture area move with the picture and are not counted as covers.
  if (!picture && (name == "_goHideBg" || ComponentOf(element, "Button")))
    out.covers.emplace_back(name, self.Apply(own));
  auto children = element.find("children");
  if (children != element.end() && children->is_array())
    for (const auto& child : *children) Walk(child, self, own, picture, pictureScale, out);
}

// Canvas box -> picture pixels, y down, clipped to the picture.
PictureBox ToPicture(const Box& b, const Box& picture, int width, int height) {
  const double kx = width / (picture.max.x - picture.min.x), ky = height / (picture.max.y - picture.min.y);
  // Canvas y runs up and picture y down, so the top edge, max.y, gives y0. Callers must pass a
  // picture box of positive size.
  PictureBox p{(b.min.x - picture.min.x) * kx, (picture.max.y - b.max.y) * ky, (b.max.x - picture.min.x) * kx,
               (picture.max.y - b.min.y) * ky};
  // A box wholly beside the picture ends with x1 or y1 no greater than its x0 or y0.
  p.x0 = std::max(p.x0, 0.0), p.y0 = std::max(p.y0, 0.0);
  p.x1 = std::min(p.x1, double(width)), p.y1 = std::min(p.y1, double(height));
  return p;
}

}  // namespace

std::optional<std::vector<StageScreenView>> ReadStageScreenViews(std::string_view prefabText,
                                                                 int pictureWidth, int pictureHeight,
                                                                 std::string* error) {
  auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (pictureWidth <= 0 || pictureHeight <= 0) return fail("the picture has no size");
  Engine::Json::ParseError parseError;
  auto doc = Engine::Json::Parse(prefabText, &parseError);
  if (!doc || !doc->is_object()) return fail(doc ? "not a JSON object" : parseError.ToString());
  const Value* canvas = nullptr;
  // With a roots array the first root carrying a Canvas is used; the document itself is tried only
  // when there is no such array.
  if (auto roots = doc->find("roots"); roots != doc->end() && roots->is_array()) {
    for (const auto& root : *roots)
      if (root.is_object() && ComponentOf(root, "Canvas") && !canvas) canvas = &root;
  } else if (ComponentOf(*doc, "Canvas")) {
    canvas = &*doc;
  }
  if (!canvas) return fail("no element with a Canvas component");
  Vec reference{1250, 768};
  double match = 0;
  if (const Value* scaler = ComponentOf(*canvas, "CanvasScaler")) {
    reference = Pair(*scaler, "referenceResolution", reference);
    if (auto m = scaler->find("matchWidthOrHeight"); m != scaler->end() && m->is_number())
      match = std::clamp(m->get<double>(), 0.0, 1.0);
  }
  // Both sides are divisors and go through a logarithm below, so zero or negative values must stop
  // here.
  if (!(reference.x > 0 && reference.y > 0))
    return fail("the canvas scaler has no usable reference resolution");

  std::vector<std::pair<double, std::string>> shapes = {
      {4.0 / 3, "4:3"}, {16.0 / 10, "16:10"}, {16.0 / 9, "16:9"}, {2.0, "2:1"}, {13.0 / 6, "13:6"}};
  constexpr int kSteps = 24;
  // Fills the range between the narrowest and widest named shapes with 23 unlabelled ones; both
  // ends are left out, as they are already listed.
  for (int i = 1; i < kSteps; ++i) shapes.emplace_back(4.0 / 3 + (13.0 / 6 - 4.0 / 3) * i / kSteps, "");
  std::sort(shapes.begin(), shapes.end());

  std::vector<StageScreenView> views;
  constexpr double kRows = 768;
  for (const auto& [aspect, label] : shapes) {
    // The canvas of a screen of this shape: its size divided by the scaler's factor.
    const Vec screen{aspect * kRows, kRows};
    // Blends the width and height ratios on a logarithmic scale. For a 1536x768 screen and a
    // 1250x768 reference, match 0 gives 1.2288 and a 1250x625 canvas; match 1 gives 1 and a
    // 1536x768 canvas.
    const double factor =
        std::exp((1 - match) * std::log(screen.x / reference.x) + match * std::log(screen.y / reference.y));
    const Vec canvasSize{screen.x / factor, screen.y / factor};
    const Box canvasBox{{0, 0}, canvasSize};
    for (bool fitted : {false, true}) {
      Layout laidOut;
      for (const auto& child : canvas->value("children", Value::array()))
        Walk(child, {}, canvasBox, false, 1, laidOut);
      if (!laidOut.picture || laidOut.picture->max.x <= laidOut.picture->min.x ||
          laidOut.picture->max.y <= laidOut.picture->min.y)
        return fail("no picture element \"orignal_image_hide\"");
      Layout layout = laidOut;
      if (fitted) {
        // The larger ratio makes the picture reach across both axes, cropping the other. A
        // 1250x768 picture on a 1250x937.5 canvas needs max(1, 1.2207), so its width grows to
        // about 1526.
        const double s = std::max(canvasSize.x / (laidOut.picture->max.x - laidOut.picture->min.x),
                                  canvasSize.y / (laidOut.picture->max.y - laidOut.picture->min.y));
        layout = {};
        for (const auto& child : canvas->value("children", Value::array()))
          Walk(child, {}, canvasBox, false, s, layout);
      }
      StageScreenView view;
      view.aspect = aspect;
      view.fitted = fitted;
      view.shape =
          fmt::format("{}x{}{}{}", int(std::lround(screen.x)), int(kRows),
                      label.empty() ? "" : " (" + label + ")", fitted ? ", fitted" : ", at layout size");
      // The canvas seen in picture pixels is the part on screen: in that example, with the picture
      // centred, x runs from about 113 to 1137 and y from 0 to 768.
      view.visible = ToPicture(canvasBox, *layout.picture, pictureWidth, pictureHeight);
      for (const auto& [element, box] : layout.covers) {
        PictureBox p = ToPicture(box, *layout.picture, pictureWidth, pictureHeight);
        if (!p.Empty()) view.covers.push_back({element, p});
      }
      views.push_back(std::move(view));
    }
  }
  return views;
}

}  // namespace PictureChecks
