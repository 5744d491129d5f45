#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace services {

// Binds (port 0: any free port) and serves on a thread of its own; the port once it serves, -1 when
// it cannot bind or does not start within 5 s.
inline int listenInBackground(httplib::Server& server, const std::string& host, int port, std::thread& thread)
{
  const int bound = port == 0 ? server.bind_to_any_port(host.c_str()) : (server.bind_to_port(host.c_str(), port) ? port : -1);
  if (bound < 0) return -1;
  thread = std::thread([&server] { server.listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return server.is_running() ? bound : -1;
}

}  // namespace services
