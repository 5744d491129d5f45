#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

namespace Zembra::NetEngine {

// Seconds since the epoch, truncated to 32 bits; tests and the loopback server inject their own.
class NetClock {
 public:
  virtual ~NetClock() = default;
  virtual std::uint32_t Now() const = 0;
};

class SystemNetClock : public NetClock {
 public:
  std::uint32_t Now() const override { return static_cast<std::uint32_t>(std::time(nullptr)); }
};

// A clock that moves only when told to; safe to read from any thread.
class ManualNetClock : public NetClock {
 public:
  explicit ManualNetClock(std::uint32_t start = 1767225600u) : _now(start) {}
  std::uint32_t Now() const override { return _now.load(); }
  void Set(std::uint32_t now) { _now.store(now); }
  void Advance(std::uint32_t seconds) { _now.fetch_add(seconds); }

 private:
  std::atomic<std::uint32_t> _now;
};

}  // namespace Zembra::NetEngine
