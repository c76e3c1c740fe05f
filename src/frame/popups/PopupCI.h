// PopupCI: the brand-credit screen. When created it puts one of three credit lines on its
// label "_textCredit", chosen by the system's language: one for Indonesian, Thai and
// Traditional Chinese, one for Korean, one for every other language. It derives from the popup
// base so that a screen may show it through the popup stack; the title's company card places
// it directly.
#pragma once

#include <string>
#include <string_view>

#include "frame/popups/AbstractPopup.h"

namespace WenloSoft {

class WLText;

class PopupCI : public AbstractPopup {
 public:
  static constexpr const char* CREDIT_REGIONAL = "Tuffle · WenloSoft · published with regional partners";
  static constexpr const char* CREDIT_KOREA = "터플 · 웬로소프트";
  static constexpr const char* CREDIT_DEFAULT = "Tuffle · WenloSoft";

  WLText* _textCredit = nullptr;

  // The credit line for a system language tag ("id-ID", "th", "zh-Hant-TW", "ko-KR", ...).
  static std::string_view CreditLine(std::string_view systemTag);

  void WenloAwake() override;
};

}  // namespace WenloSoft
