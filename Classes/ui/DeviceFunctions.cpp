#include "ui/DeviceFunctions.h"

#include "ui/MyUtil.h"

#include "cocos2d.h"

#include <random>

namespace {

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

bool needUpdateVersion(const std::string& version)
{
  return MyUtil::checkToUpdataTable(getAppVersion(), version);
}

bool compareAppVersion(const std::string& version) { return compareAppVersion(version, getAppVersion()); }

bool compareAppVersion(const std::string& version, const std::string& running)
{
  if (version == "-1") {
    return false;
  }
  return version == "1" || version != running;
}

bool canOpenURL(const char* url)
{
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
  return installationValue(kDeviceIdKey);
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
