// The progress rule of a clear: clearing the newest stage (selectLevel = highestLevel) raises
// both by one and sets isClearedNewLevel; replaying an earlier stage changes nothing. Used by
// IngameManager's clear; the caller saves the record in both cases.
#pragma once

namespace WenloSoft {

class AccountProperties;

// Answers true when the progress moved on.
bool ApplyStageClearProgress(AccountProperties& record);

}  // namespace WenloSoft
