// WebDavGameService: the game service whose saved games live on a WebDAV server (the cloud
// copy), configured by the user folder's cloud settings file (WebDavClient.h). Sign-in, the
// profile and achievements stay those of the local service; only the saved games travel.
//
// A saved game is one document of the collection, named as the saved game ("TuffleSaveData.txt"),
// in the stored form of SavedGameDocument (description, played time, time of the save, data). A
// commit writes the whole document under a temporary name and then moves it over the old one,
// so a dropped upload leaves the previous copy whole on the server.
//
// Conflicts: a commit through a handle whose document changed on the server since the open (a
// save from another device in between) does not overwrite that copy; both are kept in the
// document and the next open keeps one of the two by the policy, as the local service does.
// The copy that loses is not dropped: it is written beside it as "<name>.conflict-<time>" and
// named in the log. A document that cannot be read (not JSON, too large, damaged) is moved
// aside on the server as "<name>.corrupt-<time>"; one written by a newer game is left alone and
// its opening fails, so an older game never writes over it.
//
// Every request runs on this service's worker thread (so a dead server never holds a frame) and
// its completion is posted to the main thread. Time-outs come from the settings file. Answers:
// no answer in time → TimeoutError; 401/403 → AuthenticationError; anything else that fails →
// InternalError, with a log line naming the address and the fault (never the password).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/device/BackgroundQueue.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/WebDavClient.h"

namespace Engine {

class WebDavGameService : public LocalGameService {
 public:
  // Documents larger than this are not read (two copies of the largest saved game in base64).
  static constexpr size_t kMaxDocumentBytes = kMaxSavedGameBytes * 3 + (1u << 16);

  WebDavGameService(CloudSettings settings, std::string folder = {});
  ~WebDavGameService() override;

  void OpenSavedGame(const std::string& name, ConflictPolicy policy, OpenDone onDone) override;
  void ReadSavedGame(const SavedGameMetadata& game, ReadDone onDone) override;
  void CommitSavedGame(const SavedGameMetadata& game, const SavedGameUpdate& update, std::string bytes,
                       CommitDone onDone) override;
  void WaitIdle() override;

  const std::string& CloudUrl() const { return _client.url(); }

 private:
  struct OpenDocument {
    std::string name;
    int64_t revision = 0;
    std::string data;
  };
  struct Fetched {
    SavedGameStatus status = SavedGameStatus::Success;
    SavedGameSlot slot;
  };

  Fetched Fetch(const std::string& name);
  SavedGameStatus Upload(const std::string& name, const SavedGameSlot& slot);
  SavedGameStatus Failed(const char* what, const std::string& name, const WebDavResponse& response);
  void KeepAside(const std::string& name, const char* why);

  WebDavClient _client;
  std::mutex _openMutex;
  std::map<uint64_t, OpenDocument> _openDocuments;
  uint64_t _nextHandle = 1;
  bool _collectionMade = false;  // worker thread only
  BackgroundQueue _cloudQueue{"CloudSave"};  // last: its thread stops before the state goes
};

// The game service of this run: the cloud one when the user folder's cloud settings file is
// there and sound, else the local one (a refused settings file is logged with its reason and
// the local service takes over; nothing the player has is touched). folder as LocalGameService.
std::unique_ptr<LocalGameService> CreateGameService(std::string folder = {});

}  // namespace Engine
