// Keeps FFmpeg's own diagnostics off stderr: the clip and video loaders write one line of
// their own through Engine::Log naming the file and the reason, which is what a content author
// needs; FFmpeg's per-packet chatter about damaged input would drown it. Used by AudioClip and
// VideoPlayer.
#pragma once

namespace Engine {
void QuietFfmpegLog();
}
