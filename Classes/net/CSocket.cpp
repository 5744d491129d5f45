/*
 * Opens, connects, uses and closes one socket descriptor through the BSD calls. Create must come
 * first, since the other member calls work on the descriptor it stores. Connect then makes that
 * descriptor non-blocking, which is why Send may stop part way and Recv may come back with
 * nothing.
 */
#include "net/CSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zembra::NetEngine {

bool CSocket::Create(int family, int type, int protocol)
{
  _fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
  return _fd >= 0;
}

bool CSocket::Connect(const std::string& address, std::uint16_t port)
{
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  // Numbers-and-dots, short forms included; a text that is none gives the all-ones address, which
  // connect then refuses.
  peer.sin_addr.s_addr = ::inet_addr(address.c_str());
  const int flags = ::fcntl(_fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(_fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  if (::connect(_fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return true;
  // EINPROGRESS is the normal result on a non-blocking socket: the handshake goes on and select
  // waits for its end.
  if (errno != EINPROGRESS) {
    const int error = errno;
    std::fprintf(stderr, "Error connecting %d - %s\n", error, std::strerror(error));
    return false;
  }
  fd_set writable;
  FD_ZERO(&writable);
  FD_SET(_fd, &writable);
  timeval wait{kConnectTimeoutSeconds, 0};
  if (::select(_fd + 1, nullptr, &writable, nullptr, &wait) <= 0) {
    const int error = errno;
    std::fprintf(stderr, "Timeout or error() %d - %s\n", error, std::strerror(error));
    return false;
  }
  // A refused connection makes the socket writable too, so SO_ERROR has to tell success (0) from
  // failure.
  int pending = 0;
  socklen_t size = sizeof pending;
  if (::getsockopt(_fd, SOL_SOCKET, SO_ERROR, &pending, &size) < 0) pending = errno;
  if (pending != 0) {
    std::fprintf(stderr, "Error in connection() %d - %s\n", pending, std::strerror(pending));
    return false;
  }
  return true;
}

int CSocket::Send(const unsigned char* data, int count)
{
  int sent = 0;
  while (sent < count) {
    const ssize_t n = ::send(_fd, data + sent, static_cast<size_t>(count - sent), MSG_NOSIGNAL);
    // If 600 of 1000 bytes go out and the socket buffer is then full, the result is 600 and the
    // caller must offer the other 400 again.
    if (n <= 0) return sent > 0 ? sent : -1;
    sent += static_cast<int>(n);
  }
  return sent;
}

int CSocket::Recv(unsigned char* into, int space)
{
  return static_cast<int>(::recv(_fd, into, static_cast<size_t>(space), 0));
}

void CSocket::Shutdown()
{
  if (_fd >= 0) ::shutdown(_fd, SHUT_RDWR);
}

void CSocket::Close()
{
  if (_fd >= 0) ::close(_fd);
  // With -1 a second Close does nothing, even if the system has since given the number to another
  // file.
  _fd = -1;
}

bool CSocket::ResolveHost(const std::string& name, std::string& address)
{
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  // The address is in network order, so its bytes in memory already have the printed order.
  const auto* b = reinterpret_cast<const unsigned char*>(&in->sin_addr);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  ::freeaddrinfo(found);
  address = text;
  return true;
}

}  // namespace Zembra::NetEngine
