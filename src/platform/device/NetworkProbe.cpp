#include "platform/device/NetworkProbe.h"

#include <curl/curl.h>

#include <mutex>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/store/SettingsStore.h"

namespace Engine {
namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body is not needed: only whether the page answered.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

bool IsHttpAddress(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

NetworkProbe::NetworkProbe(NetworkProbeOptions options) : _options(std::move(options)) {}

NetworkProbeOptions NetworkProbe::OptionsFromSettings() {
  NetworkProbeOptions options;
  options.url = Settings().GetString(kAddressKey);
  return options;
}

bool NetworkProbe::Probe(const NetworkProbeOptions& options) {
  if (options.url.empty()) return true;
  if (!IsHttpAddress(options.url)) {
    Log::Error("NetworkProbe: the probe address is not an http or https address");
    return false;
  }
  InitCurlOnce();
  CURL* curl = curl_easy_init();
  if (!curl) {
    Log::Error("NetworkProbe: could not start a request");
    return false;
  }
  long millis = static_cast<long>(options.timeout.count());
  curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we are on a worker thread
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, millis);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, millis);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);  // an HTTP error status is a failure
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tuffle");
  CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK) {
    Log::Warning(fmt::format("NetworkProbe: not reachable ({}, HTTP status {})", curl_easy_strerror(result), status));
    return false;
  }
  return true;
}

void NetworkProbe::Check(std::function<void(bool)> onDone) {
  NetworkProbeOptions options = _options;
  _queue.Run([this, options = std::move(options), onDone = std::move(onDone)]() mutable {
    bool reachable = Probe(options);
    _lastAnswer.store(reachable);
    if (onDone) MainThread::Post([onDone = std::move(onDone), reachable] { onDone(reachable); });
  });
}

}  // namespace Engine
