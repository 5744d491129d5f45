#pragma once

#include "cocos2d/base/Macros.h"

#include <sys/types.h>

NS_CC_BEGIN

// An owned byte buffer (allocated with malloc, released with free).
class Data {
 public:
  static const Data Null;

  Data() = default;
  Data(const Data& other);
  Data(Data&& other) noexcept;
  ~Data();
  Data& operator=(const Data& other);
  Data& operator=(Data&& other) noexcept;

  unsigned char* getBytes() const { return _bytes; }
  ssize_t getSize() const { return _size; }
  // Copies size bytes; a null or empty source leaves the buffer empty.
  void copy(const unsigned char* bytes, ssize_t size);
  // Takes ownership of a malloc'd buffer without copying.
  void fastSet(unsigned char* bytes, ssize_t size);
  void clear();
  bool isNull() const { return _bytes == nullptr || _size == 0; }
  // Hands the buffer to the caller (who frees it) and leaves this empty.
  unsigned char* takeBuffer(ssize_t* size);

  bool operator==(const Data& other) const;
  bool operator!=(const Data& other) const { return !(*this == other); }

 private:
  unsigned char* _bytes = nullptr;
  ssize_t _size = 0;
};

NS_CC_END
