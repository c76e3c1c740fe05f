/*
 * Builds the lobby card of each episode as a JSON prefab and draws the two marks those cards
 * share. WriteLobbyItems first writes the sheet with the marks, then one folder and prefab per
 * episode. LobbyItemPrefab assembles a card from small builders: rectangles, elements, pictures,
 * and animators made of states, tracks and keys. The parts are tied together by name only, so
 * sprite names, element names and animation paths have to agree wherever they are repeated.
 */
#include "contentgen/LobbyArt.h"

#include <cmath>

#include <fmt/format.h>

#include "contentgen/Files.h"
#include "contentgen/Painting.h"
#include "contentgen/Sheet.h"
#include "data/WLStringIds.h"

namespace Contentgen {
namespace {

using Engine::Json::Value;

constexpr const char* kMarksArchive = "lobbymarks";
constexpr int kItemWidth = 300, kItemHeight = 382;
constexpr double kFrameSeconds = 0.2;

Value Arr(std::initializer_list<double> values) {
  Value list = Value::array();
  for (double v : values) list.push_back(v);
  return list;
}

// Anchors at opposite corners of the parent with no extra size: the element covers its whole
// parent and follows its size.
Value Stretch() {
  return Value{{"anchorMin", Arr({0, 0})}, {"anchorMax", Arr({1, 1})}, {"sizeDelta", Arr({0, 0})}};
}

// Both anchors are the same point, so the size given is the element's real size and the position
// is the offset of its pivot from that point.
Value Placed(std::initializer_list<double> anchor, std::initializer_list<double> pivot,
             std::initializer_list<double> position, std::initializer_list<double> size) {
  return Value{{"anchorMin", Arr(anchor)},
               {"anchorMax", Arr(anchor)},
               {"pivot", Arr(pivot)},
               {"anchoredPosition", Arr(position)},
               {"sizeDelta", Arr(size)}};
}

// Only the name and rectangle are always written. The other keys appear just when they differ from
// the usual case, so a missing "active" stands for an active element.
Value Element(const std::string& name, Value rect, Value components = Value::array(),
              Value children = Value::array(), bool active = true) {
  Value e{{"name", name}, {"rect", std::move(rect)}};
  if (!active) e["active"] = false;
  if (!components.empty()) e["components"] = std::move(components);
  if (!children.empty()) e["children"] = std::move(children);
  return e;
}

// Does not take touches, so a picture lying over the card's button does not block it.
Value Picture(const std::string& sprite) {
  return Value{{"type", "Image"}, {"sprite", Value{{"sprite", sprite}}}, {"raycastTarget", false}};
}

// The path is relative to the element that carries the animator: an empty path animates that
// element itself, and "AnimationRoot/frame_0" a grandchild of it.
Value Track(const std::string& path, const std::string& property, Value keys,
            const char* interpolation = "linear") {
  return Value{
      {"path", path}, {"property", property}, {"interpolation", interpolation}, {"keys", std::move(keys)}};
}

Value State(const std::string& name, double length, Value tracks, bool loop = false,
            Value transitions = Value::array()) {
  Value s{{"name", name}, {"loop", loop}, {"clip", Value{{"length", length}, {"tracks", std::move(tracks)}}}};
  if (!transitions.empty()) s["transitions"] = std::move(transitions);
  return s;
}

Value Animator(const std::string& defaultState, Value states) {
  Value layer{{"name", "Base Layer"}, {"defaultState", defaultState}, {"states", std::move(states)}};
  return Value{{"type", "Animator"}, {"controller", Value{{"layers", Value::array({layer})}}}};
}

// In each inner list the first number is the time in seconds and the rest is the value, so {0.2,
// 1.12, 1.12, 1} is a scale of 1.12 at 0.2 s.
Value Keys(std::initializer_list<std::initializer_list<double>> keys) {
  Value list = Value::array();
  for (const auto& k : keys) list.push_back(Arr(k));
  return list;
}

// The animated illustration: its frames shown one after another, looping.
Value FrameAnimator(int frames) {
  Value tracks = Value::array();
  // Each frame has its own on/off track. With three frames, frame 1 is off at 0, on at 0.2 and off
  // at 0.4, in a clip of 0.6 s. The step interpolation keeps the switches sharp, so one frame
  // shows at a time.
  for (int f = 0; f < frames; ++f) {
    Value keys = Value::array();
    keys.push_back(Arr({0, f == 0 ? 1.0 : 0.0}));
    if (f > 0) keys.push_back(Arr({f * kFrameSeconds, 1}));
    // The last frame needs no key to turn it off: the loop starts again at time 0, where its first
    // key is 0.
    if (f < frames - 1) keys.push_back(Arr({(f + 1) * kFrameSeconds, 0}));
    tracks.push_back(Track(fmt::format("AnimationRoot/frame_{}", f), "active", std::move(keys), "step"));
  }
  return Animator("play", Value::array({State("play", frames * kFrameSeconds, std::move(tracks), true)}));
}

// The ribbon over the illustrations once the whole story is cleared (the "text" child).
Value Ribbon() {
  // Starts hidden and hangs 14 units below the top edge. The card holds two copies, one under the
  // still picture and one after the animated frames, so either view can show it.
  return Element("text", Placed({0.5, 1}, {0.5, 1}, {0, -14}, {250, 68}),
                 Value::array({Picture("lobby_ribbon")}), Value::array(), false);
}

// Ten points 36 degrees apart, alternating between r and 0.45 r, starting with a tip straight up
// because y grows downwards in cairo. It only adds the path; the caller fills and strokes it.
void Star(cairo_t* cr, double cx, double cy, double r) {
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    if (i == 0)
      cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

std::vector<SheetSprite> DrawMarks() {
  std::vector<SheetSprite> sprites;
  sprites.push_back({"lobby_ribbon",
                     Paint(260, 70,
                           [](cairo_t* cr, double w, double h) {
                             // A red banner with folded tails and three gold stars.
                             cairo_move_to(cr, 0, 14);
                             cairo_line_to(cr, 30, 14);
                             cairo_line_to(cr, 30, h - 4);
                             cairo_line_to(cr, 0, h - 4);
                             // The notch lies halfway between the tail's edges: for h = 70 they
                             // are at 14 and 66, and (70 + 10) / 2 = 40.
                             cairo_line_to(cr, 12, (h + 10) / 2);
                             cairo_close_path(cr);
                             cairo_move_to(cr, w, 14);
                             cairo_line_to(cr, w - 30, 14);
                             cairo_line_to(cr, w - 30, h - 4);
                             cairo_line_to(cr, w, h - 4);
                             cairo_line_to(cr, w - 12, (h + 10) / 2);
                             cairo_close_path(cr);
                             cairo_set_source_rgb(cr, 0.62, 0.12, 0.16);
                             cairo_fill(cr);
                             // Painted after the tails so that it covers their inner ends: the
                             // band starts at x = 20 and the left tail reaches to 30.
                             RoundRect(cr, 20, 4, w - 40, h - 16, 10);
                             VerticalGradient(cr, 4, h - 12, Color::Hex(0xff6b6b), Color::Hex(0xc0392b));
                             cairo_fill(cr);
                             for (int s = 0; s < 3; ++s) {
                               // Centred on the band, not on the sprite: the band runs from 4 to
                               // 58, so its middle is (70 - 8) / 2 = 31. The stars sit at x = 78,
                               // 130 and 182, the middle one larger.
                               Star(cr, w / 2 + (s - 1) * 52, (h - 8) / 2, s == 1 ? 20 : 15);
                               cairo_set_source_rgb(cr, 1, 0.86, 0.3);
                               // The path is kept for the outline; the stroke then clears it, so
                               // the next star starts with an empty path.
                               cairo_fill_preserve(cr);
                               cairo_set_source_rgb(cr, 0.55, 0.3, 0.05);
                               cairo_set_line_width(cr, 2);
                               cairo_stroke(cr);
                             }
                           }),
                     {0.5, 0.5},
                     {}});
  sprites.push_back({"lobby_soon",
                     Paint(160, 160,
                           [](cairo_t* cr, double w, double h) {
                             // An hourglass on a pale disc: episodes still to come.
                             cairo_arc(cr, w / 2, h / 2, w / 2 - 4, 0, 2 * M_PI);
                             cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
                             cairo_fill_preserve(cr);
                             cairo_set_source_rgb(cr, 0.45, 0.45, 0.5);
                             cairo_set_line_width(cr, 5);
                             cairo_stroke(cr);
                             const double x0 = w * 0.32, x1 = w * 0.68, y0 = h * 0.24, y1 = h * 0.76,
                                          mid = h / 2;
                             // One outline goes round both bulbs, passing the waist on the right
                             // and again on the left, which leaves a neck 12 wide.
                             cairo_move_to(cr, x0, y0);
                             cairo_line_to(cr, x1, y0);
                             cairo_line_to(cr, w / 2 + 6, mid);
                             cairo_line_to(cr, x1, y1);
                             cairo_line_to(cr, x0, y1);
                             cairo_line_to(cr, w / 2 - 6, mid);
                             cairo_close_path(cr);
                             cairo_set_source_rgb(cr, 0.85, 0.9, 0.95);
                             cairo_fill_preserve(cr);
                             cairo_set_source_rgb(cr, 0.3, 0.3, 0.38);
                             cairo_set_line_width(cr, 5);
                             cairo_stroke(cr);
                             // The sand is a heap in the lower bulb, its base 3 above the bottom
                             // of the glass so that it stays within the outline.
                             cairo_move_to(cr, w * 0.38, y1 - 3);
                             cairo_line_to(cr, w * 0.62, y1 - 3);
                             cairo_line_to(cr, w / 2, h * 0.6);
                             cairo_close_path(cr);
                             cairo_set_source_rgb(cr, 0.95, 0.7, 0.25);
                             cairo_fill(cr);
                             // The wooden caps come last and are wider than the glass, hiding the
                             // ends of its outline.
                             for (double y : {y0 - 4, y1 + 4}) {
                               RoundRect(cr, w * 0.26, y - 5, w * 0.48, 10, 4);
                               cairo_set_source_rgb(cr, 0.45, 0.3, 0.2);
                               cairo_fill(cr);
                             }
                           }),
                     {0.5, 0.5},
                     {}});
  return sprites;
}

}  // namespace

// The order of children matters: the illustration comes first, then the button over the whole
// card, then the balloon and the lock on top. The balloon, the lock, the ribbons and the animated
// view start inactive, so a fresh card shows the still picture.
Value LobbyItemPrefab(const EpisodePlan& ep, bool tiny) {
  const int frames = LobbyIllustrationFrames(tiny);
  const std::string base = fmt::format("lobby_ep_{}", ep.id);

  Value still =
      Element("_goIllust", Stretch(), Value::array({Picture(base + "_still")}), Value::array({Ribbon()}));
  Value frameList = Value::array();
  // The names must match the paths in FrameAnimator, and both use the same frame count. Only frame
  // 0 starts active, which agrees with the tracks at time 0.
  for (int f = 0; f < frames; ++f)
    frameList.push_back(Element(fmt::format("frame_{}", f), Stretch(),
                                Value::array({Picture(fmt::format("{}_anim_{}", base, f))}), Value::array(),
                                f == 0));
  frameList.push_back(Ribbon());
  Value animated = Element(
      "_skeleton", Stretch(), Value::array({FrameAnimator(frames)}),
      Value::array({Element("AnimationRoot", Stretch(), Value::array(), std::move(frameList))}), false);
  Value illustrationChildren = Value::array({still, animated});
  if (ep.comingSoon) {
    // The mark and the words below belong to the illustration, so they take part in its scaling in
    // the "open" state. On a card 382 high the hourglass spans 136 to 286 from the bottom and the
    // plate 34 to 122, so they do not meet.
    illustrationChildren.push_back(Element("_goSoon", Placed({0.5, 0.5}, {0.5, 0.5}, {0, 20}, {150, 150}),
                                           Value::array({Picture("lobby_soon")})));
    // The level panel is hidden on this card, so the card itself says what the hourglass means.
    Value words{{"type", "WLText"},
                {"stringTableId", WenloSoft::WLStringIds::COMING_SOON},
                {"fontSize", 28},
                {"alignment", "MiddleCenter"},
                {"resizeTextForBestFit", true},
                {"resizeTextMinSize", 16},
                {"resizeTextMaxSize", 28},
                {"color", Arr({0.35, 0.22, 0.12, 1})},
                {"raycastTarget", false}};
    Value plate{{"type", "Image"}, {"color", Arr({1, 0.98, 0.92, 0.85})}, {"raycastTarget", false}};
    illustrationChildren.push_back(
        Element("_txtSoon", Placed({0.5, 0}, {0.5, 0}, {0, 34}, {236, 88}), Value::array({std::move(plate)}),
                Value::array({Element("text", Stretch(), Value::array({std::move(words)}))})));
  }
  Value illustration = Element("_cgIllust", Stretch(), Value::array({Value{{"type", "CanvasGroup"}}}),
                               std::move(illustrationChildren));

  // The whole card takes the touch; the marks over it let touches through.
  Value enter = Element(
      "_btnEnter", Stretch(),
      Value::array({Value{{"type", "Image"}, {"color", Arr({1, 1, 1, 0})}}, Value{{"type", "Button"}}}));

  // Idle has no transition, so the balloon rests until "playopen" is played by name. That state
  // pops from 0.2 past full size to 1.12, settles at 1 and passes on to "bob".
  Value balloonStates = Value::array(
      {State("idle", 0.1, Value::array()),
       State("playopen", 0.3,
             Value::array({Track("", "scale", Keys({{0, 0.2, 0.2, 1}, {0.2, 1.12, 1.12, 1}, {0.3, 1, 1, 1}})),
                           Track("", "alpha", Keys({{0, 0}, {0.12, 1}}))}),
             false, Value::array({Value{{"to", "bob"}, {"exitTime", 1}}})),
       State("bob", 1.2,
             Value::array({Track("", "anchoredPosition", Keys({{0, 0, 24}, {0.6, 0, 34}, {1.2, 0, 24}}))}),
             true)});
  // The pivot is the centre, so the balloon grows from its middle. At 24 above the card's bottom
  // edge and 96 high, it hangs 24 below the card.
  Value balloon = Element("_goOpen", Placed({0.5, 0}, {0.5, 0.5}, {0, 24}, {176, 96}),
                          Value::array({Picture("balloon"), Animator("idle", std::move(balloonStates))}),
                          Value::array(), false);

  // "close_show" shakes the lock with shrinking swings and ends at rotation 0 and scale 1, so it
  // can be played again from the same pose.
  Value lockStates = Value::array(
      {State("idle", 0.1, Value::array()),
       State(
           "close_show", 0.45,
           Value::array({Track("", "rotation",
                               Keys({{0, 0}, {0.08, 14}, {0.18, -12}, {0.28, 8}, {0.38, -4}, {0.45, 0}})),
                         Track("", "scale", Keys({{0, 1, 1, 1}, {0.1, 1.15, 1.15, 1}, {0.45, 1, 1, 1}}))}))});
  Value lock = Element("_goClose", Placed({0.5, 0.5}, {0.5, 0.5}, {0, 10}, {120, 140}),
                       Value::array({Picture("lock"), Animator("idle", std::move(lockStates))}),
                       Value::array(), false);

  // Only the illustration swells when the card opens; the balloon and the lock are its siblings
  // and keep their size.
  Value itemStates = Value::array(
      {State("idle", 0.1, Value::array()),
       State("open", 0.36,
             Value::array({Track("_cgIllust", "scale",
                                 Keys({{0, 1, 1, 1}, {0.18, 1.05, 1.05, 1}, {0.36, 1, 1, 1}}))}))});
  Value components = Value::array({Value{{"type", "LobbyEpisodeScrollItem"}, {"_episode", ep.id}},
                                   Animator("idle", std::move(itemStates))});
  return Element(fmt::format("LobbyEpisodeScrollItem_{}", ep.id),
                 Placed({0.5, 0.5}, {0.5, 0.5}, {0, 0}, {kItemWidth, kItemHeight}), std::move(components),
                 Value::array({illustration, enter, balloon, lock}));
}

// Stops at the first folder or file that fails and leaves what was already written. A plan without
// episodes still gets the marks sheet.
bool WriteLobbyItems(const ContentPlan& plan, const std::string& root, bool tiny) {
  const std::string marks = fmt::format("{}/Resource/{}", root, kMarksArchive);
  if (!MakeDirs(marks) || !WriteSheet(marks, "lobby_marks", DrawMarks(), 1024)) return false;
  for (const EpisodePlan& ep : plan.episodes) {
    // The episode id appears in the folder, the file, the root element and the _episode field: id
    // 3 gives lobbyitem_3/LobbyEpisodeScrollItem_3.prefab. Change the naming in all of them
    // together.
    const std::string dir = fmt::format("{}/Resource/lobbyitem_{}", root, ep.id);
    if (!MakeDirs(dir)) return false;
    const std::string path = fmt::format("{}/LobbyEpisodeScrollItem_{}.prefab", dir, ep.id);
    if (!WriteText(path, Engine::Json::Write(LobbyItemPrefab(ep, tiny)))) return false;
  }
  return true;
}

}  // namespace Contentgen
