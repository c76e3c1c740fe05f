// Text: a label drawn with a font of the FontLibrary (by name: "Sans", "Sans-KR", ...), at a
// font size in canvas units, with alignment, line spacing, wrap and overflow and optional best
// fit. It keeps its layout and lays out again only when the text, font, size or rectangle
// change. It answers the laid-out width (the widest line) and the sum of the laid-out
// characters' widths that aligners need, and acts as a layout element (preferred width: the
// unwrapped text; preferred height: the text wrapped to the current width).
// Text is drawn axis-aligned at the element's position and scale (a rotated label draws
// unrotated).
#pragma once

#include <string>

#include "platform/render/TextLayout.h"
#include "platform/ui/EnumJson.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"

namespace Engine {

ENGINE_JSON_ENUM(TextAnchor, {{TextAnchor::UpperLeft, "UpperLeft"},
                              {TextAnchor::UpperCenter, "UpperCenter"},
                              {TextAnchor::UpperRight, "UpperRight"},
                              {TextAnchor::MiddleLeft, "MiddleLeft"},
                              {TextAnchor::MiddleCenter, "MiddleCenter"},
                              {TextAnchor::MiddleRight, "MiddleRight"},
                              {TextAnchor::LowerLeft, "LowerLeft"},
                              {TextAnchor::LowerCenter, "LowerCenter"},
                              {TextAnchor::LowerRight, "LowerRight"}})
ENGINE_JSON_ENUM(HorizontalWrapMode,
                 {{HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}})
ENGINE_JSON_ENUM(VerticalWrapMode,
                 {{VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"}})

class Text : public Graphic, public ILayoutElement {
 public:
  std::string text;
  std::string font = "Sans";
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  template <class V>
  void VisitFields(V& v) {
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("lineSpacing", lineSpacing);
    v("horizontalOverflow", horizontalOverflow);
    v("verticalOverflow", verticalOverflow);
    v("resizeTextForBestFit", resizeTextForBestFit);
    v("resizeTextMinSize", resizeTextMinSize);
    v("resizeTextMaxSize", resizeTextMaxSize);
  }
  ENGINE_SERIALIZED_FIELDS(Graphic)

  void SetText(std::string value) { text = std::move(value); }

  // The layout in canvas units for the current rectangle (none without fonts).
  const TextLayout* GetLayout() const;
  // The widest laid-out line, canvas units.
  float laidOutWidth() const;
  // The sum of the advances of every laid-out character, canvas units.
  float CharacterWidthSum() const;

  float preferredWidth() const override;
  float preferredHeight() const override;

  void Draw(UiDrawContext& ctx) override;

 private:
  TextSettings Settings(float scale, float boxWidth, float boxHeight) const;
  struct Cache {
    std::string text, font;
    TextSettings settings;
    TextLayout layout;
    bool valid = false;
  };
  // Lays out into cache when anything changed; false without fonts.
  bool Layout(Cache& cache, const TextSettings& settings) const;
  mutable Cache _measure;
  mutable Cache _draw;
};

}  // namespace Engine

ENGINE_JSON_ENUM_NAME(Engine::TextAnchor)
ENGINE_JSON_ENUM_NAME(Engine::HorizontalWrapMode)
ENGINE_JSON_ENUM_NAME(Engine::VerticalWrapMode)
