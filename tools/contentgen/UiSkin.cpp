/*
 * Draws the game's interface sprites, splash masks and touch ring as vector art with cairo.
 * ButtonFace and CircleButton return painters, which Paint runs on an image of a given size; the
 * small G functions draw the white symbols that CircleButton places on its disc. DrawUiSkin and
 * DrawSplashMasks collect the images as named sheet sprites, while DrawTouchRing returns a single
 * image. Layers are painted back to front, and most helpers rely on the source colour, line width
 * and origin their caller has set on the context.
 */
#include "contentgen/UiSkin.h"

#include <cmath>
#include <functional>

#include "contentgen/Painting.h"
#include "contentgen/Text.h"

namespace Contentgen {
namespace {




// A glossy rounded button face: darker rim, lit top, soft drop shadow.
Painter ButtonFace(Color base, double radius) {
  // Captures by value because the painter runs after this function has returned. On a 120x76
  // button the shadow covers y 6 to 74, the rim 2 to 70, the lit face 4 to 66 and the gloss 7 to
  // about 33, so the rim shows as a thicker edge at the bottom.
  return [=](cairo_t* cr, double w, double h) {
    RoundRect(cr, 3, 6, w - 6, h - 8, radius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    RoundRect(cr, 3, 2, w - 6, h - 8, radius);
    SetSource(cr, base.Scaled(0.72));
    cairo_fill(cr);
    RoundRect(cr, 6, 4, w - 12, h - 14, radius - 3);
    VerticalGradient(cr, 4, h - 10, base.Mix({1, 1, 1, 1}, 0.35), base);
    cairo_fill(cr);
    RoundRect(cr, 10, 7, w - 20, (h - 14) * 0.42, radius - 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill(cr);
  };
}

// Works from the width alone, so the image should be square. At 88 the centre is 44 and the rim
// radius 40; the shadow, 3 lower, ends at 87 and still fits. The glyph gets a half size of 22 and
// a line width of about 7.9.
Painter CircleButton(Color base, std::function<void(cairo_t*, double)> glyph) {
  return [=](cairo_t* cr, double w, double) {
    double r = w / 2 - 4, c = w / 2;
    cairo_arc(cr, c, c + 3, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    SetSource(cr, base.Scaled(0.72));
    cairo_fill(cr);
    cairo_arc(cr, c, c, r - 4, 0, 2 * M_PI);
    VerticalGradient(cr, c - r, c + r, base.Mix({1, 1, 1, 1}, 0.35), base);
    cairo_fill(cr);
    // The glyph sees its own origin at the disc's centre, with white colour and round line ends
    // already set. The restore drops these settings again, so a glyph may change them freely.
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, w * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    glyph(cr, r * 0.55);
    cairo_restore(cr);
  };
}

// Glyphs drawn around (0, 0) in white, s = half size.
void GClose(cairo_t* cr, double s) {
  // Sets no colour or width, so mark_miss can call it twice to lay a narrow cross over a wide one.
  cairo_move_to(cr, -s, -s); cairo_line_to(cr, s, s);
  cairo_move_to(cr, s, -s); cairo_line_to(cr, -s, s);
  cairo_stroke(cr);
}
// dir is 1 for right and -1 for left and only mirrors x. With s = 10 the tip is at x 5 and the two
// ends at -4; for -1 the tip is at -5 and the ends at 4.
void GArrow(cairo_t* cr, double s, int dir) {
  cairo_move_to(cr, dir * -s * 0.4, -s); cairo_line_to(cr, dir * s * 0.5, 0); cairo_line_to(cr, dir * -s * 0.4, s);
  cairo_stroke(cr);
}
void GPause(cairo_t* cr, double s) {
  // The bars run from -0.7 to -0.2 and from 0.2 to 0.7 of s, which keeps the sign symmetric about
  // the centre.
  cairo_rectangle(cr, -s * 0.7, -s, s * 0.5, 2 * s); cairo_rectangle(cr, s * 0.2, -s, s * 0.5, 2 * s); cairo_fill(cr);
}
void GPlay(cairo_t* cr, double s) {
  // The tip reaches s but the back only -0.6 s, which puts the triangle's centre of mass close to
  // the middle of the disc.
  cairo_move_to(cr, -s * 0.6, -s); cairo_line_to(cr, s, 0); cairo_line_to(cr, -s * 0.6, s); cairo_close_path(cr); cairo_fill(cr);
}
void GBulb(cairo_t* cr, double s) {  // hint: a light bulb
  // The round part ends at 0.45 s below the origin, exactly where the socket's rectangle begins.
  cairo_arc(cr, 0, -s * 0.25, s * 0.7, 0, 2 * M_PI); cairo_fill(cr);
  cairo_rectangle(cr, -s * 0.35, s * 0.45, s * 0.7, s * 0.45); cairo_fill(cr);
}
void GGear(cairo_t* cr, double s) {
  // Eight teeth, 45 degrees apart. Each runs from 1.05 s to 0.55 s from the centre, so its inner
  // end lies under the 0.72 s disc drawn next and no gap shows.
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    cairo_save(cr); cairo_rotate(cr, a); cairo_rectangle(cr, -s * 0.18, -s * 1.05, s * 0.36, s * 0.5); cairo_fill(cr); cairo_restore(cr);
  }
  cairo_arc(cr, 0, 0, s * 0.72, 0, 2 * M_PI); cairo_fill(cr);
  // CLEAR erases the pixels inside the small circle, the button face included, so the gear's hole
  // is transparent. The operator must go back to OVER, or later shapes would erase as well.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR); cairo_arc(cr, 0, 0, s * 0.3, 0, 2 * M_PI); cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void GNote(cairo_t* cr, double s) {
  cairo_arc(cr, -s * 0.45, s * 0.6, s * 0.35, 0, 2 * M_PI); cairo_fill(cr);
  cairo_arc(cr, s * 0.55, s * 0.4, s * 0.35, 0, 2 * M_PI); cairo_fill(cr);
  // One line makes both stems and the slanted beam. The stems stand 0.05 s inside the right edge
  // of each note head, so they join without a gap.
  cairo_move_to(cr, -s * 0.15, s * 0.6); cairo_line_to(cr, -s * 0.15, -s); cairo_line_to(cr, s * 0.85, -s * 1.2);
  cairo_line_to(cr, s * 0.85, s * 0.4); cairo_stroke(cr);
}
void GPicture(cairo_t* cr, double s) {
  cairo_rectangle(cr, -s, -s * 0.8, 2 * s, 1.6 * s); cairo_stroke(cr);
  // The outline of the hills starts and ends at the frame's lower corners; closing it runs along
  // the bottom edge.
  cairo_move_to(cr, -s, s * 0.8); cairo_line_to(cr, -s * 0.2, -s * 0.1); cairo_line_to(cr, s * 0.3, s * 0.4);
  cairo_line_to(cr, s * 0.6, s * 0.1); cairo_line_to(cr, s, s * 0.8); cairo_close_path(cr); cairo_fill(cr);
}
void GFilm(cairo_t* cr, double s) {
  cairo_rectangle(cr, -s, -s * 0.7, 2 * s, 1.4 * s); cairo_stroke(cr);
  // Five holes along each edge, 0.4 s apart, with centres from -0.8 s to 0.8 s. All ten are
  // gathered in one path and filled together below.
  for (int i = -2; i <= 2; ++i) { cairo_rectangle(cr, i * s * 0.4 - s * 0.1, -s * 0.55, s * 0.2, s * 0.2); cairo_rectangle(cr, i * s * 0.4 - s * 0.1, s * 0.35, s * 0.2, s * 0.2); }
  cairo_fill(cr);
}
void GShare(cairo_t* cr, double s) {
  double p[3][2] = {{s * 0.6, -s * 0.7}, {-s * 0.6, 0}, {s * 0.6, s * 0.7}};
  // The links are stroked before the dots, so the dots cover the line ends and the bend.
  cairo_move_to(cr, p[0][0], p[0][1]); cairo_line_to(cr, p[1][0], p[1][1]); cairo_line_to(cr, p[2][0], p[2][1]); cairo_stroke(cr);
  for (auto& q : p) { cairo_arc(cr, q[0], q[1], s * 0.3, 0, 2 * M_PI); cairo_fill(cr); }
}
void GSave(cairo_t* cr, double s) {
  cairo_move_to(cr, 0, -s); cairo_line_to(cr, 0, s * 0.4); cairo_stroke(cr);
  cairo_move_to(cr, -s * 0.5, -s * 0.1); cairo_line_to(cr, 0, s * 0.45); cairo_line_to(cr, s * 0.5, -s * 0.1); cairo_stroke(cr);
  cairo_move_to(cr, -s, s * 0.9); cairo_line_to(cr, s, s * 0.9); cairo_stroke(cr);
}
void GBack(cairo_t* cr, double s) {
  cairo_move_to(cr, s, 0); cairo_line_to(cr, -s * 0.8, 0); cairo_stroke(cr); GArrow(cr, s * 0.8, -1);
}
void GReplay(cairo_t* cr, double s) {  // play again: a circling arrow
  // The arc runs from -63 to 243 degrees, which leaves a gap of 54 degrees centred at the top,
  // since y grows downwards. The arrow head sits at the start, on the gap's right side.
  const double a0 = -M_PI * 0.35, a1 = M_PI * 1.35, r = s * 0.8;
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, r, a0, a1); cairo_stroke(cr);
  const double x = r * std::cos(a0), y = r * std::sin(a0);
  // The head points along the arc's direction at its start (against the drawing direction).
  cairo_move_to(cr, x + s * 0.5, y - s * 0.05); cairo_line_to(cr, x - s * 0.1, y - s * 0.55);
  cairo_line_to(cr, x - s * 0.15, y + s * 0.3); cairo_close_path(cr); cairo_fill(cr);
}
void GCheck(cairo_t* cr, double s) {
  cairo_move_to(cr, -s, 0); cairo_line_to(cr, -s * 0.25, s * 0.7); cairo_line_to(cr, s, -s * 0.7); cairo_stroke(cr);
}

// The shackle is drawn first because the body, which starts at 0.46 h, has to cover its legs,
// which end at 0.5 h. Colour and line width stay changed on the context afterwards, so a caller
// that draws more must save and restore.
void LockShape(cairo_t* cr, double w, double h, const Color& body) {
  cairo_set_line_width(cr, w * 0.12);
  cairo_arc(cr, w / 2, h * 0.42, w * 0.24, M_PI, 2 * M_PI);
  cairo_line_to(cr, w * 0.74, h * 0.5);
  // Starts a separate piece for the left leg: the arc began at that side and ended at the right
  // one.
  cairo_move_to(cr, w * 0.26, h * 0.5);
  cairo_line_to(cr, w * 0.26, h * 0.42);
  cairo_set_source_rgb(cr, 0.55, 0.58, 0.66);
  cairo_stroke(cr);
  RoundRect(cr, w * 0.14, h * 0.46, w * 0.72, h * 0.46, w * 0.1);
  VerticalGradient(cr, h * 0.46, h * 0.92, body.Mix({1, 1, 1, 1}, 0.3), body);
  cairo_fill(cr);
  // Circle and slot share one path and one fill, so the keyhole comes out as a single shape where
  // they overlap.
  cairo_arc(cr, w / 2, h * 0.64, w * 0.07, 0, 2 * M_PI);
  cairo_rectangle(cr, w * 0.47, h * 0.64, w * 0.06, h * 0.14);
  cairo_set_source_rgb(cr, 0.35, 0.25, 0.1);
  cairo_fill(cr);
}

// A star with n points, used for badges and one splash shape.
void StarPath(cairo_t* cr, double cx, double cy, double r0, double r1, int n, double rot) {
  // Corners alternate between r0 (even) and r1 (odd), at steps of half a point. With n = 5 the
  // step is 36 degrees, and rot = -pi/2 puts the first tip straight up. Only the path is built;
  // the caller fills it.
  for (int i = 0; i < 2 * n; ++i) {
    double a = rot + i * M_PI / n, r = i % 2 ? r1 : r0;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

}  // namespace

std::vector<SheetSprite> DrawUiSkin(Fonts& fonts) {
  (void)fonts;  // the skin carries no words: labels are the game's localized texts
  std::vector<SheetSprite> out;
  // Moves each finished image into the list. The zero border is the default for art that is not
  // sliced.
  auto add = [&](const char* name, Image img, std::array<int, 4> border = {0, 0, 0, 0}) {
    out.push_back({name, std::move(img), {0.5, 0.5}, border});
  };
  const Color cream = Color::Hex(0xfff7e6), brown = Color::Hex(0x8a5a2b), yellow = Color::Hex(0xffc93c),
              blue = Color::Hex(0x4aa3df), green = Color::Hex(0x5cc96b), gray = Color::Hex(0x9aa1ad),
              pink = Color::Hex(0xff7aa2), red = Color::Hex(0xe85a4f);
  // Panels and popup frames (sliced).
  add("panel", Paint(96, 96, [&](cairo_t* cr, double w, double h) {
        RoundRect(cr, 2, 4, w - 4, h - 6, 26); cairo_set_source_rgba(cr, 0, 0, 0, 0.18); cairo_fill(cr);
        // The path is kept so the border follows the same edge. The 3 wide line reaches 1.5 beyond
        // the edge at 2, leaving half a pixel inside the image. Corners end at 2 + 26 = 28, within
        // the 32 border.
        RoundRect(cr, 2, 2, w - 4, h - 6, 26); SetSource(cr, cream); cairo_fill_preserve(cr);
        SetSource(cr, brown.Mix(cream, 0.55)); cairo_set_line_width(cr, 3); cairo_stroke(cr);
      }), {32, 32, 32, 32});
  add("popup_frame", Paint(160, 160, [&](cairo_t* cr, double w, double h) {
        RoundRect(cr, 4, 8, w - 8, h - 10, 44); cairo_set_source_rgba(cr, 0, 0, 0, 0.25); cairo_fill(cr);
        RoundRect(cr, 4, 4, w - 8, h - 10, 44); SetSource(cr, brown); cairo_fill(cr);
        // Inset by 8 from the brown shape, which leaves that much as a frame. At 160 the cream
        // runs from y 12 to 146, the same range the gradient covers.
        RoundRect(cr, 12, 12, w - 24, h - 26, 36); VerticalGradient(cr, 12, h - 14, cream, Color::Hex(0xf6e4c4)); cairo_fill(cr);
        cairo_set_line_width(cr, 2); const double dash[] = {8, 6};
        cairo_set_dash(cr, dash, 2, 0);
        RoundRect(cr, 20, 20, w - 40, h - 42, 28); SetSource(cr, brown.Mix(cream, 0.6)); cairo_stroke(cr);
      }), {56, 56, 56, 56});
  add("popup_title", Paint(200, 72, ButtonFace(pink, 30)), {36, 30, 36, 30});
  // Fully opaque, so a see-through effect has to be applied where the sprite is used. One flat
  // colour looks the same at any stretch, so this and the next sprite need no border.
  add("dim", Paint(8, 8, [](cairo_t* cr, double, double) { cairo_set_source_rgba(cr, 0, 0, 0, 1); cairo_paint(cr); }));
  add("white", Paint(8, 8, [](cairo_t* cr, double, double) { cairo_set_source_rgba(cr, 1, 1, 1, 1); cairo_paint(cr); }));
  // Buttons (sliced faces).
  add("btn_yellow", Paint(120, 76, ButtonFace(yellow, 30)), {34, 30, 34, 30});
  add("btn_blue", Paint(120, 76, ButtonFace(blue, 30)), {34, 30, 34, 30});
  add("btn_green", Paint(120, 76, ButtonFace(green, 30)), {34, 30, 34, 30});
  add("btn_gray", Paint(120, 76, ButtonFace(gray, 30)), {34, 30, 34, 30});
  // Round icon buttons.
  add("btn_close", Paint(88, 88, CircleButton(red, GClose)));
  // The lambda fixes the direction, because CircleButton calls a glyph with just the context and a
  // size.
  add("btn_prev", Paint(88, 88, CircleButton(blue, [](cairo_t* cr, double s) { GArrow(cr, s, -1); })));
  add("btn_next", Paint(88, 88, CircleButton(blue, [](cairo_t* cr, double s) { GArrow(cr, s, 1); })));
  add("btn_pause", Paint(96, 96, CircleButton(yellow, GPause)));
  add("btn_hint", Paint(96, 96, CircleButton(pink, GBulb)));
  add("btn_play", Paint(112, 112, CircleButton(green, GPlay)));
  add("btn_replay", Paint(112, 112, CircleButton(yellow, GReplay)));
  add("btn_settings", Paint(96, 96, CircleButton(gray, GGear)));
  add("btn_music", Paint(96, 96, CircleButton(blue, GNote)));
  add("btn_wallpaper", Paint(96, 96, CircleButton(green, GPicture)));
  // Same symbol as btn_wallpaper; only the disc's colour tells the two apart.
  add("btn_gallery", Paint(96, 96, CircleButton(yellow, GPicture)));
  add("btn_memory", Paint(96, 96, CircleButton(pink, GFilm)));
  add("btn_share", Paint(96, 96, CircleButton(blue, GShare)));
  add("btn_save", Paint(96, 96, CircleButton(green, GSave)));
  add("btn_back", Paint(88, 88, CircleButton(gray, GBack)));
  add("icon_check", Paint(64, 64, CircleButton(green, GCheck)));
  // Bars: background, fill, knob, mission bar.
  add("bar_bg", Paint(64, 28, [&](cairo_t* cr, double w, double h) {
        RoundRect(cr, 1, 1, w - 2, h - 2, 13); SetSource(cr, brown.Mix(cream, 0.3)); cairo_fill(cr);
        // The trough is inset by 4, so in a 28 high bar it is 20 high with radius 10, the height
        // and radius of bar_fill. Change the two together.
        RoundRect(cr, 4, 4, w - 8, h - 8, 10); cairo_set_source_rgba(cr, 0, 0, 0, 0.25); cairo_fill(cr);
      }), {14, 13, 14, 13});
  add("bar_fill", Paint(64, 20, [&](cairo_t* cr, double w, double h) {
        RoundRect(cr, 0, 0, w, h, 10); VerticalGradient(cr, 0, h, yellow.Mix({1, 1, 1, 1}, 0.4), Color::Hex(0xf39c12)); cairo_fill(cr);
      }), {10, 9, 10, 9});
  // The empty glyph leaves a plain disc.
  add("slider_knob", Paint(56, 56, CircleButton(yellow, [](cairo_t*, double) {})));
  add("mission_bar", Paint(128, 112, [&](cairo_t* cr, double w, double h) {
        // The shape is 40 taller than the image, so its lower corners are cut off: they would
        // begin at 152 - 36 = 116, below the 112 high image. Only the top looks rounded and the
        // sides run straight to the bottom edge.
        RoundRect(cr, 0, 0, w, h + 40, 36); cairo_set_source_rgba(cr, 0.16, 0.12, 0.1, 0.78); cairo_fill(cr);
        RoundRect(cr, 6, 6, w - 12, h + 40, 30); cairo_set_source_rgba(cr, 1, 1, 1, 0.08); cairo_fill(cr);
      }), {40, 0, 40, 40});
  add("icon_slot", Paint(104, 104, [&](cairo_t* cr, double w, double h) {
        RoundRect(cr, 4, 4, w - 8, h - 8, 20); SetSource(cr, cream); cairo_fill_preserve(cr);
        SetSource(cr, brown.Mix(cream, 0.4)); cairo_set_line_width(cr, 3); cairo_stroke(cr);
      }));
  // Level badges with their states.
  auto level = [&](Color c, int mark) {
    return Paint(96, 96, [=](cairo_t* cr, double w, double h) {
      // Runs the button painter directly on this context, so the mark lands on top of the finished
      // face. mark is 0 for none, 1 for a star, 2 for a lock.
      ButtonFace(c, 30)(cr, w, h);
      if (mark == 1) { StarPath(cr, w - 18, 18, 15, 7, 5, -M_PI / 2); cairo_set_source_rgb(cr, 1, 0.85, 0.2); cairo_fill(cr); }
      // Scaling to 0.6 and moving by 0.2 of the width centres the lock: on 96 it spans x 19.2 to
      // 76.8.
      if (mark == 2) { cairo_save(cr); cairo_translate(cr, w * 0.2, h * 0.18); cairo_scale(cr, 0.6, 0.6); LockShape(cr, w, h, Color::Hex(0xd9a441)); cairo_restore(cr); }
    });
  };
  add("level_open", level(blue, 0));
  add("level_current", level(yellow, 0));
  add("level_cleared", level(green, 1));
  add("level_locked", level(gray, 2));
  add("mark_episode_card", Paint(48, 48, [&](cairo_t* cr, double w, double h) {
        RoundRect(cr, 6, 3, w - 12, h - 6, 6); SetSource(cr, pink); cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1); cairo_set_line_width(cr, 3); cairo_stroke(cr);
        // The source is still the white of the border, so the star is white too.
        StarPath(cr, w / 2, h / 2, 10, 4.5, 5, -M_PI / 2); cairo_fill(cr);
      }));
  add("mark_gift", Paint(48, 48, [&](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 6, 16, w - 12, h - 20); SetSource(cr, red); cairo_fill(cr);
        cairo_rectangle(cr, 3, 10, w - 6, 10); SetSource(cr, red.Scaled(0.8)); cairo_fill(cr);
        cairo_rectangle(cr, w / 2 - 4, 10, 8, h - 14); SetSource(cr, yellow); cairo_fill(cr);
        // The bow keeps the ribbon's yellow. The line cairo adds between the two circles runs
        // level with their centres and encloses no extra area.
        cairo_arc(cr, w / 2 - 7, 8, 6, 0, 2 * M_PI); cairo_arc(cr, w / 2 + 7, 8, 6, 0, 2 * M_PI); cairo_fill(cr);
      }));
  // Lock mark and enter balloon of the lobby items.
  add("lock", Paint(120, 140, [&](cairo_t* cr, double w, double h) { LockShape(cr, w, h, Color::Hex(0xf2b33d)); }));
  add("balloon", Paint(220, 120, [&](cairo_t* cr, double w, double h) {
        RoundRect(cr, 4, 6, w - 8, h - 34, 40); cairo_set_source_rgba(cr, 0, 0, 0, 0.2); cairo_fill(cr);
        RoundRect(cr, 4, 2, w - 8, h - 34, 40); VerticalGradient(cr, 2, h - 32, Color::Hex(0xffe08a), yellow); cairo_fill(cr);
        // The tail starts at h - 33, one pixel above the body's lower edge at h - 32, so no seam
        // shows. Its flat yellow equals the colour at the end of the body's gradient.
        cairo_move_to(cr, w / 2 - 18, h - 33); cairo_line_to(cr, w / 2, h - 4); cairo_line_to(cr, w / 2 + 18, h - 33);
        cairo_close_path(cr); SetSource(cr, yellow); cairo_fill(cr);
        cairo_save(cr); cairo_translate(cr, w / 2, (h - 32) / 2 + 2); cairo_set_source_rgb(cr, 1, 1, 1);
        GPlay(cr, 22); cairo_restore(cr);
      }));
  // Stage marks: found ring, miss cross, hint pulse.
  add("mark_found", Paint(128, 128, [&](cairo_t* cr, double w, double) {
        cairo_arc(cr, w / 2, w / 2, w / 2 - 10, 0, 2 * M_PI); cairo_set_source_rgba(cr, 1, 0.35, 0.3, 1);
        cairo_set_line_width(cr, 10); cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9); cairo_set_line_width(cr, 3); cairo_stroke(cr);
      }));
  add("mark_miss", Paint(96, 96, [&](cairo_t* cr, double w, double) {
        cairo_translate(cr, w / 2, w / 2); cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // White at 18 goes under red at 11, which leaves a light edge of 3.5 on both sides of each
        // bar.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9); cairo_set_line_width(cr, 18); GClose(cr, 26);
        SetSource(cr, red); cairo_set_line_width(cr, 11); GClose(cr, 26);
      }));
  add("mark_hint", Paint(160, 160, [&](cairo_t* cr, double w, double) {
        // On 160 the glow starts at radius 32 with alpha 0, peaks at 0.85 near 65.6 and is gone at
        // 80. Inside 32 the first stop's zero alpha carries on, so the middle stays clear.
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, w / 2, w * 0.2, w / 2, w / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.5, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 0.9, 0.3, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.3, 0);
        cairo_set_source(cr, g); cairo_paint(cr); cairo_pattern_destroy(g);
      }));
  // Page indicator arrows and dots, toggles.
  add("arrow_off", Paint(40, 40, [&](cairo_t* cr, double, double) { cairo_translate(cr, 20, 20); cairo_set_line_width(cr, 6); cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND); cairo_set_source_rgba(cr, 1, 1, 1, 0.45); GArrow(cr, 12, 1); }));
  // Same geometry as arrow_off, so exchanging the two sprites changes the colour without moving
  // the arrow.
  add("arrow_on", Paint(40, 40, [&](cairo_t* cr, double, double) { cairo_translate(cr, 20, 20); cairo_set_line_width(cr, 6); cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND); SetSource(cr, yellow); GArrow(cr, 12, 1); }));
  add("dot_off", Paint(24, 24, [&](cairo_t* cr, double, double) { cairo_arc(cr, 12, 12, 8, 0, 2 * M_PI); cairo_set_source_rgba(cr, 1, 1, 1, 0.45); cairo_fill(cr); }));
  add("dot_on", Paint(24, 24, [&](cairo_t* cr, double, double) { cairo_arc(cr, 12, 12, 10, 0, 2 * M_PI); SetSource(cr, yellow); cairo_fill(cr); }));
  add("toggle_on", Paint(104, 56, [&](cairo_t* cr, double w, double h) {
        RoundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2); SetSource(cr, green); cairo_fill(cr);
        // The knob's centre is half the height from the right end, 76 of 104; toggle_off mirrors
        // it at 28. Both have radius 21 in a 52 high pill.
        cairo_arc(cr, w - h / 2, h / 2, h / 2 - 7, 0, 2 * M_PI); cairo_set_source_rgb(cr, 1, 1, 1); cairo_fill(cr);
      }));
  add("toggle_off", Paint(104, 56, [&](cairo_t* cr, double w, double h) {
        RoundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2); SetSource(cr, gray); cairo_fill(cr);
        cairo_arc(cr, h / 2, h / 2, h / 2 - 7, 0, 2 * M_PI); cairo_set_source_rgb(cr, 1, 1, 1); cairo_fill(cr);
      }));
  // The stage's keyboard and controller cursor: a ring with a cross, dark under light.
  add("cursor", Paint(96, 96, [&](cairo_t* cr, double w, double) {
        const double c = w / 2;
        // The whole figure is drawn twice, dark at 9 and then yellow at 4.5, so a dark edge of
        // 2.25 keeps it readable on bright pictures.
        for (int pass = 0; pass < 2; ++pass) {
          if (pass == 0)
            cairo_set_source_rgba(cr, 0.1, 0.08, 0.05, 0.75);
          else
            SetSource(cr, yellow);
          cairo_set_line_width(cr, pass == 0 ? 9 : 4.5);
          cairo_new_path(cr);
          cairo_arc(cr, c, c, 28, 0, 2 * M_PI);
          cairo_stroke(cr);
          for (int i = 0; i < 4; ++i) {
            // i selects right, left, down, up. Each arm runs from 14 to 42 and crosses the ring at
            // 28, which leaves the aimed point uncovered.
            const double dx = i == 0 ? 1 : i == 1 ? -1 : 0, dy = i == 2 ? 1 : i == 3 ? -1 : 0;
            cairo_move_to(cr, c + dx * 14, c + dy * 14);
            cairo_line_to(cr, c + dx * 42, c + dy * 42);
            cairo_stroke(cr);
          }
        }
      }));
  add("select_frame", Paint(96, 96, [&](cairo_t* cr, double w, double h) {
        // Only the edge is stroked, so whatever lies inside the frame stays visible.
        RoundRect(cr, 4, 4, w - 8, h - 8, 18); SetSource(cr, yellow); cairo_set_line_width(cr, 7); cairo_stroke(cr);
      }), {28, 28, 28, 28});
  return out;
}

std::vector<SheetSprite> DrawSplashMasks(int size) {
  // Six shapes: blob, star, heart, flower, cloud, drop. Alpha falls from the centre to the rim.
  std::vector<SheetSprite> out;
  // The shapes below capture c and R by reference, so they can be used only while this function
  // runs.
  const double c = size / 2.0, R = size * 0.46;
  auto fillRadial = [&](cairo_t* cr) {
    // The gradient ends a little beyond R: at R itself alpha is 1 - 0.7 / 1.05, about 0.33, so the
    // rim stays visible.
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, R * 1.05);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  };
  std::vector<std::function<void(cairo_t*)>> shapes = {
      [&](cairo_t* cr) {  // blob
        for (int i = 0; i <= 72; ++i) {
          // The radius varies between 0.72 R and R. The waves have whole counts of 3 and 5 per
          // turn, so the last point, at a full turn, meets the first.
          double a = i * 2 * M_PI / 72, r = R * (0.86 + 0.08 * std::sin(3 * a + 0.5) + 0.06 * std::sin(5 * a + 1.3));
          if (i == 0) cairo_move_to(cr, c + r * std::cos(a), c + r * std::sin(a)); else cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
        }
        cairo_close_path(cr);
      },
      [&](cairo_t* cr) { StarPath(cr, c, c, R, R * 0.55, 7, -M_PI / 2); },
      [&](cairo_t* cr) {  // heart
        cairo_move_to(cr, c, c + R * 0.95);
        // The second curve mirrors the first about the vertical axis: up the left side from the
        // tip to the notch, then down the right.
        cairo_curve_to(cr, c - R * 1.3, c + R * 0.1, c - R * 0.7, c - R * 1.1, c, c - R * 0.45);
        cairo_curve_to(cr, c + R * 0.7, c - R * 1.1, c + R * 1.3, c + R * 0.1, c, c + R * 0.95);
        cairo_close_path(cr);
      },
      [&](cairo_t* cr) {  // flower
        for (int i = 0; i < 6; ++i) {
          double a = i * M_PI / 3;
          // Without a new sub path cairo would join each petal to the previous one with a straight
          // line. Petals reach 0.98 R, and the disc added after the loop closes the middle.
          cairo_new_sub_path(cr);
          cairo_arc(cr, c + R * 0.52 * std::cos(a), c + R * 0.52 * std::sin(a), R * 0.46, 0, 2 * M_PI);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c, R * 0.5, 0, 2 * M_PI);
      },
      [&](cairo_t* cr) {  // cloud
        // Each row is x, y and radius as fractions of R, measured from the centre.
        double pts[5][3] = {{-0.45, 0.15, 0.42}, {0.0, -0.2, 0.55}, {0.45, 0.1, 0.45}, {-0.15, 0.35, 0.45}, {0.25, 0.38, 0.42}};
        for (auto& p : pts) { cairo_new_sub_path(cr); cairo_arc(cr, c + p[0] * R, c + p[1] * R, p[2] * R, 0, 2 * M_PI); }
      },
      [&](cairo_t* cr) {  // drop
        cairo_move_to(cr, c, c - R);
        cairo_curve_to(cr, c + R * 0.2, c - R * 0.5, c + R * 0.85, c, c + R * 0.8, c + R * 0.35);
        // Cairo links the curve's end to the arc's start with a short line. With y growing
        // downwards, 0 to pi goes round the bottom to the left side.
        cairo_arc(cr, c, c + R * 0.3, R * 0.8, 0, M_PI);
        cairo_curve_to(cr, c - R * 0.85, c, c - R * 0.2, c - R * 0.5, c, c - R);
        cairo_close_path(cr);
      },
  };
  for (size_t i = 0; i < shapes.size(); ++i) {
    Image img = Paint(size, size, [&](cairo_t* cr, double, double) {
      // The flower and cloud are made of overlapping circles; the winding rule fills them as one
      // area, where even-odd would leave holes at the overlaps.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      // The shape has to come first: it only leaves a path, which fillRadial then fills and
      // clears.
      shapes[i](cr);
      fillRadial(cr);
    });
    out.push_back({"splash_" + std::to_string(i), std::move(img), {0.5, 0.5}, {0, 0, 0, 0}});
  }
  return out;
}

Image DrawTouchRing(int size) {
  return Paint(size, size, [](cairo_t* cr, double w, double) {
    double c = w / 2;
    // White throughout; only alpha changes. With size 128 the ring begins at radius 35.2, is
    // strongest near 51 and fades out at 64, the image's edge. The centre stays transparent.
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, c * 0.55, c, c, c);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.75, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  });
}

}  // namespace Contentgen
