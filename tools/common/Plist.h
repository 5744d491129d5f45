#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tools {

// A property-list value tree, written as the XML plist format the engine reads.
class PlistValue {
 public:
  enum class Kind { String, Integer, Real, Boolean, Dict, Array };

  static PlistValue string(std::string text);
  static PlistValue integer(long long value);
  static PlistValue real(double value);
  static PlistValue boolean(bool value);
  static PlistValue dict();
  static PlistValue array();

  // Dict entries keep their insertion order; setting a key again replaces its value.
  PlistValue& set(const std::string& key, PlistValue value);
  PlistValue& append(PlistValue value);

  Kind kind() const { return _kind; }
  const std::string& text() const { return _text; }
  const std::vector<std::pair<std::string, PlistValue>>& entries() const { return _entries; }
  const std::vector<PlistValue>& items() const { return _items; }

 private:
  Kind _kind = Kind::String;
  std::string _text;
  std::vector<std::pair<std::string, PlistValue>> _entries;
  std::vector<PlistValue> _items;
};

// Writes root as an XML plist; false (on stderr) when the file cannot be written.
bool writePlist(const PlistValue& root, const std::string& path);

}  // namespace tools
