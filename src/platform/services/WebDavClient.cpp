/*
 * Loads and checks the cloud settings, then carries out single HTTP requests against the
 * configured collection. The reader hands over settings only when every check has passed, with an
 * address that ends in a slash, and the request methods rely on that when they append a document
 * name. They all go through Perform, which uses a new curl handle for each request and turns the
 * curl result or the HTTP status into one outcome. A body reaches the caller only with the outcome
 * Ok.
 */
#include "platform/services/WebDavClient.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <mutex>

#include <fmt/format.h>

#include "platform/device/Files.h"
#include "platform/device/Paths.h"
#include "platform/json/Json.h"

namespace Engine {
namespace {

constexpr size_t kMaxSettingsBytes = 64 * 1024;

// Global curl setup must happen once, before the first handle is made, even if several clients are
// built on different threads.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where a response body goes and how far it may grow. The string belongs to the caller and must
// outlive the transfer.
struct Sink {
  std::string* body;
  size_t maxBytes;
  bool tooLarge = false;
};

// curl may call this many times for one answer, so the limit is on the running total; a body of
// exactly maxBytes still passes. Returning fewer bytes than offered makes curl abort with a write
// error, and tooLarge records why.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t bytes = size * count;
  if (sink->body->size() + bytes > sink->maxBytes) {
    sink->tooLarge = true;
    return 0;  // stops the transfer
  }
  sink->body->append(data, bytes);
  return bytes;
}

// An absent field is no error and leaves the default in out. The range keeps the result between
// 100 and 300000 ms, so it fits a long when passed to curl; 2.5 becomes 2500.
bool ReadSeconds(const Json::Value& root, const char* name, std::chrono::milliseconds& out, std::string& why) {
  auto it = root.find(name);
  if (it == root.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.1 || it->get<double>() > 300) {
    why = fmt::format("\"{}\" must be a number of seconds from 0.1 to 300", name);
    return false;
  }
  out = std::chrono::milliseconds(static_cast<long long>(std::llround(it->get<double>() * 1000)));
  return true;
}

// An absent optional field leaves out as it was. Texts over 4096 bytes are refused like values of
// another type.
bool ReadText(const Json::Value& root, const char* name, std::string& out, bool required, std::string& why) {
  auto it = root.find(name);
  if (it == root.end()) {
    if (required) why = fmt::format("\"{}\" is missing", name);
    return !required;
  }
  if (!it->is_string() || it->get_ref<const std::string&>().size() > 4096) {
    why = fmt::format("\"{}\" is not a text", name);
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::string CloudSettingsPath() { return Paths::UserDataFolder() + "/cloud.json"; }

// Type, owner and mode are checked before the content is read. On any result but Ok, out keeps its
// old value.
CloudSettingsRead ReadCloudSettings(const std::string& path, CloudSettings& out, std::string& why) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return CloudSettingsRead::Missing;
  if (!S_ISREG(info.st_mode)) {
    why = path + " is not a file";
    return CloudSettingsRead::Refused;
  }
  if (info.st_uid != ::geteuid()) {
    why = path + " belongs to another user";
    return CloudSettingsRead::Refused;
  }
  // The mask picks the group and other bits: 0600 gives 0 and passes, 0640 gives 040 and is
  // refused.
  if ((info.st_mode & 077) != 0) {
    why = fmt::format("{} holds a password but others may read it (mode {:04o}); make it owner-only with "
                      "chmod 600",
                      path, info.st_mode & 07777);
    return CloudSettingsRead::Refused;
  }
  std::optional<std::string> text = Files::ReadAll(path, kMaxSettingsBytes);
  if (!text) {
    why = path + " cannot be read";
    return CloudSettingsRead::Refused;
  }
  Json::ParseError error;
  std::optional<Json::Value> root = Json::Parse(*text, &error);
  if (!root || !root->is_object()) {
    why = path + " is not a JSON object" + (root ? "" : " (" + error.ToString() + ")");
    return CloudSettingsRead::Refused;
  }
  // Filled apart from out, so a bad field halfway through cannot leave the caller with mixed
  // settings.
  CloudSettings settings;
  // The chain stops at the first bad field, so why describes that one.
  if (!ReadText(*root, "url", settings.url, true, why) || !ReadText(*root, "user", settings.user, false, why) ||
      !ReadText(*root, "password", settings.password, false, why) ||
      !ReadText(*root, "caFile", settings.caFile, false, why) ||
      !ReadSeconds(*root, "connectTimeoutSeconds", settings.connectTimeout, why) ||
      !ReadSeconds(*root, "timeoutSeconds", settings.timeout, why)) {
    why = path + ": " + why;
    return CloudSettingsRead::Refused;
  }
  const std::string& url = settings.url;
  size_t scheme = url.find("://");
  bool http = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!http || url.size() <= scheme + 3 || url[scheme + 3] == '/') {
    why = path + ": \"url\" must be an http:// or https:// address with a host";
    return CloudSettingsRead::Refused;
  }
  // The part between "://" and the next slash, or the end. An '@' later in the path is therefore
  // allowed.
  size_t authorityEnd = url.find('/', scheme + 3);
  std::string authority = url.substr(scheme + 3, authorityEnd == std::string::npos ? std::string::npos
                                                                                    : authorityEnd - scheme - 3);
  if (authority.find('@') != std::string::npos) {
    // The address is left out of the message because it may contain the password.
    why = path + ": \"url\" must not carry a user or password; put them in \"user\" and \"password\"";
    return CloudSettingsRead::Refused;
  }
  // Document names are appended to the address; after a '?' or '#' they would land in the query or
  // fragment instead of the path.
  if (url.find_first_of("?# \t\r\n") != std::string::npos) {
    why = path + ": \"url\" must be a plain collection address";
    return CloudSettingsRead::Refused;
  }
  if (settings.url.back() != '/') settings.url += '/';
  out = std::move(settings);
  return CloudSettingsRead::Ok;
}

// The outcomes left to the default come from a received status, so httpCode is set for them.
std::string WebDavResponse::Describe() const {
  switch (outcome) {
    case Outcome::Timeout: return "no answer within the time-out (" + error + ")";
    case Outcome::Unreachable: return "the server cannot be reached (" + error + ")";
    case Outcome::TooLarge: return "the answer is larger than allowed";
    case Outcome::Broken: return "the connection broke (" + error + ")";
    default: return fmt::format("HTTP {}", httpCode);
  }
}

WebDavClient::WebDavClient(CloudSettings settings) : _settings(std::move(settings)) { InitCurlOnce(); }

WebDavResponse WebDavClient::Get(const std::string& name, size_t maxBytes) const {
  return Perform("GET", _settings.url + name, nullptr, maxBytes, {});
}

// The body is passed by pointer and not copied. The 64 KB limit here and in the methods below is
// for the server's reply, not for the document sent.
WebDavResponse WebDavClient::Put(const std::string& name, const std::string& body) const {
  return Perform("PUT", _settings.url + name, &body, 64 * 1024, {});
}

// The target goes out as a full address, built from the same collection address as the source.
WebDavResponse WebDavClient::Move(const std::string& from, const std::string& to) const {
  return Perform("MOVE", _settings.url + from, nullptr, 64 * 1024, _settings.url + to);
}

WebDavResponse WebDavClient::Delete(const std::string& name) const {
  return Perform("DELETE", _settings.url + name, nullptr, 64 * 1024, {});
}

WebDavResponse WebDavClient::MakeCollection() const {
  return Perform("MKCOL", _settings.url, nullptr, 64 * 1024, {});
}

// Only reads the settings and keeps no state between requests. The response starts as Broken,
// which is what a failed curl_easy_init returns with its own error text.
WebDavResponse WebDavClient::Perform(const char* method, const std::string& address, const std::string* body,
                                     size_t maxBytes, const std::string& destination) const {
  WebDavResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "could not start a request";
    return response;
  }
  Sink sink{&response.body, maxBytes};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
  if (!destination.empty()) {
    // curl copies the string into the list, so the temporary may go at the end of the line.
    headers = curl_slist_append(headers, ("Destination: " + destination).c_str());
    headers = curl_slist_append(headers, "Overwrite: T");
  }
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Requests run on worker threads, where curl must not use signals for its time-outs.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_settings.connectTimeout.count()));
  // Covers the whole request, connecting included.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(_settings.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!_settings.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, _settings.caFile.c_str());
  if (!_settings.user.empty() || !_settings.password.empty()) {
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, _settings.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, _settings.password.c_str());
  }
  if (std::string_view(method) == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else {
    // Replaces just the method word; without a body the request is otherwise sent like a GET.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    if (body) {
      // curl keeps this pointer and does not copy the data, so body must live until the transfer
      // ends. The explicit size below lets it contain zero bytes.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
      headers = curl_slist_append(headers, "Content-Type: application/json");
    }
  }
  // curl does not copy the list either, so it is freed after the transfer.
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

  CURLcode code = curl_easy_perform(curl);
  // Stays 0 when no answer arrived.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.httpCode);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  using Outcome = WebDavResponse::Outcome;
  if (code != CURLE_OK) {
    response.error = errorText[0] ? errorText : curl_easy_strerror(code);
    response.body.clear();
    // Tested first, because curl reports the stopped transfer as a write error, which would
    // otherwise end up as Broken.
    if (sink.tooLarge) response.outcome = Outcome::TooLarge;
    else if (code == CURLE_OPERATION_TIMEDOUT) response.outcome = Outcome::Timeout;
    else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
             code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_SSL_CONNECT_ERROR ||
             code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE)
      response.outcome = Outcome::Unreachable;
    else response.outcome = Outcome::Broken;
    return response;
  }
  long http = response.httpCode;
  // Redirects are not followed, so a 301 ends as Refused, as does a 405; httpCode still tells them
  // apart.
  if (http >= 200 && http < 300) response.outcome = Outcome::Ok;
  else if (http == 404) response.outcome = Outcome::NotFound;
  else if (http == 401 || http == 403) response.outcome = Outcome::Unauthorized;
  else if (http >= 500) response.outcome = Outcome::ServerError;
  else response.outcome = Outcome::Refused;
  // The text of an error page must not be taken for a document.
  if (!response.ok()) response.body.clear();
  return response;
}

}  // namespace Engine
