#pragma once

#include <string>

// Device functions the game calls directly.
std::string getAppVersion();
// The game's identifier, which names its folder among the user's caches.
std::string getBundleIdentifier();
// The user's caches folder, with a trailing slash.
std::string getCachesDirectory();
// Whether the given version is newer than the installed one (numeric compare).
bool needUpdateVersion(const std::string& version);
// The same test against a given running version; an empty text is never newer.
bool needUpdateVersion(const std::string& version, const std::string& running);
// false for "-1", true for "1", otherwise whether the text differs from the installed version.
bool compareAppVersion(const std::string& version);
// The same rule against a given running version.
bool compareAppVersion(const std::string& version, const std::string& running);
// Only http and https addresses can be opened; the address is logged.
bool canOpenURL(const char* url);
void openURL(const char* url);
// A new random id of 32 hexadecimal digits in five dash-separated groups.
std::string randomUuid();
// A random id made once per installation and kept in the user settings; never a hardware address.
std::string getDeviceId();
// The hardware address of a network interface as six upper-case hexadecimal pairs joined by ":";
// empty (and an error logged) when the interface or its address cannot be read.
std::string getMacAddress(const std::string& interfaceName = "en0");
std::string getAdvertisingId();
bool isChineseLanguage();
void exitApplication();
