/*
 * Runs small servers on the loopback address for testing a network client: HTTP and HTTPS servers
 * with fixed routes, a listener that accepts and never answers, and a port that refuses
 * connections. Ports are picked by the system, so tests can run side by side, and url() builds
 * addresses from them. The HTTP and HTTPS constructors add their routes, bind, start a thread and
 * return once the server runs; the destructors stop that thread and join it. Handlers count
 * requests in members and read the redirect target from one, so a test can steer and observe a
 * running server.
 */
#include "TestServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace network_test {

namespace {

using namespace std::chrono_literals;

constexpr auto kWaitLimit = 5s;

// Polls every 5 ms and gives up after the limit. The condition is tested first, so one that
// already holds costs no sleep, and the steady clock keeps changes of the system time out of the
// wait.
template <class Condition>
bool waitUntil(Condition condition)
{
  const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// A TCP socket bound to 127.0.0.1 on a port the system picks; returns the port.
int bindLoopback(int socketFd)
{
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  // Port 0 asks the system for a free port, so the real number is known only by asking the socket
  // again after the bind.
  if (bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot bind a loopback socket");
  }
  return ntohs(address.sin_port);
}

std::string loopbackUrl(int port)
{
  return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace

LocalHttpServer::LocalHttpServer()
{
  addRoutes();
  _port = _server.bind_to_any_port("127.0.0.1");
  if (_port <= 0) {
    throw std::runtime_error("cannot bind the test server");
  }
  // The port is already bound at this point, so url() is valid before the thread gets going. The
  // wait below keeps a quick destructor from calling stop() before the accept loop has begun.
  _thread = std::thread([this] { _server.listen_after_bind(); });
  if (!waitUntil([this] { return _server.is_running(); })) {
    throw std::runtime_error("the test server did not start");
  }
}

LocalHttpServer::~LocalHttpServer()
{
  // listen_after_bind() returns only after the stop, so joining first would block forever.
  _server.stop();
  _thread.join();
}

std::string LocalHttpServer::url(const std::string& path) const
{
  return loopbackUrl(_port) + path;
}

void LocalHttpServer::addRoutes()
{
  // Sends back what arrived: method and authorization in headers, the body as the body. A client
  // test can thus see what really went over the wire; a missing Authorization header comes back
  // empty.
  const auto echo = [this](const httplib::Request& request, httplib::Response& response) {
    ++_requests;
    response.set_header("X-Method", request.method);
    response.set_header("X-Authorization", request.get_header_value("Authorization"));
    response.set_content(request.body, "application/octet-stream");
  };
  _server.Get("/echo", echo);
  _server.Post("/echo", echo);
  _server.Put("/echo", echo);
  _server.Delete("/echo", echo);
  _server.Get(R"(/status/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
    ++_requests;
    response.status = std::stoi(request.matches[1]);
    response.set_content("status " + std::string(request.matches[1]), "text/plain");
  });
  _server.Get("/redirect/echo", [this](const httplib::Request&, httplib::Response& response) {
    ++_requests;
    response.set_redirect(url("/echo"));
  });
  _server.Get("/redirect/file", [this](const httplib::Request&, httplib::Response& response) {
    ++_requests;
    response.set_redirect("file:///etc/hostname");
  });
  // Redirects to itself without end, so only the client's own limit stops it; the request count
  // shows how many hops it took.
  _server.Get("/redirect/loop", [this](const httplib::Request&, httplib::Response& response) {
    ++_requests;
    response.set_redirect(url("/redirect/loop"));
  });
  // Counts down by one per redirect: /hops/3 leads through 2 and 1 to 0, which makes four requests
  // before "arrived".
  _server.Get(R"(/hops/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
    ++_requests;
    const int left = std::stoi(request.matches[1]);
    if (left > 0) {
      response.set_redirect(url("/hops/" + std::to_string(left - 1)));
    } else {
      response.set_content("arrived", "text/plain");
    }
  });
  _server.Get("/to", [this](const httplib::Request&, httplib::Response& response) {
    ++_requests;
    // The target is read for each request, so a test can change it while the server runs.
    response.set_redirect(_target);
  });
  // /echo answers both GET and POST, so its X-Method header shows whether the client kept the
  // method for each code.
  for (const int code : {301, 302, 303, 307, 308}) {
    _server.Post("/redirect/" + std::to_string(code), [this, code](const httplib::Request&, httplib::Response& response) {
      ++_requests;
      response.set_redirect(url("/echo"), code);
    });
  }
  // <bytes> of 'x', sent in 64 KiB pieces, either chunked (no declared length) or with a
  // Content-Length; bytesSent() counts what left, so a client that stops early shows it.
  const auto stream = [this](const httplib::Request& request, httplib::Response& response, bool declared) {
    ++_requests;
    const size_t total = std::stoull(request.matches[1]);
    // Both stream kinds share this step. For 100000 bytes it sends 65536, then 34464, and finishes
    // when the offset reaches the total.
    auto provide = [this, total](size_t offset, httplib::DataSink& sink) {
      static const std::string piece(64 * 1024, 'x');
      if (offset >= total) {
        sink.done();
        return true;
      }
      const size_t length = std::min(piece.size(), total - offset);
      // Counted before the write, so the number can run ahead of what the client has read.
      _bytesSent += length;
      return sink.write(piece.data(), length);
    };
    if (declared) {
      response.set_content_provider(total, "text/plain",
                                    [provide](size_t offset, size_t, httplib::DataSink& sink) { return provide(offset, sink); });
    } else {
      // The position is shared by pointer because the provider may be copied, and each copy must
      // go on from the same place. It moves by a full piece even after a short last one; that only
      // takes it past the total, which ends the stream.
      auto sent = std::make_shared<size_t>(0);
      response.set_chunked_content_provider("text/plain", [provide, sent](size_t, httplib::DataSink& sink) {
        const bool more = provide(*sent, sink);
        *sent += 64 * 1024;
        return more;
      });
    }
  };
  // The local lambda is captured by value, since it would be gone once addRoutes() returns.
  _server.Get(R"(/stream/(\d+))", [stream](const httplib::Request& q, httplib::Response& r) { stream(q, r, false); });
  _server.Get(R"(/sized/(\d+))", [stream](const httplib::Request& q, httplib::Response& r) { stream(q, r, true); });
  _server.Get("/cookie/set", [this](const httplib::Request&, httplib::Response& response) {
    ++_requests;
    response.set_header("Set-Cookie", "session=abc; Path=/");
  });
  _server.Get("/cookie/get", [this](const httplib::Request& request, httplib::Response& response) {
    ++_requests;
    response.set_content(request.get_header_value("Cookie"), "text/plain");
  });
}

namespace {

// A fresh P-256 key and a self-signed certificate for 127.0.0.1, valid for an hour.
std::pair<EVP_PKEY*, X509*> makeThrowawayCertificate()
{
  // The caller owns both returned objects and has to free them.
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  if (!key || !cert) throw std::runtime_error("cannot make a test key");
  // Version numbers start at zero, so 2 means X.509 v3, the version that allows the extensions
  // below.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Starts a minute in the past, so a small clock difference does not make the certificate not yet
  // valid.
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  // The address is given as an IP entry because clients match a numeric host against that kind of
  // name. CA:TRUE lets the certificate act as its own trust anchor.
  const std::pair<int, const char*> extensions[] = {{NID_subject_alt_name, "IP:127.0.0.1"},
                                                    {NID_basic_constraints, "critical,CA:TRUE"},
                                                    {NID_key_usage, "critical,digitalSignature,keyCertSign"}};
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension || X509_add_ext(cert, extension, -1) != 1) throw std::runtime_error("cannot make a test certificate");
    // X509_add_ext stores a copy, so the extension is freed here.
    X509_EXTENSION_free(extension);
  }
  // Signing comes last because the signature covers every field set above.
  if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("cannot sign the test certificate");
  return {key, cert};
}

}  // namespace

LocalHttpsServer::LocalHttpsServer(const std::string& certificateFile)
{
  const auto [key, cert] = makeThrowawayCertificate();
  // Only the certificate goes to the file, for a client to trust; the private key stays in memory.
  FILE* out = std::fopen(certificateFile.c_str(), "w");
  const bool written = out && PEM_write_X509(out, cert) == 1;
  if (out) std::fclose(out);
  _server = std::make_unique<httplib::SSLServer>(cert, key);
  // The TLS context holds its own references, so these can go. The error check waits until after
  // the frees, so a failed start does not leak them.
  X509_free(cert);
  EVP_PKEY_free(key);
  if (!written || !_server->is_valid()) throw std::runtime_error("cannot start the https test server");
  _server->Get("/ok", [this](const httplib::Request&, httplib::Response& response) {
    ++_requests;
    response.set_content("ok", "text/plain");
  });
  _server->Get("/to-https", [this](const httplib::Request&, httplib::Response& response) {
    ++_requests;
    response.set_redirect(url("/ok"));
  });
  _server->Get("/to", [this](const httplib::Request&, httplib::Response& response) {
    ++_requests;
    response.set_redirect(_target);
  });
  _port = _server->bind_to_any_port("127.0.0.1");
  if (_port <= 0) throw std::runtime_error("cannot bind the https test server");
  _thread = std::thread([this] { _server->listen_after_bind(); });
  if (!waitUntil([this] { return _server->is_running(); })) throw std::runtime_error("the https test server did not start");
}

LocalHttpsServer::~LocalHttpsServer()
{
  _server->stop();
  _thread.join();
}

std::string LocalHttpsServer::url(const std::string& path) const
{
  return "https://127.0.0.1:" + std::to_string(_port) + path;
}

SilentServer::SilentServer()
{
  _listener = socket(AF_INET, SOCK_STREAM, 0);
  _port = bindLoopback(_listener);
  if (listen(_listener, 8) != 0) {
    throw std::runtime_error("cannot listen");
  }
  // Accepted sockets are kept open and unanswered until the stop; closing one earlier would show
  // the client an end of stream instead of silence.
  _thread = std::thread([this] {
    std::vector<int> clients;
    while (!_stop) {
      pollfd ready{_listener, POLLIN, 0};
      // The 20 ms timeout lets the loop notice the stop flag even if nobody connects.
      if (poll(&ready, 1, 20) == 1) {
        clients.push_back(accept(_listener, nullptr, nullptr));
        ++_accepted;
      }
    }
    for (int client : clients) {
      close(client);
    }
  });
}

SilentServer::~SilentServer()
{
  // The thread still polls the listener until it is joined, so the socket is closed last.
  _stop = true;
  _thread.join();
  close(_listener);
}

std::string SilentServer::url() const
{
  return loopbackUrl(_port) + "/never";
}

// Lets a test act once a client is really connected; false means none came within the limit.
bool SilentServer::waitForConnection() const
{
  return waitUntil([this] { return _accepted > 0; });
}

// The socket is bound but never listens, so connecting is refused. Holding it keeps the port from
// being given to another program during the test.
RefusingPort::RefusingPort()
{
  _socket = socket(AF_INET, SOCK_STREAM, 0);
  _port = bindLoopback(_socket);
}

RefusingPort::~RefusingPort()
{
  close(_socket);
}

std::string RefusingPort::url() const
{
  return loopbackUrl(_port) + "/";
}

}  // namespace network_test
