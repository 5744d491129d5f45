/*
 * Keeps settings as a sorted map of text values, mirrored in one XML file. The constructor loads
 * the file, and typed getters parse the stored text on each call. Setters format their value as
 * text and pass it to setValue, which updates the map, marks it dirty and flushes. If a write
 * fails, the dirty flag stays set, so a later flush or the destructor tries again.
 */
#include "cocos2d/io/UserDefault.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/Base64.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/io/XmlEscape.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstring>
#include <vector>

NS_CC_BEGIN

namespace {
constexpr const char* kFileName = "UserDefault.xml";
// toXml spells out the root, entry and key names itself, so a change to these constants must be
// made there too.
constexpr const char* kRootName = "userDefaultRoot";
constexpr const char* kEntryName = "entry";
constexpr const char* kKeyAttribute = "key";

UserDefault* s_sharedUserDefault = nullptr;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decides which of the two forms toXml uses for a key. "high_score" passes, while "high score",
// "2nd" and the empty key go into an attribute.
bool isPlainElementName(const std::string& key)
{
  if (key.empty() || key == kEntryName || !(isAsciiLetter(key[0]) || key[0] == '_')) {
    return false;
  }
  // Names starting with "xml" in any case are reserved by XML. Setting bit 0x20 lowers an ASCII
  // letter, so 'X' (0x58) becomes 'x' (0x78).
  if (key.size() >= 3 && (key[0] | 0x20) == 'x' && (key[1] | 0x20) == 'm' && (key[2] | 0x20) == 'l') {
    return false;
  }
  for (char c : key) {
    if (!isAsciiLetter(c) && !isDigit(c) && c != '_' && c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

// from_chars doesn't accept a leading '+', so it is stepped over. Only the start of the text has
// to be a number: "3.7" read as an int gives 3. Text with no number at the start, or one out of
// range for the type, returns false.
template <typename Number>
bool parseNumber(const std::string& text, Number& out)
{
  const char* begin = text.data();
  if (!text.empty() && text[0] == '+') {
    ++begin;
  }
  return std::from_chars(begin, text.data() + text.size(), out).ec == std::errc();
}

// to_chars adds no terminating zero, so the string is built from the end pointer. The text is the
// shortest that reads back to the same value.
template <typename Number>
std::string numberText(Number value)
{
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

template <typename Number>
Number numberOr(const std::string* text, Number defaultValue)
{
  Number value{};
  return text && parseNumber(*text, value) ? value : defaultValue;
}
}

UserDefault* UserDefault::getInstance()
{
  if (!s_sharedUserDefault) {
    s_sharedUserDefault = new UserDefault();
  }
  return s_sharedUserDefault;
}

// Pointers from getInstance() are dead after this; the next getInstance() call loads the file
// again.
void UserDefault::destroyInstance()
{
  delete s_sharedUserDefault;
  s_sharedUserDefault = nullptr;
}

// The path is worked out anew on each call into one shared string, so a returned reference sees
// later changes. An instance keeps its own copy from construction.
const std::string& UserDefault::getXMLFilePath()
{
  static std::string path;
  path = FileUtils::getInstance()->getWritablePath() + kFileName;
  return path;
}

bool UserDefault::isXMLFileExist() { return FileUtils::getInstance()->isFileExist(getXMLFilePath()); }

UserDefault::UserDefault() : _filePath(getXMLFilePath()) { load(); }

UserDefault::~UserDefault() { flush(); }

void UserDefault::load()
{
  FileUtils* files = FileUtils::getInstance();
  // A missing file is normal, as on a first run, and leaves the store empty without a log line.
  if (!files->isFileExist(_filePath)) {
    return;
  }
  const std::string text = files->getStringFromFile(_filePath);
  // Entity processing undoes the escaping done by toXml, and PRESERVE_WHITESPACE keeps runs of
  // blanks inside values from being collapsed.
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    setAside(document.ErrorName());
    return;
  }
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root || std::strcmp(root->Name(), kRootName) != 0) {
    setAside("unexpected root element");
    return;
  }
  for (auto* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
    // <entry key="a b"> loads as "a b"; an element of another name, or an entry without the
    // attribute, loads under its element name.
    const char* attributeKey = std::strcmp(element->Name(), kEntryName) == 0 ? element->Attribute(kKeyAttribute) : nullptr;
    const char* value = element->GetText();
    // GetText gives null for an empty element, which is kept as an empty string so that the key
    // survives. When a key appears twice, the last one wins.
    _values.insert_or_assign(attributeKey ? attributeKey : element->Name(), value ? value : "");
  }
}

// load calls this before it has filled any values. The rename keeps the next flush from writing
// over the unreadable file.
void UserDefault::setAside(const char* reason)
{
  const std::string badPath = _filePath + ".bad";
  log("UserDefault: '%s' is malformed (%s); moved to '%s', starting empty", _filePath.c_str(), reason, badPath.c_str());
  FileUtils::getInstance()->renameFile(_filePath, badPath);
}

std::string UserDefault::toXml() const
{
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n";
  for (const auto& [key, value] : _values) {
    const bool plain = isPlainElementName(key);
    if (plain) {
      xml += "\t<" + key + ">";
    } else {
      xml += "\t<entry key=\"";
      // The attribute flag matters because XML parsers may turn raw tabs and newlines in
      // attributes into spaces, which would change the key.
      appendXmlEscaped(xml, key, true);
      xml += "\">";
    }
    appendXmlEscaped(xml, value);
    xml += plain ? "</" + key + ">\n" : std::string("</entry>\n");
  }
  xml += "</userDefaultRoot>\n";
  return xml;
}

void UserDefault::flush()
{
  // The flag is cleared only after a successful write.
  if (_dirty && FileUtils::getInstance()->writeStringToFile(toXml(), _filePath)) {
    _dirty = false;
  }
}

// Returns null for a null or missing key. The pointer leads into the map, so it is good only until
// that entry is erased.
const std::string* UserDefault::find(const char* key) const
{
  if (!key) {
    return nullptr;
  }
  const auto found = _values.find(key);
  return found == _values.end() ? nullptr : &found->second;
}

void UserDefault::setValue(const char* key, std::string value)
{
  if (!key) {
    log("UserDefault: ignoring a value set with a null key");
    return;
  }
  // A new entry starts with an empty value, so the added flag is needed: without it, storing ""
  // under a new key would look unchanged and never be written. Setting an equal value again costs
  // no file write.
  auto [entry, added] = _values.try_emplace(key);
  if (!added && entry->second == value) {
    return;
  }
  entry->second = std::move(value);
  _dirty = true;
  // The store writes a change at once, so a killed game keeps every setting it made; a flush
  // after it finds nothing left to write.
  flush();
}

void UserDefault::deleteValueForKey(const char* key)
{
  if (key && _values.erase(key) > 0) {
    _dirty = true;
    flush();
  }
}

// Getters

bool UserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }

// The match is exact, so "TRUE" or "2" gives the default. An integer stored as 1 or 0 also reads
// as a bool.
bool UserDefault::getBoolForKey(const char* key, bool defaultValue)
{
  const std::string* text = find(key);
  if (text && (*text == "true" || *text == "1")) {
    return true;
  }
  if (text && (*text == "false" || *text == "0")) {
    return false;
  }
  return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }

int UserDefault::getIntegerForKey(const char* key, int defaultValue) { return numberOr(find(key), defaultValue); }

float UserDefault::getFloatForKey(const char* key) { return getFloatForKey(key, 0.0f); }

float UserDefault::getFloatForKey(const char* key, float defaultValue) { return numberOr(find(key), defaultValue); }

double UserDefault::getDoubleForKey(const char* key) { return getDoubleForKey(key, 0.0); }

double UserDefault::getDoubleForKey(const char* key, double defaultValue) { return numberOr(find(key), defaultValue); }

std::string UserDefault::getStringForKey(const char* key) { return getStringForKey(key, std::string()); }

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue)
{
  const std::string* text = find(key);
  return text ? *text : defaultValue;
}

Data UserDefault::getDataForKey(const char* key) { return getDataForKey(key, Data()); }

Data UserDefault::getDataForKey(const char* key, const Data& defaultValue)
{
  const std::string* text = find(key);
  std::vector<unsigned char> bytes;
  if (!text || !base64Decode(*text, bytes)) {
    return defaultValue;
  }
  Data data;
  // Text that decodes to no bytes gives an empty Data, not the default.
  if (!bytes.empty()) {
    data.copy(bytes.data(), static_cast<ssize_t>(bytes.size()));
  }
  return data;
}

// Setters

void UserDefault::setBoolForKey(const char* key, bool value) { setValue(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { setValue(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const char* key, float value) { setValue(key, numberText(value)); }

void UserDefault::setDoubleForKey(const char* key, double value) { setValue(key, numberText(value)); }

void UserDefault::setStringForKey(const char* key, const std::string& value) { setValue(key, value); }

// Base64 turns arbitrary bytes, zeros included, into text that the string map and XML can hold.
void UserDefault::setDataForKey(const char* key, const Data& value)
{
  setValue(key, base64Encode(value.getBytes(), static_cast<size_t>(value.getSize())));
}

NS_CC_END
