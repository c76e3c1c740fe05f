/*
 * Passes each stage diagnostic line, unchanged, to the matching WLDebug call for its severity.
 */
#include "stage/StageLog.h"

#include "frame/WLDebug.h"

namespace WenloSoft::StageLog {

void Info(std::string_view text) { WLDebug::Log(text); }
void Warning(std::string_view text) { WLDebug::LogWarning(text); }
void Error(std::string_view text) { WLDebug::LogError(text); }

}  // namespace WenloSoft::StageLog
