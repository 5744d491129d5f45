/*
 * Turns a tree of Values into property list text held in memory. Each public call makes its own
 * Writer, whose string starts with the XML header and grows as the tree is walked. The container
 * methods and writeValue call each other for nested data, with depth setting only the number of
 * tabs. finish() adds the footer and has to come last.
 */
#include "cocos2d/io/PlistWriter.h"

#include "cocos2d/io/XmlEscape.h"

#include <algorithm>
#include <charconv>
#include <vector>

NS_CC_BEGIN

namespace {
constexpr const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr const char* kFooter = "</plist>\n";

class Writer {
 public:
  Writer() : _out(kHeader) {}

  // Moves the buffer out, so a Writer can be finished only once.
  std::string finish() { return std::move(_out) + kFooter; }

  void writeMap(const ValueMap& map, int depth)
  {
    // Pointers to the entries are sorted, so no Value is copied. Nulls are dropped here, before
    // the key is written, because writeValue prints nothing for them and would leave a key without
    // a value.
    std::vector<const ValueMap::value_type*> entries;
    entries.reserve(map.size());
    for (const auto& entry : map) {
      if (!entry.second.isNull()) {
        entries.push_back(&entry);
      }
    }
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    openTag(depth, "dict", entries.empty());
    for (const auto* entry : entries) {
      textElement(depth + 1, "key", entry->first);
      writeValue(entry->second, depth + 1);
    }
    closeTag(depth, "dict", entries.empty());
  }

  // Keys become text and are then sorted as text, so 9 and 10 come out as "10", "9".
  void writeIntKeyMap(const ValueMapIntKey& map, int depth)
  {
    ValueMap byText;
    byText.reserve(map.size());
    for (const auto& [key, value] : map) {
      byText.emplace(std::to_string(key), value);
    }
    writeMap(byText, depth);
  }

  void writeVector(const ValueVector& vector, int depth)
  {
    // Has to agree with writeValue, which skips nulls: an array of nulls only becomes <array/>.
    const bool empty = std::none_of(vector.begin(), vector.end(), [](const Value& v) { return !v.isNull(); });
    openTag(depth, "array", empty);
    for (const auto& value : vector) {
      writeValue(value, depth + 1);
    }
    closeTag(depth, "array", empty);
  }

 private:
  void writeValue(const Value& value, int depth)
  {
    switch (value.getType()) {
    case Value::Type::NONE: return;
    case Value::Type::BOOLEAN: indent(depth); _out += value.asBool() ? "<true/>\n" : "<false/>\n"; return;
    // Kept apart from DOUBLE so that 0.1f is written as 0.1 and not as 0.10000000149011612.
    case Value::Type::FLOAT: number(depth, "real", value.asFloat()); return;
    case Value::Type::DOUBLE: number(depth, "real", value.asDouble()); return;
    case Value::Type::STRING: textElement(depth, "string", value.asString()); return;
    case Value::Type::VECTOR: writeVector(value.asValueVector(), depth); return;
    case Value::Type::MAP: writeMap(value.asValueMap(), depth); return;
    case Value::Type::INT_KEY_MAP: writeIntKeyMap(value.asIntKeyMap(), depth); return;
    default: number(depth, "integer", value.asInt()); return;
    }
  }

  template <typename Number>
  void number(int depth, const char* tag, Number n)
  {
    // The longest shortest-form double takes 24 characters, so to_chars can't run out of room and
    // its error code isn't checked.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), n);
    textElement(depth, tag, std::string_view(buffer, result.ptr - buffer));
  }

  void textElement(int depth, const char* tag, std::string_view text)
  {
    indent(depth);
    _out += '<';
    _out += tag;
    _out += '>';
    appendXmlEscaped(_out, text);
    _out += "</";
    _out += tag;
    _out += ">\n";
  }

  void openTag(int depth, const char* tag, bool empty)
  {
    indent(depth);
    _out += '<';
    _out += tag;
    _out += empty ? "/>\n" : ">\n";
  }

  // The empty flag must be the one given to openTag, which has already closed an empty element.
  void closeTag(int depth, const char* tag, bool empty)
  {
    if (empty) {
      return;
    }
    indent(depth);
    _out += "</";
    _out += tag;
    _out += ">\n";
  }

  void indent(int depth) { _out.append(static_cast<size_t>(depth), '\t'); }

  std::string _out;
};
}

std::string PlistWriter::writeMap(const ValueMap& map)
{
  Writer writer;
  writer.writeMap(map, 0);
  return writer.finish();
}

std::string PlistWriter::writeVector(const ValueVector& vector)
{
  Writer writer;
  writer.writeVector(vector, 0);
  return writer.finish();
}

NS_CC_END
