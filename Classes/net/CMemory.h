#pragma once

#include <cstdint>

namespace Zembra::NetEngine {

// One heap block that starts with its own 16-bit size word (bytes, host order); the data follows.
class CMemory {
 public:
  CMemory() = default;
  // A zero-filled block for n data bytes (n + 2 rounded up to 4); n = 0 makes none. n is below 65534.
  explicit CMemory(std::uint16_t n);
  ~CMemory();
  CMemory(const CMemory&) = delete;
  CMemory& operator=(const CMemory&) = delete;
  CMemory(CMemory&& other) noexcept : _block(other._block) { other._block = nullptr; }
  CMemory& operator=(CMemory&& other) noexcept;

  bool IsValid() const { return _block != nullptr; }
  std::uint16_t MemoryLen() const;
  std::uint16_t Len() const { return IsValid() ? static_cast<std::uint16_t>(MemoryLen() - 2) : 0; }
  unsigned char* Block() const { return _block; }
  void Release();

 private:
  unsigned char* _block = nullptr;
};

}  // namespace Zembra::NetEngine
