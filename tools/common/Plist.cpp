/*
 * Builds a tree of property-list values and saves it as XML. Callers make values with the static
 * factories, nest them through set and append, and hand the root to writePlist, which has
 * writeValue walk the tree depth first into a tinyxml2 document. Scalars of every kind are held as
 * ready-to-write text, so the kind alone decides which element is written.
 */
#include "Plist.h"

#include <tinyxml2.h>

#include <cstdio>

namespace tools {

PlistValue PlistValue::string(std::string text)
{
  PlistValue value;
  value._text = std::move(text);
  return value;
}

PlistValue PlistValue::integer(long long number)
{
  PlistValue value;
  value._kind = Kind::Integer;
  value._text = std::to_string(number);
  return value;
}

PlistValue PlistValue::real(double number)
{
  PlistValue value;
  value._kind = Kind::Real;
  char text[32];
  // %g keeps six significant digits and drops trailing zeros: 0.12345678 becomes 0.123457 and 2.0
  // becomes 2.
  std::snprintf(text, sizeof text, "%g", number);
  value._text = text;
  return value;
}

PlistValue PlistValue::boolean(bool flag)
{
  PlistValue value;
  value._kind = Kind::Boolean;
  // This text becomes the element's name in writeValue, so it has to be exactly true or false.
  value._text = flag ? "true" : "false";
  return value;
}

PlistValue PlistValue::dict()
{
  PlistValue value;
  value._kind = Kind::Dict;
  return value;
}

PlistValue PlistValue::array()
{
  PlistValue value;
  value._kind = Kind::Array;
  return value;
}

// The search is linear, which keeps insertion order, and a replaced key keeps its old place. The
// returned reference allows filling a nested value in place, but adding another key to the same
// dict may move the entries and leave it dangling. The kind is not checked: entries are written
// only for a Dict.
PlistValue& PlistValue::set(const std::string& key, PlistValue value)
{
  for (auto& entry : _entries) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return entry.second;
    }
  }
  _entries.emplace_back(key, std::move(value));
  return _entries.back().second;
}

// As with set, the reference holds only until the next append to this array.
PlistValue& PlistValue::append(PlistValue value)
{
  _items.push_back(std::move(value));
  return _items.back();
}

namespace {

void writeValue(tinyxml2::XMLDocument& document, tinyxml2::XMLElement* parent, const PlistValue& value)
{
  using Kind = PlistValue::Kind;
  switch (value.kind()) {
    case Kind::String:
      parent->InsertNewChildElement("string")->SetText(value.text().c_str());
      break;
    case Kind::Integer:
      parent->InsertNewChildElement("integer")->SetText(value.text().c_str());
      break;
    case Kind::Real:
      parent->InsertNewChildElement("real")->SetText(value.text().c_str());
      break;
    case Kind::Boolean:
      parent->InsertNewChildElement(value.text().c_str());
      break;
    case Kind::Dict: {
      tinyxml2::XMLElement* dict = parent->InsertNewChildElement("dict");
      for (const auto& [key, child] : value.entries()) {
        // A plist dict pairs a key with its value by position alone, so the value's element must
        // directly follow its key.
        dict->InsertNewChildElement("key")->SetText(key.c_str());
        writeValue(document, dict, child);
      }
      break;
    }
    case Kind::Array: {
      tinyxml2::XMLElement* array = parent->InsertNewChildElement("array");
      for (const PlistValue& child : value.items()) {
        writeValue(document, array, child);
      }
      break;
    }
  }
}

}  // namespace

bool writePlist(const PlistValue& root, const std::string& path)
{
  tinyxml2::XMLDocument document;
  // The declaration, the DOCTYPE and the root must be inserted in this order, since the file is
  // saved in document order. The document owns the nodes and frees them when it goes out of scope.
  document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  document.InsertEndChild(
      document.NewUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\""));
  tinyxml2::XMLElement* plist = document.NewElement("plist");
  plist->SetAttribute("version", "1.0");
  document.InsertEndChild(plist);
  writeValue(document, plist, root);
  if (document.SaveFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace tools
