#pragma once

#include <cstdint>
#include <string>

namespace Zembra::NetEngine {

// A thin wrapper of one BSD socket descriptor (-1 when none). It never closes on destruction: the
// owner closes it.
class CSocket {
 public:
  static constexpr int kConnectTimeoutSeconds = 7;

  [[nodiscard]] bool Create(int family, int type, int protocol);
  // Connects to a dotted IPv4 address within 7 seconds; the socket stays non-blocking.
  [[nodiscard]] bool Connect(const std::string& address, std::uint16_t port);
  // The count when all bytes went, the part accepted when some did, else -1.
  int Send(const unsigned char* data, int count);
  // One recv: its result (-1 also when nothing is there yet).
  int Recv(unsigned char* into, int space);
  void Shutdown();
  void Close();
  int Descriptor() const { return _fd; }
  // The first IPv4 address of a host name as "a.b.c.d".
  [[nodiscard]] static bool ResolveHost(const std::string& name, std::string& address);

 private:
  int _fd = -1;
};

}  // namespace Zembra::NetEngine
