#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/base/ValueArena.h"

#include <string>
#include <unordered_map>
#include <vector>

NS_CC_BEGIN

class Value;

using ValueVector = std::vector<Value>;
// Unordered, as stock: callers that need a stable order sort the keys. The maps a file reader
// builds take their entries from one arena per file (see ValueArena); any other is on the heap.
using ValueMap = std::unordered_map<std::string, Value, std::hash<std::string>, std::equal_to<std::string>,
                                    ValueArenaAllocator<std::pair<const std::string, Value>>>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// A variant holding a scalar, a string or a container of Values.
class Value {
 public:
  enum class Type { NONE = 0, BYTE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, INT_KEY_MAP };

  static const Value Null;

  Value() = default;
  explicit Value(unsigned char v);
  explicit Value(int v);
  explicit Value(float v);
  explicit Value(double v);
  explicit Value(bool v);
  explicit Value(const char* v);
  explicit Value(const std::string& v);
  explicit Value(std::string&& v);
  explicit Value(const ValueVector& v);
  explicit Value(ValueVector&& v);
  explicit Value(const ValueMap& v);
  explicit Value(ValueMap&& v);
  explicit Value(const ValueMapIntKey& v);
  explicit Value(ValueMapIntKey&& v);
  Value(const Value& other);
  Value(Value&& other) noexcept;
  ~Value();

  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  Value& operator=(unsigned char v);
  Value& operator=(int v);
  Value& operator=(float v);
  Value& operator=(double v);
  Value& operator=(bool v);
  Value& operator=(const char* v);
  Value& operator=(const std::string& v);
  Value& operator=(std::string&& v);
  Value& operator=(const ValueVector& v);
  Value& operator=(ValueVector&& v);
  Value& operator=(const ValueMap& v);
  Value& operator=(ValueMap&& v);
  Value& operator=(const ValueMapIntKey& v);
  Value& operator=(ValueMapIntKey&& v);

  // Same type and equal contents (containers compared element by element).
  bool operator==(const Value& v) const;
  bool operator!=(const Value& v) const { return !(*this == v); }

  // Scalar conversions. Text converts like atoi/atof (leading number, else 0); containers give 0.
  unsigned char asByte() const;
  int asInt() const;
  float asFloat() const;
  double asDouble() const;
  // Text "0" and "false" are false, any other text true; numbers are true when non-zero.
  bool asBool() const;
  // Integers print plain, floats with 7 decimals, doubles with 16 ("1.5000000"), booleans as
  // "true"/"false"; containers and NONE give "".
  std::string asString() const;

  // Container access. The const forms return an empty container for any other type; the non-const
  // forms turn a value of another type into an empty container first.
  ValueVector& asValueVector();
  const ValueVector& asValueVector() const;
  ValueMap& asValueMap();
  const ValueMap& asValueMap() const;
  ValueMapIntKey& asIntKeyMap();
  const ValueMapIntKey& asIntKeyMap() const;

  bool isNull() const { return _type == Type::NONE; }
  Type getType() const { return _type; }
  // Readable dump, containers included (map keys sorted).
  std::string getDescription() const;

  void clear();

 private:
  void copyFrom(const Value& other);
  void moveFrom(Value& other);
  double asNumber() const;
  // Text and arrays are held in place, not on the heap: a table costs one allocation less a value.
  std::string& text();
  const std::string& text() const;
  ValueVector& vector();
  const ValueVector& vector() const;
  void makeMap(ValueMap&& map);

  // A map read from a file lives in that file's arena (`home`, held while the map lives).
  struct MapField {
    ValueMap* map;
    ValueArena* home;
  };

  union {
    unsigned char byteVal;
    int intVal;
    float floatVal;
    double doubleVal;
    bool boolVal;
    alignas(std::string) unsigned char strBytes[sizeof(std::string)];
    alignas(ValueVector) unsigned char vectorBytes[sizeof(ValueVector)];
    MapField mapVal;
    ValueMapIntKey* intKeyMapVal;
  } _field{};
  Type _type = Type::NONE;
};

NS_CC_END
