// A small WebDAV server on 127.0.0.1 for the cloud-save tests: documents kept in memory (GET,
// PUT, MOVE, DELETE, MKCOL under one collection), basic authentication, and the faults a real
// server shows: 401 for every request, 500, a server that accepts and never answers, and one
// that drops the connection in the middle of an upload. One thread answers one connection at a
// time (the client opens one per request). Header only; used by tests/platform/services and
// tests/services.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine::Testing {

// Serves HTTP requests from an in-memory map so that a test can look at both sides of a cloud-save
// exchange. The constructor opens the listener and starts one thread, which accepts a connection,
// has Serve read and answer it, and closes it. The test thread meanwhile sets faults through an
// atomic and reads or fills the documents under the mutex that Serve also takes. Every wait on a
// socket is a 20 ms poll followed by a look at the stop flag, so the destructor can join the
// thread even while a client is being kept waiting.
class LoopbackDav {
 public:
  enum class Fault { None, Unauthorized, ServerError, Silent, DropUpload };

  // Requests must carry "Authorization: Basic <authorization>" when it is not empty.
  explicit LoopbackDav(std::string authorization = {}) : _authorization(std::move(authorization)) {
    _listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, so parallel test runs do not collide; getsockname
    // below reads back the one chosen.
    address.sin_port = 0;
    // On failure the port stays 0 and no thread starts; the destructor copes with that through its
    // joinable check.
    if (::bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(_listen, 16) != 0)
      return;
    socklen_t length = sizeof address;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Loop(); });
  }
  ~LoopbackDav() {
    _stop = true;
    // The join comes before the close because the thread still polls and accepts on this
    // descriptor until it sees the stop flag.
    if (_thread.joinable()) _thread.join();
    if (_listen >= 0) ::close(_listen);
  }
  LoopbackDav(const LoopbackDav&) = delete;
  LoopbackDav& operator=(const LoopbackDav&) = delete;

  int port() const { return _port; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/dav/"; }

  void SetFault(Fault fault) { _fault = fault; }
  void Put(const std::string& name, std::string body) {
    std::lock_guard lock(_mutex);
    _documents[name] = std::move(body);
  }
  std::map<std::string, std::string> Documents() const {
    std::lock_guard lock(_mutex);
    return _documents;
  }
  std::string Document(const std::string& name) const {
    std::lock_guard lock(_mutex);
    auto it = _documents.find(name);
    return it == _documents.end() ? std::string() : it->second;
  }
  // Every request line and header block received (to check what travelled).
  std::string Received() const {
    std::lock_guard lock(_mutex);
    return _received;
  }

 private:
  void Loop() {
    while (!_stop) {
      pollfd wait{_listen, POLLIN, 0};
      if (::poll(&wait, 1, 20) <= 0) continue;
      int connection = ::accept(_listen, nullptr, nullptr);
      if (connection < 0) continue;
      Serve(connection);
      ::close(connection);
    }
  }

  // Reads until the predicate holds on the bytes read, the peer closes, or the server stops.
  bool ReadUntil(int connection, std::string& bytes, const std::function<bool()>& done) {
    char buffer[16384];
    while (!done()) {
      if (_stop) return false;
      pollfd wait{connection, POLLIN, 0};
      int ready = ::poll(&wait, 1, 20);
      if (ready == 0) continue;
      ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }

  // The name must be given in lower case, as only the head is lowered for the search. Lowering
  // keeps the length, so the offset found also fits the original text and the value keeps its
  // case, which the Basic credentials need. The leading line break in the key stops a match in the
  // middle of another header.
  static std::string Header(const std::string& head, const std::string& name) {
    std::string lower = head;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string key = "\r\n" + name + ":";
    size_t at = lower.find(key);
    if (at == std::string::npos) return {};
    size_t start = head.find_first_not_of(' ', at + key.size());
    // For the last header there is no closing line break, as Serve cuts the head before the blank
    // line; end is then npos and substr runs to the end of the text.
    size_t end = head.find("\r\n", start);
    return head.substr(start, end - start);
  }

  void Answer(int connection, int code, const std::string& body = {}) {
    std::string text = "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n\r\n" + body;
    size_t sent = 0;
    while (sent < text.size()) {
      // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a client that has
      // already gone into an error return instead of a SIGPIPE that would end the test process.
      ssize_t n = ::send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  void Serve(int connection) {
    std::string bytes;
    if (!ReadUntil(connection, bytes, [&] { return bytes.find("\r\n\r\n") != std::string::npos; })) return;
    size_t headEnd = bytes.find("\r\n\r\n");
    std::string head = bytes.substr(0, headEnd);
    {
      std::lock_guard lock(_mutex);
      // Recorded before any fault is applied, so requests that are refused, dropped or never
      // answered show up in Received() too.
      _received += head + "\n";
    }
    std::string method = head.substr(0, head.find(' '));
    size_t pathStart = method.size() + 1;
    std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    size_t length = 0;
    if (std::string value = Header(head, "content-length"); !value.empty()) length = std::stoul(value);
    // Read once, so a SetFault during this request takes effect from a later one.
    Fault fault = _fault;
    if (fault == Fault::Silent) {
      std::string ignored;
      ReadUntil(connection, ignored, [] { return false; });  // until the client gives up
      return;
    }
    if (fault == Fault::DropUpload && method == "PUT") {
      // The 4 is the blank line's two line breaks. With a Content-Length of 1000 the connection
      // closes once at least 500 body bytes are in, and the document map is left untouched.
      ReadUntil(connection, bytes, [&] { return bytes.size() >= headEnd + 4 + length / 2; });
      return;  // closed half-way through the body
    }
    // The whole body is read even when the answer will be 401 or 500: closing a socket with unread
    // data can reset the connection and lose the answer.
    if (!ReadUntil(connection, bytes, [&] { return bytes.size() >= headEnd + 4 + length; })) return;
    std::string body = bytes.substr(headEnd + 4, length);
    if (fault == Fault::Unauthorized ||
        (!_authorization.empty() && Header(head, "authorization") != "Basic " + _authorization))
      return Answer(connection, 401);
    if (fault == Fault::ServerError) return Answer(connection, 500);
    const std::string prefix = "/dav/";
    if (path.rfind(prefix, 0) != 0) return Answer(connection, 404);
    std::string name = path.substr(prefix.size());
    // Held to the end of the request, sending included, so the test sees a document map from
    // before or after a request and not from the middle of a MOVE.
    std::lock_guard lock(_mutex);
    if (method == "GET") {
      auto it = _documents.find(name);
      if (it == _documents.end()) return Answer(connection, 404);
      return Answer(connection, 200, it->second);
    }
    if (method == "PUT") {
      _documents[name] = body;
      return Answer(connection, 201);
    }
    if (method == "DELETE") {
      _documents.erase(name);
      return Answer(connection, 204);
    }
    // WebDAV's answer for a collection that already exists, given here for any name under the
    // prefix.
    if (method == "MKCOL") return Answer(connection, 405);
    if (method == "MOVE") {
      std::string destination = Header(head, "destination");
      size_t at = destination.find(prefix);
      auto it = _documents.find(name);
      if (it == _documents.end() || at == std::string::npos) return Answer(connection, 404);
      // Replaces a document already stored under the destination name. Inserting into a std::map
      // leaves the iterator valid.
      _documents[destination.substr(at + prefix.size())] = it->second;
      _documents.erase(name);
      return Answer(connection, 204);
    }
    Answer(connection, 405);
  }

  std::string _authorization;
  int _listen = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::atomic<Fault> _fault{Fault::None};
  mutable std::mutex _mutex;
  std::map<std::string, std::string> _documents;
  std::string _received;
  std::thread _thread;
};

}  // namespace Engine::Testing
