#include "web/WebSettings.h"

#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

USING_NS_CC;

namespace {

// The engine client's read time-out, which the game never changes.
constexpr int kClientReadTimeout = 60;

constexpr const char* kServerKeys[] = {"FUNCTION_SERVER", "MANAGE_SERVER", "SWITCH_SERVER", "TIME_SERVER", "PAY_SERVER", "ANTI_ADDICTION_SERVER"};

std::string fromEnvironment(const std::string& key, const std::string& fallback)
{
  const char* value = std::getenv(("VORN_WEB_" + key).c_str());
  return value ? std::string(value) : fallback;
}

std::string textOf(const ValueMap& map, const std::string& key)
{
  auto found = map.find(key);
  return found == map.end() ? std::string() : found->second.asString();
}

std::vector<std::string> splitAtCommas(const std::string& text)
{
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace

WebSettings* WebSettings::getInstance()
{
  static WebSettings instance;
  return &instance;
}

void WebSettings::reload()
{
  const std::string file = FileUtils::getInstance()->getWritablePath() + "WebServices.plist";
  ValueMap config;
  if (FileUtils::getInstance()->isFileExist(file)) {
    config = FileUtils::getInstance()->getValueMapFromFile(file);
  }
  for (size_t i = 0; i < _baseUrls.size(); ++i) {
    _baseUrls[i] = normaliseBaseUrl(fromEnvironment(kServerKeys[i], textOf(config, kServerKeys[i])));
  }

  std::vector<std::string> keys;
  if (auto found = config.find("SIGNING_KEYS"); found != config.end() && found->second.getType() == Value::Type::VECTOR) {
    for (const Value& key : found->second.asValueVector()) {
      keys.push_back(key.asString());
    }
  }
  if (const char* fromEnv = std::getenv("VORN_WEB_SIGNING_KEYS")) {
    keys = splitAtCommas(fromEnv);
  }
  for (size_t i = 0; i < _signingKeys.size(); ++i) {
    _signingKeys[i] = i < keys.size() ? keys[i] : std::string();
  }

  _loginSalt = fromEnvironment("LOGIN_SALT", textOf(config, "LOGIN_SALT"));
  const std::string store = fromEnvironment("STORE_URL", textOf(config, "STORE_URL"));
  _storeUrl = isWebUrl(store) ? store : std::string();
  _storeId = std::max(0, std::atoi(fromEnvironment("STORE_ID", textOf(config, "STORE_ID")).c_str()));
  const int timeout = std::atoi(fromEnvironment("TOTAL_TIMEOUT", textOf(config, "TOTAL_TIMEOUT")).c_str());
  // The client's own read time-out unless a setting says otherwise.
  _totalTimeout = timeout > 0 ? timeout : kClientReadTimeout;
  const long long maxBytes = std::atoll(fromEnvironment("MAX_REPLY_BYTES", textOf(config, "MAX_REPLY_BYTES")).c_str());
  _maxReplyBytes = maxBytes > 0 ? static_cast<size_t>(maxBytes) : (1u << 20);
}

const std::string& WebSettings::getSigningKey(int index) const
{
  static const std::string none;
  return index >= 0 && index < kSigningKeyCount ? _signingKeys[static_cast<size_t>(index)] : none;
}

bool WebSettings::isWebUrl(const std::string& url)
{
  std::string scheme = url.substr(0, std::min<size_t>(url.size(), 8));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool http = scheme.rfind("http://", 0) == 0 && url.size() > 7;
  const bool https = scheme.rfind("https://", 0) == 0 && url.size() > 8;
  return (http || https) && url.find_first_of(" \t\r\n") == std::string::npos;
}

std::string WebSettings::normaliseBaseUrl(const std::string& url)
{
  if (!isWebUrl(url)) {
    return {};
  }
  return url.back() == '/' ? url : url + "/";
}
