/*
 * Runs an HTTP server on a loopback port in a thread of its own, records the GET and POST requests
 * that reach it and answers them from a table of routes. The constructor returns once the server
 * listens or five seconds have passed; the destructor stops it and joins the thread. One mutex
 * guards table and record, which the test and the server's threads share.
 */
#include "WebTestServer.h"

#include <chrono>
#include <stdexcept>

namespace web_test {

WebTestServer::WebTestServer()
{
  auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
  _server.Get(".*", handler);
  _server.Post(".*", handler);
  _server.set_read_timeout(5, 0);
  _server.set_write_timeout(5, 0);
  _port = _server.bind_to_any_port("127.0.0.1");
  _thread = std::thread([this] { _server.listen_after_bind(); });
  if (_port < 0) {
    throw std::runtime_error("cannot bind the web test server");
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!_server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

WebTestServer::~WebTestServer()
{
  // Stopping makes the listening call return; without it the join would wait forever.
  _server.stop();
  _thread.join();
}

void WebTestServer::on(const std::string& route, CannedReply reply)
{
  on(route, [reply](const SeenRequest&) { return reply; });
}

void WebTestServer::on(const std::string& route, Responder responder)
{
  std::lock_guard<std::mutex> lock(_mutex);
  _routes[route] = std::move(responder);
}

std::vector<SeenRequest> WebTestServer::requests() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  return _seen;
}

std::vector<SeenRequest> WebTestServer::requestsTo(const std::string& path) const
{
  std::vector<SeenRequest> found;
  for (const SeenRequest& seen : requests()) {
    if (seen.path == path) found.push_back(seen);
  }
  return found;
}

void WebTestServer::handle(const httplib::Request& request, httplib::Response& response)
{
  SeenRequest seen{request.method, request.path, request.target, request.body,
                   request.get_header_value("Content-Type"), request.get_header_value("Authorization")};
  Responder responder;
  {
    // The responder is copied out and called after the lock is released, so it may itself call
    // on() or requests(), which take the same mutex.
    std::lock_guard<std::mutex> lock(_mutex);
    _seen.push_back(seen);
    auto found = _routes.find(request.method + " " + request.path);
    if (found != _routes.end()) responder = found->second;
  }
  const CannedReply reply = responder ? responder(seen) : CannedReply{404, "{}", "application/json"};
  response.status = reply.status;
  response.set_content(reply.body, reply.contentType);
}

}  // namespace web_test
