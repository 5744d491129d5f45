#pragma once

#include "cocos2d/base/Data.h"
#include "cocos2d/base/Macros.h"

#include <map>
#include <string>

NS_CC_BEGIN

// Small key/value store for settings, kept in "UserDefault.xml" in the
// writable path:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <userDefaultRoot>
//     <highScore>120</highScore>
//     <entry key="odd key: not an XML name">value</entry>
//   </userDefaultRoot>
//
// A key that is a plain XML name (ASCII letters, digits, '_', '-', '.', not
// starting with a digit, '-', '.' or "xml", and not "entry") is the element
// name; any other key goes in the key attribute of an <entry>. Values are
// text: bools "true"/"false", numbers in decimal, data in base64.
//
// Setters change the store in memory; flush() writes the file at once
// (temporary file then rename), and destroyInstance() flushes unsaved changes.
// A getter on a missing key, or on a value of another kind that does not
// parse, returns the default. A malformed file is logged, renamed to
// "UserDefault.xml.bad", and an empty store is used.
class UserDefault {
 public:
  static UserDefault* getInstance();
  static void destroyInstance();
  static const std::string& getXMLFilePath();
  static bool isXMLFileExist();

  bool getBoolForKey(const char* key);
  bool getBoolForKey(const char* key, bool defaultValue);
  int getIntegerForKey(const char* key);
  int getIntegerForKey(const char* key, int defaultValue);
  float getFloatForKey(const char* key);
  float getFloatForKey(const char* key, float defaultValue);
  double getDoubleForKey(const char* key);
  double getDoubleForKey(const char* key, double defaultValue);
  std::string getStringForKey(const char* key);
  std::string getStringForKey(const char* key, const std::string& defaultValue);
  Data getDataForKey(const char* key);
  Data getDataForKey(const char* key, const Data& defaultValue);

  void setBoolForKey(const char* key, bool value);
  void setIntegerForKey(const char* key, int value);
  void setFloatForKey(const char* key, float value);
  void setDoubleForKey(const char* key, double value);
  void setStringForKey(const char* key, const std::string& value);
  void setDataForKey(const char* key, const Data& value);

  void deleteValueForKey(const char* key);
  void flush();

 private:
  UserDefault();
  ~UserDefault();
  UserDefault(const UserDefault&) = delete;
  UserDefault& operator=(const UserDefault&) = delete;

  void load();
  void setAside(const char* reason);
  std::string toXml() const;
  const std::string* find(const char* key) const;
  void setValue(const char* key, std::string value);

  std::string _filePath;
  std::map<std::string, std::string> _values;
  bool _dirty = false;
};

NS_CC_END
