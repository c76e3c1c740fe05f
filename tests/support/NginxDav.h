// A real WebDAV server for the cloud-save tests: nginx with its DAV module and basic
// authentication, started by the test on a free loopback port as the current user, with its own
// configuration, documents and logs in a temporary folder, and stopped with the test. Every wait
// is bounded (start-up 5 s, stop 3 s); when nginx is not installed or does not come up, the
// test skips with the reason. Header only.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace Engine::Testing {

// Runs nginx as a child process for as long as the object lives. The constructor finds the binary,
// writes the password file and tries Start up to three times; a process id is stored only once the
// server accepts connections, so running() is the sign of success and why() matters only when it
// is false. The destructor stops the child and reaps it.
class NginxDav {
 public:
  NginxDav(const std::string& folder, const std::string& user, const std::string& password) : _folder(folder) {
    _binary = FindBinary();
    if (_binary.empty()) {
      _why = "nginx is not installed (scripts/install-deps.sh installs nginx-light)";
      return;
    }
    std::filesystem::create_directories(folder + "/root/dav");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // nginx starts. {PLAIN} tells nginx that the password is stored unhashed.
    std::ofstream(folder + "/htpasswd") << user << ":{PLAIN}" << password << "\n";
    // Each attempt picks a new port, since another process can take the chosen one between
    // FreePort closing it and nginx binding it.
    for (int attempt = 0; attempt < 3 && _pid <= 0; ++attempt) Start();
  }
  ~NginxDav() { Stop(); }
  NginxDav(const NginxDav&) = delete;
  NginxDav& operator=(const NginxDav&) = delete;

  bool running() const { return _pid > 0; }
  const std::string& why() const { return _why; }
  // Only root/dav is created by the constructor; the tuffle folder below it has to be made by a
  // request or by the test.
  std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/dav/tuffle/"; }
  // Where the server keeps the documents of url().
  std::string documents() const { return _folder + "/root/dav/tuffle"; }

 private:
  static std::string FindBinary() {
    for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"})
      if (::access(path, X_OK) == 0) return path;
    return {};
  }
  // Binds to port 0 to have the kernel pick a port, then closes the socket so that nginx can bind
  // it. Answers 0 when the bind or the lookup fails.
  static int FreePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    ::close(s);
    return port;
  }
  // A completed TCP connection is enough; no HTTP request is sent, so the credentials and the DAV
  // setup are not tried here.
  bool Answers() const {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(_port));
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
  }
  void Start() {
    _port = FreePort();
    const std::string& f = _folder;
    // With daemon and master process off, the forked process is itself the server, so its pid can
    // be watched and signalled directly. The temporary paths stay in the test's folder because the
    // built-in ones may not be writable for the current user. Since root is joined with the whole
    // request path, /dav/tuffle/x is kept in root/dav/tuffle/x.
    std::ofstream(f + "/nginx.conf")
        << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << f << "/nginx.pid;\nerror_log " << f
        << "/error.log;\nevents { worker_connections 64; }\nhttp {\n  access_log off;\n"
        << "  client_body_temp_path " << f << "/body;\n  proxy_temp_path " << f << "/proxy;\n"
        << "  fastcgi_temp_path " << f << "/fastcgi;\n  uwsgi_temp_path " << f << "/uwsgi;\n"
        << "  scgi_temp_path " << f << "/scgi;\n  server {\n    listen 127.0.0.1:" << _port << ";\n"
        << "    location /dav/ {\n      root " << f << "/root;\n      dav_methods PUT DELETE MKCOL COPY MOVE;\n"
        << "      client_max_body_size 16m;\n      auth_basic \"tuffle\";\n      auth_basic_user_file " << f
        << "/htpasswd;\n    }\n  }\n}\n";
    pid_t pid = ::fork();
    if (pid == 0) {
      std::string conf = f + "/nginx.conf", errors = f + "/error.log";
      ::execl(_binary.c_str(), _binary.c_str(), "-p", f.c_str(), "-c", conf.c_str(), "-e", errors.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid < 0) {
      _why = "could not start nginx";
      return;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // Checked on every round so that a bad configuration or a missing module is reported at once
      // with the log's first 600 characters, not after the full 5 s.
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        std::ifstream log(f + "/error.log");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        _why = "nginx stopped at start-up: " + text.substr(0, 600);
        return;
      }
      if (Answers()) {
        _pid = pid;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The child has been killed and reaped by now, so the next attempt starts with no server left
    // over.
    _why = "nginx did not answer within 5 s";
  }
  void Stop() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
      // waitpid both detects the exit and reaps the child. Clearing the pid makes a further Stop
      // do nothing.
      if (::waitpid(_pid, nullptr, WNOHANG) == _pid) {
        _pid = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
    _pid = -1;
  }

  std::string _folder;
  std::string _binary;
  std::string _why;
  int _port = 0;
  pid_t _pid = -1;
};

}  // namespace Engine::Testing
