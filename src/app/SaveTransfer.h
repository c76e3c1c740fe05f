// SaveTransfer: `tuffle --export-save FILE` and `tuffle --import-save FILE`, the offline way to
// carry progress between machines. Both write or read the user-data text (player/UserDataText.h)
// and run without a window or a question; they answer the process's exit code.
//
// Export writes the text of the user folder's record to FILE (atomically). Import reads FILE and
// checks it whole before anything is replaced; a refused file changes nothing. It then keeps the
// record as it was as "progress-before-import-<time>.json" in the user folder (itself a file
// --import-save takes back), and takes the file's identifier, level, stage-clear list and
// watched-video episode into the record, keeping the record's own wallpaper and music lists and
// hint flag (as the cloud load does), in one commit of the settings store.
// Exit codes: 0 done, 1 refused or failed (a line on stderr says why).
#pragma once

#include <string>

namespace WenloSoft::App {

int ExportSave(const std::string& userDir, const std::string& file);
int ImportSave(const std::string& userDir, const std::string& file);

}  // namespace WenloSoft::App
