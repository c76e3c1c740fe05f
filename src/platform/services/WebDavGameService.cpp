/*
 * Keeps saved games as documents on a WebDAV server, with the work done in jobs on one cloud queue
 * and each result posted to the main thread. Opening fetches the document, settles a conflict if
 * there is one, and stores the bytes and revision under a new handle. Reading serves those stored
 * bytes; committing uses up the handle, fetches again and compares revisions to notice a save made
 * elsewhere. The mutex guards the open documents and is not held during requests. The factory at
 * the end falls back to the local service when there are no usable cloud settings.
 */
#include "platform/services/WebDavGameService.h"

#include <random>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/LocalTime.h"

namespace Engine {
namespace {

// Two 32-bit random numbers as 16 hex digits, so devices uploading the same game at once do not
// write to the same temporary document.
std::string UploadSuffix() {
  std::random_device device;
  return fmt::format(".upload-{:08x}{:08x}", device(), device());
}

}  // namespace

WebDavGameService::WebDavGameService(CloudSettings settings, std::string folder)
    : LocalGameService(std::move(folder)), _client(std::move(settings)) {
  // Addresses on this machine are exempt, since their traffic does not leave it. Other plain http
  // addresses are warned about but still used.
  if (_client.url().rfind("http://", 0) == 0 && _client.url().rfind("http://127.", 0) != 0 &&
      _client.url().rfind("http://localhost", 0) != 0)
    Log::Warning("cloud save: " + _client.url() + " is plain http: the password travels unencrypted");
  Log::Info("cloud save: saved games go to " + _client.url());
}

// Queued jobs capture this, so they must finish while the client and the open documents still
// exist.
WebDavGameService::~WebDavGameService() { _cloudQueue.WaitIdle(); }

// The cloud queue is separate from the base class's own work, so both are waited for.
void WebDavGameService::WaitIdle() {
  _cloudQueue.WaitIdle();
  LocalGameService::WaitIdle();
}

// Logs a failed request and maps it to the status the game sees. Every outcome but a time-out or
// refused credentials becomes InternalError, so the log line is where the cause can be found.
SavedGameStatus WebDavGameService::Failed(const char* what, const std::string& name, const WebDavResponse& response) {
  Log::Error(fmt::format("cloud save: {} \"{}\" at {}: {}", what, name, _client.url(), response.Describe()));
  switch (response.outcome) {
    case WebDavResponse::Outcome::Timeout: return SavedGameStatus::TimeoutError;
    case WebDavResponse::Outcome::Unauthorized: return SavedGameStatus::AuthenticationError;
    default: return SavedGameStatus::InternalError;
  }
}

// Renames an unusable document on the server, so its content can still be looked at and the name
// is free for a new save. The time in the target name keeps several such documents of one game
// apart.
void WebDavGameService::KeepAside(const std::string& name, const char* why) {
  std::string target = fmt::format("{}.corrupt-{}", name, LocalTime::NowUnixMillis());
  WebDavResponse moved = _client.Move(name, target);
  if (moved.ok())
    Log::Error(fmt::format("cloud save: \"{}\" {}; it was moved aside to \"{}\"", name, why, target));
  else
    Log::Error(fmt::format("cloud save: \"{}\" {} and could not be moved aside ({}); it is left as it is", name, why,
                           moved.Describe()));
}

// A missing, oversized or damaged document gives an empty slot with revision 0, so the game can
// start a new save. Request failures and newer documents set an error status, which stops callers
// before they upload.
WebDavGameService::Fetched WebDavGameService::Fetch(const std::string& name) {
  Fetched fetched;
  WebDavResponse response = _client.Get(name, kMaxDocumentBytes);
  if (response.outcome == WebDavResponse::Outcome::NotFound) return fetched;  // nothing saved yet
  if (response.outcome == WebDavResponse::Outcome::TooLarge) {
    // The formatted text is a temporary that lives until this call returns, long enough for the
    // pointer.
    KeepAside(name, fmt::format("is larger than {} bytes", kMaxDocumentBytes).c_str());
    return fetched;
  }
  if (!response.ok()) {
    fetched.status = Failed("reading", name, response);
    return fetched;
  }
  Json::ParseError error;
  std::optional<Json::Value> value = Json::Parse(response.body, &error);
  // Text that does not parse counts as damaged without looking further.
  SavedGameDocument::ReadResult read =
      value ? SavedGameDocument::FromJson(*value, kMaxSavedGameBytes, fetched.slot) : SavedGameDocument::ReadResult::Damaged;
  switch (read) {
    case SavedGameDocument::ReadResult::Ok:
      break;
    case SavedGameDocument::ReadResult::Newer:
      Log::Error(fmt::format("cloud save: \"{}\" at {} was written by a newer version of the game; it is left as it is "
                             "(update the game to use it)",
                             name, _client.url()));
      fetched.status = SavedGameStatus::InternalError;
      break;
    case SavedGameDocument::ReadResult::Damaged:
      KeepAside(name, value ? "is not a saved game" : ("is not JSON (" + error.ToString() + ")").c_str());
      // Reading may have filled some fields before it failed; they must not pass for a saved game.
      fetched.slot = SavedGameSlot{};
      break;
  }
  return fetched;
}

// Writes the whole document under a temporary name, then renames it over the real one, so an
// upload that breaks off leaves the old document in place.
SavedGameStatus WebDavGameService::Upload(const std::string& name, const SavedGameSlot& slot) {
  std::string body = Json::Write(SavedGameDocument::ToJson(name, slot));
  std::string temporary = name + UploadSuffix();
  if (!_collectionMade) {
    // The collection may not exist yet (servers answer a PUT into a missing one with 409 or
    // 500): made once a run; 405 means it is there already. A failure here shows in the PUT.
    WebDavResponse made = _client.MakeCollection();
    // After any other answer the flag stays false and the next upload tries again.
    _collectionMade = made.ok() || made.httpCode == 405;
  }
  WebDavResponse put = _client.Put(temporary, body);
  if (!put.ok()) {
    _client.Delete(temporary);  // a half upload must not stay behind; the old copy is untouched
    return Failed("writing", name, put);
  }
  WebDavResponse moved = _client.Move(temporary, name);
  if (!moved.ok()) {
    // The upload was complete but did not get its name; without this it would stay in the
    // collection.
    _client.Delete(temporary);
    return Failed("replacing", name, moved);
  }
  return SavedGameStatus::Success;
}

void WebDavGameService::OpenSavedGame(const std::string& name, ConflictPolicy policy, OpenDone onDone) {
  // The job runs after this method has returned, so it captures copies of the arguments.
  _cloudQueue.Run([this, name, policy, onDone = std::move(onDone)] {
    SavedGameStatus status = SavedGameStatus::Success;
    SavedGameMetadata game;
    if (!IsSignedIn()) {
      Log::Warning("GameService: opening a saved game needs a signed-in player");
      status = SavedGameStatus::AuthenticationError;
    } else if (!SavedGamesEnabled()) {
      Log::Error("GameService: saved games are not enabled in the configuration");
      status = SavedGameStatus::InternalError;
    } else if (!IsValidSavedGameName(name)) {
      Log::Error(fmt::format("GameService: refused the saved-game name \"{}\"", name.substr(0, 120)));
      status = SavedGameStatus::BadInputError;
    } else {
      Fetched fetched = Fetch(name);
      status = fetched.status;
      SavedGameSlot& slot = fetched.slot;
      if (status == SavedGameStatus::Success && slot.conflict) {
        bool conflictWins = SavedGameDocument::ConflictWins(policy, slot.current, *slot.conflict);
        SavedGameSlot loser;
        // Copied before the next line overwrites current; the other order would keep the winner
        // twice and lose the other copy.
        loser.current = conflictWins ? slot.current : *slot.conflict;
        if (conflictWins) slot.current = std::move(*slot.conflict);
        slot.conflict.reset();
        // The copy that loses is kept as a document of its own before the winner replaces both.
        std::string kept = fmt::format("{}.conflict-{}", name, LocalTime::NowUnixMillis());
        WebDavResponse put = _client.Put(kept, Json::Write(SavedGameDocument::ToJson(kept, loser)));
        // The document under the game's own name is unchanged at this point and still holds both
        // copies, so the next open can try again.
        if (!put.ok()) {
          status = Failed("keeping the other copy of", name, put);
        } else {
          Log::Warning(fmt::format("cloud save: \"{}\" held two copies; kept the one saved at {} with played time "
                                   "{} ms, the other is kept as \"{}\"",
                                   name, slot.current.modifiedUnixMillis, slot.current.playedTimeMillis, kept));
          // Settling a conflict counts as a change. If the revision was 4 it becomes 5, and
          // another device that opened the game at 4 will find its handle stale when it commits.
          ++slot.revision;
          status = Upload(name, slot);
        }
      }
      if (status == SavedGameStatus::Success) {
        // Reached only when any conflict has been settled and uploaded. The stored revision is the
        // one now on the server, which the commit compares against.
        std::lock_guard lock(_openMutex);
        uint64_t handle = _nextHandle++;
        _openDocuments[handle] = {name, slot.revision, slot.current.data};
        game = SavedGameDocument::MetadataOf(name, slot.current, handle);
      }
    }
    MainThread::Post([onDone, status, game] {
      if (onDone) onDone(status, game);
    });
  });
}

// Makes no request: the bytes are those seen at the open, even if the server has changed since.
// Reading leaves the handle open, so it can be read again and then committed. An unknown or
// already committed handle gives BadInputError.
void WebDavGameService::ReadSavedGame(const SavedGameMetadata& game, ReadDone onDone) {
  _cloudQueue.Run([this, handle = game.handle, onDone = std::move(onDone)] {
    SavedGameStatus status = SavedGameStatus::Success;
    std::string bytes;
    if (!IsSignedIn()) {
      status = SavedGameStatus::AuthenticationError;
    } else {
      std::lock_guard lock(_openMutex);
      auto it = _openDocuments.find(handle);
      if (it == _openDocuments.end()) status = SavedGameStatus::BadInputError;
      else bytes = it->second.data;
    }
    MainThread::Post([onDone, status, bytes = std::move(bytes)] {
      if (onDone) onDone(status, bytes);
    });
  });
}

void WebDavGameService::CommitSavedGame(const SavedGameMetadata& game, const SavedGameUpdate& update,
                                        std::string bytes, CommitDone onDone) {
  // The lambda is mutable because the captured bytes are moved out later; a const capture would be
  // copied.
  _cloudQueue.Run([this, handle = game.handle, update, bytes = std::move(bytes), onDone = std::move(onDone)]() mutable {
    SavedGameStatus status = SavedGameStatus::Success;
    SavedGameMetadata committed;
    std::optional<OpenDocument> open;
    if (!IsSignedIn()) {
      status = SavedGameStatus::AuthenticationError;
    } else if (bytes.size() > kMaxSavedGameBytes) {
      Log::Error(fmt::format("GameService: a saved game of {} bytes is larger than {}", bytes.size(), kMaxSavedGameBytes));
      status = SavedGameStatus::BadInputError;
    } else {
      std::lock_guard lock(_openMutex);
      auto it = _openDocuments.find(handle);
      if (it == _openDocuments.end()) {
        status = SavedGameStatus::BadInputError;  // never opened, or already committed
      } else {
        // The handle is used up before any request, so after a failed upload the game must be
        // opened again. A signed-out player or oversized data does not get here and leaves the
        // handle open.
        open = std::move(it->second);
        _openDocuments.erase(it);
      }
    }
    if (open) {
      // Fetched again because another device may have saved since the open; the revision kept with
      // the handle cannot show that.
      Fetched fetched = Fetch(open->name);
      status = fetched.status;
      if (status == SavedGameStatus::Success) {
        SavedGameSlot& slot = fetched.slot;
        SavedGameCopy copy{update.description, update.playedTime.count(), LocalTime::NowUnixMillis(), std::move(bytes)};
        // Opened at 7 and still 7 on the server: the new copy replaces current and the revision
        // becomes 8. If the server is at 8, the new copy goes beside current and the revision
        // becomes 9. A new game compares 0 with 0 and is stored as 1.
        if (slot.revision == open->revision) {
          slot.current = copy;
        } else {
          // Saved from elsewhere since this handle was opened: both copies stay, the next open
          // keeps one by its policy and the other beside it.
          Log::Warning(fmt::format("cloud save: \"{}\" changed on the server since it was opened; both copies are kept",
                                   open->name));
          slot.conflict = copy;
        }
        ++slot.revision;
        status = Upload(open->name, slot);
        // Uses copy once more, which is why it was not moved into the slot. The metadata carries 0
        // in place of the spent handle.
        if (status == SavedGameStatus::Success) committed = SavedGameDocument::MetadataOf(open->name, copy, 0);
      }
    }
    MainThread::Post([onDone, status, committed] {
      if (onDone) onDone(status, committed);
    });
  });
}

// Refused settings are logged because the player set up cloud saves and would otherwise not learn
// that they are off. A missing file is normal and stays silent; both cases end with the local
// service.
std::unique_ptr<LocalGameService> CreateGameService(std::string folder) {
  CloudSettings settings;
  std::string why;
  switch (ReadCloudSettings(CloudSettingsPath(), settings, why)) {
    case CloudSettingsRead::Ok:
      return std::make_unique<WebDavGameService>(std::move(settings), std::move(folder));
    case CloudSettingsRead::Refused:
      Log::Error("cloud save is off: " + why + "; saved games stay on this machine");
      break;
    case CloudSettingsRead::Missing:
      break;
  }
  return std::make_unique<LocalGameService>(std::move(folder));
}

}  // namespace Engine
