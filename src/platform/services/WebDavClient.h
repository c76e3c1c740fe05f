// WebDavClient: the cloud copy's transport. Reads the cloud settings file of the user folder
// and talks to a WebDAV collection (nginx's DAV module, Apache mod_dav, any standard server)
// over libcurl, HTTP or HTTPS, with basic authentication.
//
// The settings file "cloud.json" (in the user data folder):
//   {"url": "https://host/dav/tuffle/",   the collection the saved games live in
//    "user": "...", "password": "...",
//    "caFile": "/path/ca.pem",             optional: trust this CA too (a self-signed server)
//    "connectTimeoutSeconds": 5, "timeoutSeconds": 20}   optional, 0.1 .. 300
// It holds a password, so it must be the user's own and readable by the owner only (mode 0600
// or stricter); any other file is refused with a line saying why, and cloud saves stay off. The
// password is never written to the log or anywhere else: log lines name the address only, and
// an address with a user or password inside it is refused.
//
// Certificates are always verified (the system's CAs, plus caFile when given). Redirects are not
// followed, so the credentials go to the configured server only. Every request blocks its
// caller for at most the time-out: call it on a worker thread (WebDavGameService does).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace Engine {

struct CloudSettings {
  std::string url;  // the collection, ending in '/'
  std::string user;
  std::string password;
  std::string caFile;
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds timeout{20000};
};

enum class CloudSettingsRead { Missing, Ok, Refused };

// Reads the settings file at path. Missing: no file (cloud saves off, nothing logged). Refused:
// the file is unsafe or malformed; why says so (never the password).
CloudSettingsRead ReadCloudSettings(const std::string& path, CloudSettings& out, std::string& why);
// <user data folder>/cloud.json
std::string CloudSettingsPath();

struct WebDavResponse {
  enum class Outcome {
    Ok,            // 2xx
    NotFound,      // 404
    Unauthorized,  // 401, 403
    ServerError,   // 5xx
    Refused,       // any other answer
    Timeout,       // no whole answer within the time-out
    Unreachable,   // no connection (refused, no route, unknown host, TLS failure)
    TooLarge,      // the body is larger than asked for
    Broken,        // the connection dropped or the answer was malformed
  };
  Outcome outcome = Outcome::Broken;
  long httpCode = 0;
  std::string body;
  std::string error;  // curl's text or the status line, for the log
  bool ok() const { return outcome == Outcome::Ok; }
  // "HTTP 401", "time-out (...)", for log lines.
  std::string Describe() const;
};

class WebDavClient {
 public:
  explicit WebDavClient(CloudSettings settings);

  // Names are single path segments of the collection (the game checks them first).
  WebDavResponse Get(const std::string& name, size_t maxBytes) const;
  WebDavResponse Put(const std::string& name, const std::string& body) const;
  // Renames a document of the collection, replacing the target (one step on the server, so a
  // reader sees the old document or the new one, never half of it).
  WebDavResponse Move(const std::string& from, const std::string& to) const;
  WebDavResponse Delete(const std::string& name) const;
  // Creates the collection itself (MKCOL of the address).
  WebDavResponse MakeCollection() const;

  const std::string& url() const { return _settings.url; }

 private:
  WebDavResponse Perform(const char* method, const std::string& address, const std::string* body, size_t maxBytes,
                         const std::string& destination) const;

  CloudSettings _settings;
};

}  // namespace Engine
