#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace network_test {

// An HTTP server on 127.0.0.1 at a free port, serving from its own thread until destroyed.
//   /echo            any method: the body back, with the method and the Authorization header as
//                    X-Method and X-Authorization
//   /status/<code>   that status with the body "status <code>"
//   /redirect/echo   302 to /echo;  /redirect/file   302 to a file: URL;  /redirect/loop   302 to itself
//   POST /redirect/<code>   that redirect status (301, 302, 303, 307, 308) to /echo
//   /hops/<n>        302 to /hops/<n-1>; /hops/0 answers "arrived";  /to   302 to the URL set by redirectTo()
//   /stream/<n>      n bytes, chunked;  /sized/<n>   n bytes with a Content-Length
//   /cookie/set      sets the cookie "session=abc";  /cookie/get   the Cookie header back
class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();

  std::string url(const std::string& path) const;
  void redirectTo(const std::string& target) { _target = target; }
  int requestCount() const { return _requests; }
  size_t bytesSent() const { return _bytesSent; }

 private:
  void addRoutes();

  httplib::Server _server;
  int _port = -1;
  std::string _target;
  std::thread _thread;
  std::atomic<int> _requests{0};
  std::atomic<size_t> _bytesSent{0};
};

// An HTTPS server on 127.0.0.1 with a throwaway self-signed certificate made for it (for the IP
// 127.0.0.1), written to certificateFile() for the one client that is told to trust it.
//   /ok   200 "ok";   /to-https   302 to its own /ok;   /to  302 to the URL set by redirectTo()
class LocalHttpsServer {
 public:
  explicit LocalHttpsServer(const std::string& certificateFile);
  ~LocalHttpsServer();

  std::string url(const std::string& path) const;
  void redirectTo(const std::string& target) { _target = target; }
  int requestCount() const { return _requests; }

 private:
  std::unique_ptr<httplib::SSLServer> _server;
  int _port = -1;
  std::string _target;
  std::thread _thread;
  std::atomic<int> _requests{0};
};

// Accepts connections on 127.0.0.1 and never answers.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();

  std::string url() const;
  // Waits (bounded) until a client has connected.
  bool waitForConnection() const;

 private:
  int _listener = -1;
  int _port = -1;
  std::atomic<bool> _stop{false};
  std::atomic<int> _accepted{0};
  std::thread _thread;
};

// A port on 127.0.0.1 that refuses connections: bound, held, never listening.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();

  std::string url() const;

 private:
  int _socket = -1;
  int _port = -1;
};

}  // namespace network_test
