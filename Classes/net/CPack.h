#pragma once

#include "net/ByteOrder.h"
#include "net/CMemory.h"

#include <concepts>
#include <cstring>
#include <cstdint>
#include <string>
#include <string_view>

namespace Zembra::NetEngine {

// A protocol number and its big-endian payload in one block: a 20-byte host-order header
// (block length, read position, write position, data length, connect id, reserved, proto) and the
// payload after it. Payloads hold at most 8191 bytes.
class CPack {
 public:
  static constexpr std::uint16_t kHeadSize = 20;
  static constexpr std::uint16_t kMaxCapacity = 8191;

  CPack() = default;
  // Capacity below 8192: a block of capacity + 20 rounded up to 4, at least 64 bytes.
  explicit CPack(std::uint32_t capacity);
  // Adopts a block of at least 20 bytes and zeroes its header.
  explicit CPack(CMemory&& memory);
  CPack(const CPack& other);
  CPack& operator=(const CPack& other);
  CPack(CPack&& other) noexcept = default;
  CPack& operator=(CPack&& other) noexcept = default;

  bool IsValid() const { return m_memory.IsValid(); }
  void SetProto(std::uint32_t proto);
  std::uint32_t GetProto() const;
  void SetConnectID(std::uint32_t id);
  std::uint32_t GetConnectID() const;
  std::uint16_t GetDataLen() const;
  const unsigned char* GetDataPtr() const;
  std::uint16_t GetResidCap() const;
  std::uint16_t GetUnReadDataLen() const;
  std::uint16_t GetReadPos() const;
  void SetReadPos(std::uint16_t position);

  [[nodiscard]] bool Write(std::uint8_t value);
  [[nodiscard]] bool Write(std::uint16_t value);
  [[nodiscard]] bool Write(std::uint32_t value);
  [[nodiscard]] bool Read(std::uint8_t& value) const { return consume(&value, 1); }
  [[nodiscard]] bool Read(std::uint16_t& value) const
  {
    std::uint16_t wire;
    if (!consume(&wire, 2)) return false;
    value = detail::CalcTransData<std::uint16_t>::Do(wire);
    return true;
  }
  [[nodiscard]] bool Read(std::uint32_t& value) const
  {
    std::uint32_t wire;
    if (!consume(&wire, 4)) return false;
    value = detail::CalcTransData<std::uint32_t>::Do(wire);
    return true;
  }

  // Message records write and read themselves (To / From); false on an invalid pack.
  template <typename R>
    requires(!std::integral<R>)
  [[nodiscard]] bool Write(const R& record)
  {
    return IsValid() && record.To(*this);
  }
  template <typename R>
    requires(!std::integral<R>)
  [[nodiscard]] bool Read(R& record) const
  {
    return IsValid() && record.From(*this);
  }

  // A u16 byte count and the bytes, no terminator.
  [[nodiscard]] bool WriteString(const char* data, std::uint16_t length);
  [[nodiscard]] bool WriteString(std::string_view text);
  // Reads a string whose count is below limit; bytes past the payload are read short. A count at or
  // above the limit, or a count with no byte left behind it, fails, consuming nothing.
  [[nodiscard]] bool ReadString(std::string& out, std::uint16_t limit) const;
  [[nodiscard]] bool WriteBytes(const void* data, std::uint16_t count);
  // Succeeds only when all count bytes are there.
  [[nodiscard]] bool ReadBytes(void* out, std::uint16_t count) const;

  // The whole block, for the recycler.
  CMemory TakeMemory() { return std::move(m_memory); }
  std::uint16_t BlockLen() const { return m_memory.MemoryLen(); }

 private:
  std::uint16_t field16(int offset) const;
  void setField16(int offset, std::uint16_t value) const;
  std::uint32_t field32(int offset) const;
  void setField32(int offset, std::uint32_t value);
  unsigned char* payload() const { return m_memory.Block() + kHeadSize; }
  bool append(const void* data, std::uint16_t count);
  // Reads are the hot path of every reply: kept inline.
  bool consume(void* out, std::uint16_t count) const
  {
    unsigned char* block = m_memory.Block();
    if (!block) invalidUse("对一个无效的Pack调用Read");
    std::uint16_t length, read;
    std::memcpy(&length, block + 6, 2);
    std::memcpy(&read, block + 2, 2);
    if (read >= length || length - read < count) return false;
    std::memcpy(out, block + kHeadSize + read, count);
    read = static_cast<std::uint16_t>(read + count);
    std::memcpy(block + 2, &read, 2);
    return true;
  }
  [[noreturn]] static void invalidUse(const char* what);

  CMemory m_memory;
};

}  // namespace Zembra::NetEngine
