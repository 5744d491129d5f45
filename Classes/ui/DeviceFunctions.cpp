/*
 * Answers questions about the app version, the installation, web addresses and network hardware.
 * The one-argument version checks pass the installed version to their two-argument forms, which
 * hold the rules. Both ids come from installationValue, which makes a random one on first request
 * and reads it back from the user settings afterwards. openURL lets through only what canOpenURL
 * accepts.
 */
#include "ui/DeviceFunctions.h"

#include "ui/MyUtil.h"

#include "cocos2d.h"

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// These names are the storage keys of the two ids; changing one would give existing installations
// a new id.
const char* const kDeviceIdKey = "VORN_INSTALLATION_ID";
const char* const kAdvertisingIdKey = "VORN_ADVERTISING_ID";

bool isWebAddress(const std::string& url)
{
  const auto colon = url.find("://");
  if (colon == std::string::npos) {
    return false;
  }
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme == "http" || scheme == "https";
}

std::string installationValue(const char* key)
{
  auto* settings = cocos2d::UserDefault::getInstance();
  std::string id = settings->getStringForKey(key, "");
  // An empty stored value counts as absent. The flush writes the new id out at once, so that it is
  // found again at the next start.
  if (id.empty()) {
    id = randomUuid();
    settings->setStringForKey(key, id);
    settings->flush();
  }
  return id;
}

}  // namespace

std::string randomUuid()
{
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  static const char* const hex = "0123456789ABCDEF";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    // Dashes go in before digits 8, 12, 16 and 20, giving groups of 8, 4, 4, 4 and 12 digits, 36
    // characters in all.
    if (i == 8 || i == 12 || i == 16 || i == 20) {
      id += '-';
    }
    id += hex[nibble(device)];
  }
  return id;
}

std::string getAppVersion()
{
  auto* application = cocos2d::Application::getInstance();
  return application ? application->getVersion() : std::string();
}

std::string getBundleIdentifier() { return "com.vorn.game"; }

std::string getCachesDirectory() { return cocos2d::FileUtils::getInstance()->getWritablePath() + "Caches/"; }

bool needUpdateVersion(const std::string& version) { return needUpdateVersion(version, getAppVersion()); }

bool needUpdateVersion(const std::string& version, const std::string& running)
{
  // The running version goes first and the offered one second; swapping them would turn the
  // question round.
  return !version.empty() && MyUtil::checkToUpdataTable(running, version);
}

bool compareAppVersion(const std::string& version) { return compareAppVersion(version, getAppVersion()); }

bool compareAppVersion(const std::string& version, const std::string& running)
{
  if (version == "-1") {
    return false;
  }
  // Any difference counts, not just a higher number: with "1.2.0" running, "1.1.0" gives true and
  // "1.2.0" gives false.
  return version == "1" || version != running;
}

bool canOpenURL(const char* url)
{
  // Null is replaced for the log, since %s must not receive it.
  cocos2d::log("canOpenURL: %s", url ? url : "");
  return url && isWebAddress(url);
}

void openURL(const char* url)
{
  auto* application = cocos2d::Application::getInstance();
  if (application && canOpenURL(url)) {
    application->openURL(url);
  }
}

std::string getDeviceId()
{
  const std::string id = installationValue(kDeviceIdKey);
  cocos2d::log("get unique identifier:%s", id.c_str());
  return id;
}

std::string getMacAddress(const std::string& interfaceName)
{
  // IFNAMSIZ includes the closing zero, so a name must be shorter. This keeps the copy below
  // within ifr_name and leaves a zero after it from the cleared request.
  if (interfaceName.size() >= IFNAMSIZ || if_nametoindex(interfaceName.c_str()) == 0) {
    cocos2d::log("Error: no interface %s for the hardware address", interfaceName.c_str());
    return std::string();
  }
  // The socket only serves as a handle for the ioctl query; nothing is sent through it.
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  if (probe < 0) {
    cocos2d::log("Error: socket for the hardware address failed");
    return std::string();
  }
  ifreq request{};
  std::memcpy(request.ifr_name, interfaceName.c_str(), interfaceName.size());
  const bool read = ioctl(probe, SIOCGIFHWADDR, &request) == 0;
  // Closed before the result is tested, so the failure path does not leak the descriptor.
  close(probe);
  if (!read) {
    cocos2d::log("Error: the hardware address of %s cannot be read", interfaceName.c_str());
    return std::string();
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(request.ifr_hwaddr.sa_data);
  // Six pairs take 12 characters, the colons 5 and the closing zero 1.
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                bytes[5]);
  std::string address(text);
  std::transform(address.begin(), address.end(), address.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return address;
}

std::string getAdvertisingId()
{
  return installationValue(kAdvertisingIdKey);
}

bool isChineseLanguage()
{
  // The game keeps simplified Chinese as the engine reports it.
  auto* application = cocos2d::Application::getInstance();
  return application && application->getCurrentLanguage() == cocos2d::LanguageType::CHINESE;
}

void exitApplication() {}
