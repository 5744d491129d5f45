// Serves arbitrary bytes as a server's whole answer on a loopback port and runs one transfer of
// the HTTP client against it: the transfer must end, never crash or leak, and never hold more
// of the body than its limit.
#include "cocos2d/network/HttpRequest.h"
#include "cocos2d/network/HttpResponse.h"
#include "cocos2d/network/HttpTransfer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr size_t kLimit = 64 * 1024;

int listenOnLoopback(int* port)
{
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 4) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::abort();
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// Answers one connection with the bytes, then closes it.
void serveOnce(int listener, const uint8_t* data, size_t size)
{
  pollfd ready{listener, POLLIN, 0};
  if (poll(&ready, 1, 2000) != 1) {
    return;
  }
  const int client = accept(listener, nullptr, nullptr);
  if (client < 0) {
    return;
  }
  char request[4096];
  (void)!recv(client, request, sizeof request, 0);
  size_t sent = 0;
  while (sent < size) {
    const ssize_t n = send(client, data + sent, size - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      break;
    }
    sent += static_cast<size_t>(n);
  }
  close(client);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static int port = 0;
  static const int listener = listenOnLoopback(&port);
  std::thread server(serveOnce, listener, data, size);

  auto* request = new cocos2d::network::HttpRequest();
  request->setRequestType(cocos2d::network::HttpRequest::Type::GET);
  request->setUrl("http://127.0.0.1:" + std::to_string(port) + "/");
  cocos2d::network::HttpTransfer::Settings settings;
  settings.connectTimeout = 2;
  settings.readTimeout = 2;
  settings.maxBodyBytes = kLimit;
  settings.maxRedirects = 0;  // one answer a run: a redirect would wait on a second connection
  cocos2d::network::HttpTransfer transfer(*request, settings);
  std::atomic<bool> abort{false};
  transfer.perform(abort);
  auto* response = new cocos2d::network::HttpResponse(request);
  transfer.fill(*response);
  if (response->getResponseData()->size() > kLimit) {
    std::abort();
  }
  response->release();
  request->release();
  server.join();
  return 0;
}
