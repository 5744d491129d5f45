#pragma once

#include "cocos2d/base/Ref.h"

#include <cstddef>
#include <string>

NS_CC_BEGIN

class __Array;

// A reference-counted string, for the Ref-based containers.
class __String : public Ref {
 public:
  __String() = default;
  explicit __String(const char* str) : _string(str ? str : "") {}
  explicit __String(const std::string& str) : _string(str) {}

  static __String* create(const std::string& str);
  static __String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // Takes len bytes (embedded zeros end the C string view, as stock).
  static __String* createWithData(const unsigned char* data, size_t len);

  bool initWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Numeric views parse like atoi/atof: leading number, else 0.
  int intValue() const;
  unsigned int uintValue() const;
  float floatValue() const;
  double doubleValue() const;
  // Empty, "0" and "false" are false; anything else true.
  bool boolValue() const;
  const char* getCString() const { return _string.c_str(); }
  int length() const { return static_cast<int>(_string.length()); }
  // strcmp result.
  int compare(const char* str) const;

  void append(const std::string& str) { _string.append(str); }
  void appendWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Splits at any character of delimiter, dropping empty pieces, as stock does.
  __Array* componentsSeparatedByString(const char* delimiter);

  bool isEqual(const Ref* object) const;
  __String* clone() const;

  std::string _string;
};

NS_CC_END
