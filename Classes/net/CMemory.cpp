#include "net/CMemory.h"

#include <cstring>
#include <new>

namespace Zembra::NetEngine {

CMemory::CMemory(std::uint16_t n)
{
  if (n == 0) return;
  const std::uint32_t size = (std::uint32_t(n) + 2 + 3) & ~3u;
  _block = new (std::nothrow) unsigned char[size];
  if (!_block) return;
  std::memset(_block, 0, size);
  const auto length = static_cast<std::uint16_t>(size);
  std::memcpy(_block, &length, 2);
}

CMemory::~CMemory() { Release(); }

CMemory& CMemory::operator=(CMemory&& other) noexcept
{
  if (this != &other) {
    Release();
    _block = other._block;
    other._block = nullptr;
  }
  return *this;
}

std::uint16_t CMemory::MemoryLen() const
{
  if (!_block) return 0;
  std::uint16_t length = 0;
  std::memcpy(&length, _block, 2);
  return length;
}

void CMemory::Release()
{
  delete[] _block;
  _block = nullptr;
}

}  // namespace Zembra::NetEngine
