#pragma once

#include <array>
#include <string>

// AntiAddiction: the name verification service (simplified Chinese only).
enum class WebServer { Function, Manage, Switch, Time, Pay, AntiAddiction };

// Addresses and secrets of the maker's web services. Read from "WebServices.plist" in the
// writable folder, then from VORN_WEB_* environment variables, which win. A server without an
// http or https address is offline. Secrets are never logged.
class WebSettings {
 public:
  static constexpr int kSigningKeyCount = 16;

  static WebSettings* getInstance();
  // Reads the file and the environment again.
  void reload();

  // Base address ending in "/", or empty when the server is offline.
  const std::string& getBaseUrl(WebServer server) const { return _baseUrls[static_cast<size_t>(server)]; }
  bool isOnline(WebServer server) const { return !getBaseUrl(server).empty(); }
  // Empty when the key is not configured.
  const std::string& getSigningKey(int index) const;
  const std::string& getLoginSalt() const { return _loginSalt; }
  // The game's store page, the default update link.
  const std::string& getStoreUrl() const { return _storeUrl; }
  // The game's numeric id in the platform store; 0 when the settings name none.
  int getStoreId() const { return _storeId; }
  // Seconds a whole transfer may take, connection included.
  int getTotalTimeout() const { return _totalTimeout; }
  // Replies longer than this are treated as failed.
  size_t getMaxReplyBytes() const { return _maxReplyBytes; }

  // Only http and https addresses are accepted; the result ends in "/".
  static std::string normaliseBaseUrl(const std::string& url);
  static bool isWebUrl(const std::string& url);

 private:
  WebSettings() { reload(); }

  std::array<std::string, 6> _baseUrls;
  std::array<std::string, kSigningKeyCount> _signingKeys;
  std::string _loginSalt;
  std::string _storeUrl;
  int _storeId = 0;
  int _totalTimeout = 40;
  size_t _maxReplyBytes = 1 << 20;
};
