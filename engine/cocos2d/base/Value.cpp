/*
 * Implements a variant whose _type tag says which member of the _field union is alive. Strings and
 * vectors are built inside the union with placement new, while both kinds of map are held by
 * pointer. Construction, copyFrom, moveFrom and clear are the places that create or end a payload,
 * and they must keep tag and payload in step. Assignment builds a complete new value first, then
 * clears the old one and moves the new one in. Conversions read through the tag and fall back to
 * zero or empty for types that do not fit.
 */
#include "cocos2d/base/Value.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iomanip>
#include <new>
#include <sstream>
#include <utility>

NS_CC_BEGIN

const Value Value::Null;

Value::Value(unsigned char v) : _type(Type::BYTE) { _field.byteVal = v; }
Value::Value(int v) : _type(Type::INTEGER) { _field.intVal = v; }
Value::Value(float v) : _type(Type::FLOAT) { _field.floatVal = v; }
Value::Value(double v) : _type(Type::DOUBLE) { _field.doubleVal = v; }
Value::Value(bool v) : _type(Type::BOOLEAN) { _field.boolVal = v; }
// A null pointer becomes an empty string, so the result has type STRING and not NONE.
Value::Value(const char* v) : Value(std::string(v ? v : "")) {}
// The union holds raw bytes, so the string has to be constructed in place; clear runs the matching
// destructor.
Value::Value(const std::string& v) : _type(Type::STRING) { new (_field.strBytes) std::string(v); }
Value::Value(std::string&& v) : _type(Type::STRING) { new (_field.strBytes) std::string(std::move(v)); }
Value::Value(const ValueVector& v) : _type(Type::VECTOR) { new (_field.vectorBytes) ValueVector(v); }
Value::Value(ValueVector&& v) : _type(Type::VECTOR) { new (_field.vectorBytes) ValueVector(std::move(v)); }
// A copied map object is allocated on the heap, marked by a null home. Only the moving constructor
// can place it in an arena.
Value::Value(const ValueMap& v) : _type(Type::MAP) { _field.mapVal = MapField{new ValueMap(v), nullptr}; }
Value::Value(ValueMap&& v) : _type(Type::MAP) { makeMap(std::move(v)); }
Value::Value(const ValueMapIntKey& v) : _type(Type::INT_KEY_MAP) { _field.intKeyMapVal = new ValueMapIntKey(v); }
Value::Value(ValueMapIntKey&& v) : _type(Type::INT_KEY_MAP)
{
  _field.intKeyMapVal = new ValueMapIntKey(std::move(v));
}
Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(other); }
Value::~Value() { clear(); }

Value& Value::operator=(const Value& other)
{
  if (this != &other) {
    // Copy first: other may live inside this value's container.
    Value copy(other);
    // copy now owns everything it needs, so destroying the old container, and perhaps other with
    // it, does no harm.
    clear();
    moveFrom(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
  if (this != &other) {
    // Taken out first for the same reason as in copy assignment: in v =
    // std::move(v.asValueVector()[0]), clearing v would destroy the source.
    Value taken(std::move(other));
    clear();
    moveFrom(taken);
  }
  return *this;
}

// These all build a temporary and move it in, so the argument may refer to something inside this
// value: it is read before the old contents go.
Value& Value::operator=(unsigned char v) { return *this = Value(v); }
Value& Value::operator=(int v) { return *this = Value(v); }
Value& Value::operator=(float v) { return *this = Value(v); }
Value& Value::operator=(double v) { return *this = Value(v); }
Value& Value::operator=(bool v) { return *this = Value(v); }
Value& Value::operator=(const char* v) { return *this = Value(v); }
Value& Value::operator=(const std::string& v) { return *this = Value(v); }
Value& Value::operator=(std::string&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueVector& v) { return *this = Value(v); }
Value& Value::operator=(ValueVector&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueMap& v) { return *this = Value(v); }
Value& Value::operator=(ValueMap&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueMapIntKey& v) { return *this = Value(v); }
Value& Value::operator=(ValueMapIntKey&& v) { return *this = Value(std::move(v)); }

bool Value::operator==(const Value& v) const
{
  // No conversion between types: Value(1) and Value(1.0) are unequal although both convert to the
  // integer 1.
  if (_type != v._type) return false;
  switch (_type) {
    case Type::NONE: return true;
    case Type::BYTE: return _field.byteVal == v._field.byteVal;
    case Type::INTEGER: return _field.intVal == v._field.intVal;
    case Type::FLOAT: return _field.floatVal == v._field.floatVal;
    case Type::DOUBLE: return _field.doubleVal == v._field.doubleVal;
    case Type::BOOLEAN: return _field.boolVal == v._field.boolVal;
    case Type::STRING: return text() == v.text();
    case Type::VECTOR: return vector() == v.vector();
    // Compares the maps and not the pointers, so where each map is allocated makes no difference.
    case Type::MAP: return *_field.mapVal.map == *v._field.mapVal.map;
    case Type::INT_KEY_MAP: return *_field.intKeyMapVal == *v._field.intKeyMapVal;
  }
  return false;
}

// Common route for the numeric conversions. Containers and NONE give 0.
double Value::asNumber() const
{
  switch (_type) {
    case Type::BYTE: return _field.byteVal;
    case Type::INTEGER: return _field.intVal;
    case Type::FLOAT: return _field.floatVal;
    case Type::DOUBLE: return _field.doubleVal;
    case Type::BOOLEAN: return _field.boolVal ? 1.0 : 0.0;
    case Type::STRING: return std::atof(text().c_str());
    default: return 0.0;
  }
}

// Keeps the low eight bits of the integer, so 300 gives 44 and -1 gives 255.
unsigned char Value::asByte() const { return static_cast<unsigned char>(asInt()); }

int Value::asInt() const
{
  if (_type == Type::INTEGER) return _field.intVal;
  // Text is parsed directly as an integer and does not reach the clamp below.
  if (_type == Type::STRING) return std::atoi(text().c_str());
  const double n = asNumber();
  // NaN is the one value unequal to itself. It has to be caught here, because clamp would let it
  // through to the cast.
  if (!(n == n)) return 0;  // NaN
  // Casting a double outside the int range is undefined, so it is limited first: 3e9 gives
  // 2147483647. In range the fraction is dropped, so 3.9 gives 3 and -3.9 gives -3.
  return static_cast<int>(std::clamp(n, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

float Value::asFloat() const { return _type == Type::FLOAT ? _field.floatVal : static_cast<float>(asNumber()); }

double Value::asDouble() const { return asNumber(); }

bool Value::asBool() const
{
  // Only these two exact spellings are false; "", "0.0" and "False" are all true.
  if (_type == Type::STRING) return !(text() == "0" || text() == "false");
  if (_type == Type::BOOLEAN) return _field.boolVal;
  return asNumber() != 0.0;
}

std::string Value::asString() const
{
  std::ostringstream out;
  switch (_type) {
    case Type::STRING: return text();
    // Without the cast the stream would print the byte as a character: 65 would come out as "A".
    case Type::BYTE: out << static_cast<int>(_field.byteVal); break;
    case Type::INTEGER: out << _field.intVal; break;
    case Type::FLOAT: out << std::fixed << std::setprecision(7) << _field.floatVal; break;
    case Type::DOUBLE: out << std::fixed << std::setprecision(16) << _field.doubleVal; break;
    case Type::BOOLEAN: out << (_field.boolVal ? "true" : "false"); break;
    default: break;
  }
  return out.str();
}

ValueVector& Value::asValueVector()
{
  // Replaces whatever was held, so calling this on a string loses the text. The returned reference
  // lasts only until this value is cleared or assigned again.
  if (_type != Type::VECTOR) *this = ValueVector();
  return vector();
}

const ValueVector& Value::asValueVector() const
{
  // One shared empty vector, so the reference stays valid after the call returns.
  static const ValueVector empty;
  return _type == Type::VECTOR ? vector() : empty;
}

ValueMap& Value::asValueMap()
{
  // As with vectors, a value of another type is discarded; even a map with integer keys is
  // replaced by an empty string-keyed one.
  if (_type != Type::MAP) *this = ValueMap();
  return *_field.mapVal.map;
}

const ValueMap& Value::asValueMap() const
{
  static const ValueMap empty;
  return _type == Type::MAP ? *_field.mapVal.map : empty;
}

ValueMapIntKey& Value::asIntKeyMap()
{
  if (_type != Type::INT_KEY_MAP) *this = ValueMapIntKey();
  return *_field.intKeyMapVal;
}

const ValueMapIntKey& Value::asIntKeyMap() const
{
  static const ValueMapIntKey empty;
  return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : empty;
}

namespace {

// Serves both map types. Keys are copied out and sorted because the order of an unordered map is
// unspecified, and a dump should not vary with it.
template <typename Map>
std::string describeMap(const Map& map, const char* open, const char* close)
{
  std::vector<typename Map::key_type> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  std::ostringstream out;
  out << open;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Keys print bare while string values get quotes, as in {a: "x", b: 2}. Nested containers
    // recurse through getDescription.
    out << (i ? ", " : "") << keys[i] << ": " << map.at(keys[i]).getDescription();
  }
  out << close;
  return out.str();
}

}  // namespace

// Quotes inside text are not escaped, so the dump is for reading and not for parsing back.
std::string Value::getDescription() const
{
  switch (_type) {
    case Type::NONE: return "null";
    case Type::STRING: return "\"" + text() + "\"";
    case Type::VECTOR: {
      std::string out = "[";
      for (size_t i = 0; i < vector().size(); ++i) {
        out += (i ? ", " : "") + vector()[i].getDescription();
      }
      return out + "]";
    }
    case Type::MAP: return describeMap(*_field.mapVal.map, "{", "}");
    case Type::INT_KEY_MAP: return describeMap(*_field.intKeyMapVal, "{", "}");
    default: return asString();
  }
}

// Ends the payload and leaves the value as NONE, so a second call, or the destructor after it,
// finds nothing to free.
void Value::clear()
{
  switch (_type) {
    case Type::STRING: text().~basic_string(); break;
    case Type::VECTOR: vector().~ValueVector(); break;
    case Type::MAP:
      if (ValueArena* home = _field.mapVal.home) {
        // The map object sits in the arena's memory, so only its destructor runs and there is no
        // delete. This must come before release, which may drop the last hold on that memory.
        _field.mapVal.map->~ValueMap();
        home->release();
      } else {
        delete _field.mapVal.map;
      }
      break;
    case Type::INT_KEY_MAP: delete _field.intKeyMapVal; break;
    default: break;
  }
  _field.doubleVal = 0.0;
  _type = Type::NONE;
}

// Expects this value to hold nothing, as an existing payload would be overwritten without being
// destroyed.
void Value::copyFrom(const Value& other)
{
  _type = other._type;
  switch (_type) {
    case Type::STRING: new (_field.strBytes) std::string(other.text()); break;
    case Type::VECTOR: new (_field.vectorBytes) ValueVector(other.vector()); break;
    // The map object gets its own heap block even when the source has a home, so clear deletes the
    // copy and releases no arena for it.
    case Type::MAP: _field.mapVal = MapField{new ValueMap(*other._field.mapVal.map), nullptr}; break;
    case Type::INT_KEY_MAP: _field.intKeyMapVal = new ValueMapIntKey(*other._field.intKeyMapVal); break;
    default: _field = other._field; break;
  }
}

// Expects an empty target, like copyFrom, and leaves other as NONE.
void Value::moveFrom(Value& other)
{
  if (other._type == Type::STRING) {
    // A string cannot be moved by copying its bytes, since a short one may point into its own
    // storage. It is move-constructed here and the emptied source destroyed.
    new (_field.strBytes) std::string(std::move(other.text()));
    other.text().~basic_string();
  } else if (other._type == Type::VECTOR) {
    new (_field.vectorBytes) ValueVector(std::move(other.vector()));
    other.vector().~ValueVector();
  } else {
    // For maps this copies the pointer, and the home with it. Ownership passes over without a
    // retain, because other becomes NONE below and will not release.
    _field = other._field;
  }
  _type = std::exchange(other._type, Type::NONE);
  other._field.doubleVal = 0.0;
}

// Valid only while _type is STRING. launder is needed to reach the object that placement new built
// inside the byte array.
std::string& Value::text() { return *std::launder(reinterpret_cast<std::string*>(_field.strBytes)); }

const std::string& Value::text() const { return *std::launder(reinterpret_cast<const std::string*>(_field.strBytes)); }

// Valid only while _type is VECTOR; callers check the tag first.
ValueVector& Value::vector() { return *std::launder(reinterpret_cast<ValueVector*>(_field.vectorBytes)); }

const ValueVector& Value::vector() const { return *std::launder(reinterpret_cast<const ValueVector*>(_field.vectorBytes)); }

void Value::makeMap(ValueMap&& map)
{
  // A map from an arena still being filled takes its own block there too.
  ValueArena* arena = map.get_allocator().arena();
  // Without an arena, or when the arena gives no block, the map object goes on the heap instead.
  if (void* block = arena ? arena->allocate(sizeof(ValueMap), alignof(ValueMap)) : nullptr) {
    // Pairs with the release in clear, and keeps the arena alive for as long as this map uses its
    // memory.
    arena->retain();
    _field.mapVal = MapField{new (block) ValueMap(std::move(map)), arena};
  } else {
    // Moving also carries the allocator over, so the entries stay where they were; only the map
    // object itself is on the heap.
    _field.mapVal = MapField{new ValueMap(std::move(map)), nullptr};
  }
}

NS_CC_END
