#include "platform/device/NetworkProbe.h"

#include <curl/curl.h>

#include <fstream>
#include <mutex>
#include <sstream>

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
size_t DiscardBody(char*, size_t size, size_t count, void*) {
  return size * count;
}

bool IsHttpAddress(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::atomic<int> reachabilityOverride{-1};  // -1 none, else the NetworkReachability value

std::string ReadSmallFile(const char* path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr unsigned long kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned long kRouteReject = 0x0200;  // RTF_REJECT: an "unreachable" route

}  // namespace

NetworkProbe::NetworkProbe(NetworkProbeOptions options) : _options(std::move(options)) {
  // libcurl (and the TLS library under it) starts here, on the thread that makes the probe, so
  // that its end-of-process clean-up is set up before the probe's: a probe that lives to the
  // end of the process stops its worker first, and the worker's TLS state goes with it.
  InitCurlOnce();
}

NetworkProbeOptions NetworkProbe::OptionsFromSettings() {
  NetworkProbeOptions options;
  options.url = Settings().GetString(kAddressKey, kDefaultAddress);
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
    Log::Warning(
        fmt::format("NetworkProbe: not reachable ({}, HTTP status {})", curl_easy_strerror(result), status));
    return false;
  }
  return true;
}

void NetworkProbe::Check(std::function<void(bool)> onDone) {
  Check(_options, std::move(onDone));
}

void NetworkProbe::Check(NetworkProbeOptions options, std::function<void(bool)> onDone) {
  _queue.Run([this, options = std::move(options), onDone = std::move(onDone)]() mutable {
    bool reachable = Probe(options);
    _lastAnswer.store(reachable);
    if (onDone) MainThread::Post([onDone = std::move(onDone), reachable] { onDone(reachable); });
  });
}

bool NetworkProbe::HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes) {
  auto usable = [](const std::string& iface, const std::string& flagsHex) {
    if (iface.empty() || iface == "lo") return false;
    unsigned long flags = 0;
    try {
      flags = std::stoul(flagsHex, nullptr, 16);
    } catch (...) {
      return false;
    }
    return (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0;
  };
  // IPv4: "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", a header line first.
  std::istringstream v4{std::string(ipv4Routes)};
  std::string line;
  std::getline(v4, line);
  while (std::getline(v4, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags, refCount, use, metric, mask;
    if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
    if (destination == "00000000" && mask == "00000000" && usable(iface, flags)) return true;
  }
  // IPv6: "dest destLen src srcLen nextHop metric refCnt use flags iface", no header.
  std::istringstream v6{std::string(ipv6Routes)};
  while (std::getline(v6, line)) {
    std::istringstream fields(line);
    std::string destination, destinationLength, source, sourceLength, nextHop, metric, refCount, use, flags,
        iface;
    if (!(fields >> destination >> destinationLength >> source >> sourceLength >> nextHop >> metric >>
          refCount >> use >> flags >> iface))
      continue;
    if (destinationLength == "00" && destination == std::string(32, '0') && usable(iface, flags)) return true;
  }
  return false;
}

NetworkReachability NetworkProbe::Reachability() {
  int forced = reachabilityOverride.load();
  if (forced >= 0) return static_cast<NetworkReachability>(forced);
  return HasDefaultRoute(ReadSmallFile("/proc/net/route"), ReadSmallFile("/proc/net/ipv6_route"))
             ? NetworkReachability::Reachable
             : NetworkReachability::NotReachable;
}

void NetworkProbe::SetReachabilityOverride(std::optional<NetworkReachability> value) {
  reachabilityOverride.store(value ? static_cast<int>(*value) : -1);
}

}  // namespace Engine
