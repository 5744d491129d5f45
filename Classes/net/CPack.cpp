#include "net/CPack.h"

#include "net/ByteOrder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Zembra::NetEngine {

namespace {

constexpr int kReadPos = 2;
constexpr int kWritePos = 4;
constexpr int kDataLen = 6;
constexpr int kConnectId = 8;
constexpr int kProto = 16;

// A call on an invalid pack is a programming fault: stop with the operation's name.
void require(bool valid, const char* what)
{
  if (!valid) {
    std::fprintf(stderr, "IsValid() && \"%s\"\n", what);
    std::abort();
  }
}

std::uint16_t blockSizeFor(std::uint32_t capacity)
{
  std::uint32_t size = (capacity + CPack::kHeadSize + 3) & ~3u;
  if (size < 64) size = 64;
  return static_cast<std::uint16_t>(size);
}

}  // namespace

CPack::CPack(std::uint32_t capacity)
{
  if (capacity > kMaxCapacity) return;
  m_memory = CMemory(static_cast<std::uint16_t>(blockSizeFor(capacity) - 2));
}

CPack::CPack(CMemory&& memory)
{
  if (!memory.IsValid() || memory.MemoryLen() < kHeadSize) return;
  m_memory = std::move(memory);
  std::memset(m_memory.Block() + 2, 0, kHeadSize - 2);
}

CPack::CPack(const CPack& other)
{
  if (!other.IsValid()) return;
  m_memory = CMemory(other.m_memory.Len());
  if (m_memory.IsValid()) std::memcpy(m_memory.Block(), other.m_memory.Block(), other.m_memory.MemoryLen());
}

CPack& CPack::operator=(const CPack& other)
{
  if (this == &other) return *this;
  if (!other.IsValid()) {
    m_memory.Release();
    return *this;
  }
  if (!IsValid() || m_memory.Len() < other.m_memory.Len()) {
    m_memory = CMemory(other.m_memory.Len());
    if (!m_memory.IsValid()) return *this;
  }
  // Everything after the length word: a larger block keeps its own size.
  std::memcpy(m_memory.Block() + 2, other.m_memory.Block() + 2, other.m_memory.MemoryLen() - 2);
  return *this;
}

std::uint16_t CPack::field16(int offset) const
{
  std::uint16_t v;
  std::memcpy(&v, m_memory.Block() + offset, 2);
  return v;
}

void CPack::setField16(int offset, std::uint16_t value) const { std::memcpy(m_memory.Block() + offset, &value, 2); }

std::uint32_t CPack::field32(int offset) const
{
  std::uint32_t v;
  std::memcpy(&v, m_memory.Block() + offset, 4);
  return v;
}

void CPack::setField32(int offset, std::uint32_t value) { std::memcpy(m_memory.Block() + offset, &value, 4); }

void CPack::SetProto(std::uint32_t proto)
{
  require(IsValid(), "对一个无效的Pack调用SetProto");
  setField32(kProto, proto);
}

std::uint32_t CPack::GetProto() const
{
  require(IsValid(), "对一个无效的Pack调用GetProto");
  return field32(kProto);
}

void CPack::SetConnectID(std::uint32_t id)
{
  require(IsValid(), "对一个无效的Pack调用SetConnectID");
  setField32(kConnectId, id);
}

std::uint32_t CPack::GetConnectID() const
{
  require(IsValid(), "对一个无效的Pack调用GetConnectID");
  return field32(kConnectId);
}

std::uint16_t CPack::GetDataLen() const
{
  require(IsValid(), "对一个无效的Pack调用GetDataLen");
  return field16(kDataLen);
}

const unsigned char* CPack::GetDataPtr() const
{
  require(IsValid(), "对一个无效的Pack调用GetDataPtr");
  return payload();
}

std::uint16_t CPack::GetResidCap() const
{
  require(IsValid(), "对一个无效的Pack调用GetResidCap");
  return static_cast<std::uint16_t>(m_memory.MemoryLen() - kHeadSize - field16(kDataLen));
}

std::uint16_t CPack::GetUnReadDataLen() const
{
  require(IsValid(), "对一个无效的Pack调用GetUnReadDataLen");
  const std::uint16_t length = field16(kDataLen);
  const std::uint16_t read = field16(kReadPos);
  return read >= length ? 0 : static_cast<std::uint16_t>(length - read);
}

std::uint16_t CPack::GetReadPos() const { return IsValid() ? field16(kReadPos) : 0; }

void CPack::SetReadPos(std::uint16_t position)
{
  if (IsValid() && position < field16(kDataLen)) setField16(kReadPos, position);
}

bool CPack::append(const void* data, std::uint16_t count)
{
  if (GetResidCap() < count) return false;
  const std::uint16_t length = field16(kDataLen);
  std::memcpy(payload() + length, data, count);
  setField16(kDataLen, static_cast<std::uint16_t>(length + count));
  setField16(kWritePos, static_cast<std::uint16_t>(length + count));
  return true;
}

void CPack::invalidUse(const char* what)
{
  require(false, what);
  std::abort();
}

bool CPack::Write(std::uint8_t value)
{
  require(IsValid(), "对一个无效的Pack调用Write");
  return append(&value, 1);
}

bool CPack::Write(std::uint16_t value)
{
  require(IsValid(), "对一个无效的Pack调用Write");
  const std::uint16_t wire = detail::CalcTransData<std::uint16_t>::Do(value);
  return append(&wire, 2);
}

bool CPack::Write(std::uint32_t value)
{
  require(IsValid(), "对一个无效的Pack调用Write");
  const std::uint32_t wire = detail::CalcTransData<std::uint32_t>::Do(value);
  return append(&wire, 4);
}

bool CPack::WriteString(const char* data, std::uint16_t length)
{
  if (!data) {
    std::fprintf(stderr, "!\"nullptr\"\n");
    std::abort();
  }
  require(IsValid(), "对一个无效的Pack调用WriteString");
  if (GetResidCap() < std::uint32_t(length) + 2) return false;
  return Write(length) && (length == 0 || append(data, length));
}

bool CPack::WriteString(std::string_view text)
{
  if (text.size() > kMaxCapacity) return false;
  return WriteString(text.data(), static_cast<std::uint16_t>(text.size()));
}

bool CPack::ReadString(std::string& out, std::uint16_t limit) const
{
  require(IsValid(), "对一个无效的Pack调用ReadString");
  // Fewer than two bytes left read as an empty string.
  std::uint16_t n = 0;
  if (GetUnReadDataLen() >= 2 && !Read(n)) return false;
  if (n == 0) {
    out.clear();
    return true;
  }
  const std::uint16_t unread = GetUnReadDataLen();
  if (n >= limit || unread == 0) {
    setField16(kReadPos, static_cast<std::uint16_t>(field16(kReadPos) - 2));
    return false;
  }
  // A count past the payload reads the bytes that are there.
  const std::uint16_t take = std::min(n, unread);
  out.assign(reinterpret_cast<const char*>(payload() + field16(kReadPos)), take);
  setField16(kReadPos, static_cast<std::uint16_t>(field16(kReadPos) + take));
  return true;
}

bool CPack::WriteBytes(const void* data, std::uint16_t count) { return count == 0 || append(data, count); }

bool CPack::ReadBytes(void* out, std::uint16_t count) const { return count == 0 || consume(out, count); }

}  // namespace Zembra::NetEngine
