#pragma once

#include <cstdint>

namespace Zembra::NetEngine {

// Probed once; payload integers travel big-endian.
inline bool IsLittleEndian()
{
  static const bool little = [] {
    const std::uint16_t probe = 1;
    return *reinterpret_cast<const unsigned char*>(&probe) == 1;
  }();
  return little;
}

template <typename T>
struct UReByteOrder;

template <>
struct UReByteOrder<std::uint16_t> {
  std::uint16_t operator()(std::uint16_t v) const { return static_cast<std::uint16_t>((v >> 8) | (v << 8)); }
};

template <>
struct UReByteOrder<std::uint32_t> {
  std::uint32_t operator()(std::uint32_t v) const
  {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
  }
};

template <bool Reverse>
struct BOConvert {
  template <typename T>
  static T Do(T v) { return UReByteOrder<T>()(v); }
};

template <>
struct BOConvert<false> {
  template <typename T>
  static T Do(T v) { return v; }
};

namespace detail {
template <typename T>
struct CalcTransData {
  static T Do(T v) { return IsLittleEndian() ? BOConvert<true>::Do(v) : BOConvert<false>::Do(v); }
};
template <>
struct CalcTransData<std::uint8_t> {
  static std::uint8_t Do(std::uint8_t v) { return v; }
};
}  // namespace detail

// Big-endian loads and stores of raw bytes (the packet head, the record heads).
inline std::uint16_t LoadBE16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
inline std::uint32_t LoadBE32(const unsigned char* p)
{
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
inline void StoreBE16(unsigned char* p, std::uint16_t v)
{
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
}
inline void StoreBE32(unsigned char* p, std::uint32_t v)
{
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

}  // namespace Zembra::NetEngine
