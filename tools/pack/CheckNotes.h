// Notes of tuffle-pack check: the measured values behind a pass's verdict (the contrast of every
// piece, ...), for a content author tuning the art. They are not faults and change no exit
// status; they go to the installed sink (check --verbose prints them), and nowhere otherwise.
// Used by the content passes (ContentChecks.h) and their tests.
#pragma once

#include <functional>
#include <string>

namespace Pack {

using NoteSink = std::function<void(const std::string& note)>;

// Installs the sink; answers the previous one. With none installed notes are dropped.
NoteSink SetNoteSink(NoteSink sink);
// True when a sink is installed (a pass may skip composing notes nobody reads).
bool NotesWanted();
void Note(const std::string& note);

}  // namespace Pack
