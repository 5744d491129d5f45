#pragma once

#include <cstddef>

namespace cocos2d::Inflate {

// Nothing inflates past this: a small compressed body cannot claim the memory.
constexpr size_t kMaxLength = 64u * 1024 * 1024;

// Inflates zlib or gzip data (told apart by their header) into a malloc'ed buffer the caller
// frees, starting at `hint` bytes; nullptr (logged) when the data is broken or would inflate past
// kMaxLength.
unsigned char* inflateCapped(const unsigned char* in, size_t inLength, size_t hint, size_t& outLength);

}  // namespace cocos2d::Inflate
