/*
 * Keeps one process-wide callback in a function-local static; replacing it hands back the old one,
 * and notes without one go nowhere.
 */
#include "pack/CheckNotes.h"

namespace Pack {

namespace {
NoteSink& Sink() {
  static NoteSink sink;
  return sink;
}
}  // namespace

NoteSink SetNoteSink(NoteSink sink) {
  NoteSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

bool NotesWanted() { return static_cast<bool>(Sink()); }

void Note(const std::string& note) {
  if (Sink()) Sink()(note);
}

}  // namespace Pack
