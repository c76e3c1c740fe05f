/*
 * Keeps a time label and a date label on the device's local time while the element is enabled.
 * Awake finds the labels, OnEnable starts a coroutine that rewrites them about once a second, and
 * OnDisable stops it; a label that was not found is skipped.
 */
#include "player/CurrentDate.h"

#include <string_view>

#include <fmt/format.h>

#include "platform/device/LocalTime.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "player/DateText.h"
#include "player/PlayerLog.h"

namespace WenloSoft {

namespace {

// The first label named `name` in the subtree, depth first, active or not.
Engine::Text* FindLabel(const Engine::GameObject& root, std::string_view name) {
  for (const auto& child : root.children()) {
    // A child with the right name but no Text does not end the search; its own children are
    // searched next.
    if (child->name() == name)
      if (auto* text = child->GetComponent<Engine::Text>()) return text;
    if (auto* text = FindLabel(*child, name)) return text;
  }
  return nullptr;
}

}  // namespace

void CurrentDate::Awake() {
  _txtTime = FindLabel(*gameObject(), "_txtTime");
  _txtDate = FindLabel(*gameObject(), "_txtDate");
  if (!_txtTime || !_txtDate)
    PlayerLog::Error(
        fmt::format("CurrentDate {}: no label _txtTime or _txtDate below it", gameObject()->Path()));
}

void CurrentDate::OnEnable() {
  _loop = StartRoutine(RefreshLoop());
}

void CurrentDate::OnDisable() {
  if (_loop) StopRoutine(_loop);
  _loop = {};
}

void CurrentDate::Refresh() {
  const Engine::LocalDateTime now = Engine::LocalTime::Now();
  if (_txtTime) _txtTime->SetText(DateText::TimeLine(now));
  if (_txtDate) _txtDate->SetText(DateText::DateLine(now));
}

Engine::Routine CurrentDate::RefreshLoop() {
  for (;;) {
    // Refreshes before waiting, so re-enabling does not leave the old time up for another second.
    Refresh();
    co_await Engine::WaitSecondsRealtime(1.0);
  }
}

}  // namespace WenloSoft
