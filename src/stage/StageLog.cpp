#include "stage/StageLog.h"

#include "platform/core/Log.h"

namespace WenloSoft::StageLog {

void Info(std::string_view text) { Engine::Log::Info(text); }
void Warning(std::string_view text) { Engine::Log::Warning(text); }
void Error(std::string_view text) { Engine::Log::Error(text); }

}  // namespace WenloSoft::StageLog
