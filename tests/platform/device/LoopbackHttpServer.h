// A tiny HTTP server on 127.0.0.1 for the network probe's tests: it answers every request with
// a fixed status, or accepts connections and never answers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Engine::Testing {

// Accepts connections on a background thread and counts them, so a test can check both the answer
// a client gets and how often it connected. The constructor binds and listens before it starts the
// thread, so the port is known and connections are accepted by the system as soon as the object
// exists. The thread alone touches the client list until the destructor has joined it; the stop
// flag and the counter are atomic because both sides use them.
class LoopbackHttpServer {
 public:
  // status 0: stay silent.
  explicit LoopbackHttpServer(int status) : _status(status) {
    _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the system pick a free one; getsockname then reads back which
    // it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(_listener, 8);
    socklen_t size = sizeof address;
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size);
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    // The order matters: the thread must have ended before its sockets are closed and the client
    // list is read.
    _stop = true;
    _thread.join();
    for (int fd : _clients) close(fd);
    close(_listener);
  }
  int Port() const { return _port; }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }
  int Requests() const { return _requests.load(); }

  // A port on which nothing listens (bound, then released).
  static int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
  }

 private:
  void Serve() {
    while (!_stop) {
      pollfd waiting{_listener, POLLIN, 0};
      // Waits at most 10 ms at a time, so the stop flag is noticed soon even when nobody connects.
      if (poll(&waiting, 1, 10) <= 0) continue;
      int client = accept(_listener, nullptr, nullptr);
      if (client < 0) continue;
      ++_requests;
      if (_status == 0) {
        _clients.push_back(client);  // keep it open and say nothing
        continue;
      }
      char buffer[4096];
      (void)!read(client, buffer, sizeof buffer);
      std::string body = "ok";
      // Content-Length is taken from the body, here 2, so the client knows where the reply ends.
      std::string reply = "HTTP/1.1 " + std::to_string(_status) + " Status\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      (void)!write(client, reply.data(), reply.size());
      close(client);
    }
  }

  int _status;
  int _listener = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::atomic<int> _requests{0};
  std::vector<int> _clients;
  std::thread _thread;
};

}  // namespace Engine::Testing
