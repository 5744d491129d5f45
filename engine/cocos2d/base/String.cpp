/*
 * Implements a Ref-based string over std::string: formatting, number parsing, comparison and
 * splitting. The factory methods and clone() go through create(const std::string&), so their
 * results are autoreleased and a caller that keeps one must retain it.
 */
#include "cocos2d/base/String.h"

#include "cocos2d/base/Array.h"
#include "cocos2d/base/StringUtils.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

NS_CC_BEGIN

__String* __String::create(const std::string& str)
{
  auto* ret = new (std::nothrow) __String(str);
  if (ret) ret->autorelease();
  return ret;
}

__String* __String::createWithFormat(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  __String* ret = create(StringUtils::vformat(format, args));
  va_end(args);
  return ret;
}

__String* __String::createWithData(const unsigned char* data, size_t len)
{
  if (data == nullptr || len == 0) return create("");
  // Copying exactly len bytes first adds a terminator, so data need not have one. The second copy
  // ends at the first zero byte: 'a', 'b', 0, 'c' gives "ab".
  std::string bytes(reinterpret_cast<const char*>(data), len);
  return create(std::string(bytes.c_str()));
}

bool __String::initWithFormat(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  _string = StringUtils::vformat(format, args);
  va_end(args);
  return true;
}

// Parsing stops at the first character that does not fit: "12px" gives 12 and "abc" gives 0.
int __String::intValue() const { return std::atoi(_string.c_str()); }

unsigned int __String::uintValue() const
{
  return static_cast<unsigned int>(std::strtoul(_string.c_str(), nullptr, 10));
}

float __String::floatValue() const { return static_cast<float>(std::atof(_string.c_str())); }

double __String::doubleValue() const { return std::atof(_string.c_str()); }

// Exact and case-sensitive: "False" and "0.0" count as true.
bool __String::boolValue() const { return !(_string.empty() || _string == "0" || _string == "false"); }

int __String::compare(const char* str) const { return std::strcmp(getCString(), str ? str : ""); }

void __String::appendWithFormat(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  // The arguments are formatted before the append, so they may point into this string's own
  // buffer.
  _string += StringUtils::vformat(format, args);
  va_end(args);
}

__Array* __String::componentsSeparatedByString(const char* delimiter)
{
  __Array* result = __Array::createWithCapacity(10);
  const std::string separators = delimiter ? delimiter : "";
  size_t start = 0;
  while (start < _string.size()) {
    // Each character of delimiter separates on its own, and empty pieces are dropped: "a, b" split
    // by ", " gives "a" and "b". An empty delimiter yields the whole string, an empty string no
    // pieces.
    size_t cut = separators.empty() ? std::string::npos : _string.find_first_of(separators, start);
    if (cut == std::string::npos) cut = _string.size();
    if (cut > start) result->addObject(create(_string.substr(start, cut - start)));
    start = cut + 1;
  }
  return result;
}

bool __String::isEqual(const Ref* object) const
{
  // Null and objects of other types give a null cast, hence false.
  const auto* other = dynamic_cast<const __String*>(object);
  return other != nullptr && other->_string == _string;
}

__String* __String::clone() const { return create(_string); }

NS_CC_END
