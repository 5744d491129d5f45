/*
 * Manages one malloc'd buffer and its length. Copying duplicates the bytes, while moving and
 * takeBuffer() pass the pointer on and leave the source empty.
 */
#include "cocos2d/base/Data.h"

#include <cstdlib>
#include <cstring>
#include <utility>

NS_CC_BEGIN

const Data Data::Null;

Data::Data(const Data& other) { copy(other._bytes, other._size); }

Data::Data(Data&& other) noexcept : _bytes(std::exchange(other._bytes, nullptr)), _size(std::exchange(other._size, 0))
{
}

Data::~Data() { clear(); }

Data& Data::operator=(const Data& other)
{
  // copy() frees the old buffer first, so copying from itself would read freed memory.
  if (this != &other) copy(other._bytes, other._size);
  return *this;
}

Data& Data::operator=(Data&& other) noexcept
{
  if (this != &other) {
    clear();
    _bytes = std::exchange(other._bytes, nullptr);
    _size = std::exchange(other._size, 0);
  }
  return *this;
}

void Data::copy(const unsigned char* bytes, ssize_t size)
{
  clear();
  if (bytes == nullptr || size <= 0) return;
  _bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
  // After a failed allocation the object stays empty, as the size is set last.
  if (_bytes == nullptr) return;
  std::memcpy(_bytes, bytes, static_cast<size_t>(size));
  _size = size;
}

void Data::fastSet(unsigned char* bytes, ssize_t size)
{
  // The buffer already held only changes length; clear() would free it just before it is stored
  // again.
  if (bytes == _bytes) {
    _size = size;
    return;
  }
  clear();
  _bytes = bytes;
  _size = bytes ? size : 0;
}

void Data::clear()
{
  std::free(_bytes);
  _bytes = nullptr;
  _size = 0;
}

unsigned char* Data::takeBuffer(ssize_t* size)
{
  if (size) *size = _size;
  _size = 0;
  return std::exchange(_bytes, nullptr);
}

bool Data::operator==(const Data& other) const
{
  // Empty buffers compare equal without passing their null pointers to memcmp.
  return _size == other._size && (_size == 0 || std::memcmp(_bytes, other._bytes, static_cast<size_t>(_size)) == 0);
}

NS_CC_END
