#pragma once

#include "services/QFADHTTPRequest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Whether the module may ask its servers (any network) and download without asking (Wi-Fi), read
// from the platform's reachability flags of one target.
class QFADReachability {
 public:
  static constexpr uint32_t kReachable = 0x2;
  static constexpr uint32_t kConnectionRequired = 0x4;
  static constexpr uint32_t kConnectionOnTraffic = 0x8;
  static constexpr uint32_t kInterventionRequired = 0x10;
  static constexpr uint32_t kConnectionOnDemand = 0x20;
  static constexpr uint32_t kIsDirect = 0x20000;
  static constexpr uint32_t kIsWWAN = 0x40000;

  // The flags of a target now; nothing when they cannot be read.
  using FlagSource = std::function<std::optional<uint32_t>(const std::string& target)>;

  // Sent (an engine event, the probe as its data) when a started notifier sees the status change.
  static constexpr const char* kChangedNotification = "QFADReachabilityChanged";
  // Seconds between the notifier's reads of the flags.
  static constexpr float kNotifierSeconds = 1.0f;

  ~QFADReachability();
  QFADReachability(const QFADReachability&) = delete;
  QFADReachability& operator=(const QFADReachability&) = delete;

  // A probe of a host name, or of an IPv4 address in dotted form; nothing for an empty name or
  // an address that is not one.
  static std::unique_ptr<QFADReachability> reachabilityWithHostName(const std::string& host,
                                                                    FlagSource source = desktopFlags());
  static std::unique_ptr<QFADReachability> reachabilityWithAddress(const std::string& ipv4,
                                                                   FlagSource source = desktopFlags());
  static std::unique_ptr<QFADReachability> reachabilityForInternetConnection(FlagSource source = desktopFlags());
  static std::unique_ptr<QFADReachability> reachabilityForLocalWiFi(FlagSource source = desktopFlags());

  QFADNetworkStatus currentReachabilityStatus() const;
  bool connectionRequired() const;
  bool alwaysReturnLocalWiFiStatus() const { return _localWiFi; }
  const std::string& target() const { return _target; }
  // Reads the flags on the main loop's clock and sends kChangedNotification when the status
  // changes; false when it cannot be set up. The probe stops it when it goes.
  bool startNotifier();
  void stopNotifier();
  bool isNotifying() const { return _notifying; }

  static QFADNetworkStatus networkStatusForFlags(uint32_t flags);
  static QFADNetworkStatus localWiFiStatusForFlags(uint32_t flags);

  // The desktop's flags: reachable and direct with a default route (through a mobile-broadband
  // interface, also WWAN); nothing reachable without one. VORN_AD_NETWORK ("wifi", "cellular",
  // "none") sets them instead.
  static FlagSource desktopFlags();
  // The probe the module's callers use: the internet status read once.
  static int probeInternet();

 private:
  QFADReachability(std::string target, bool localWiFi, FlagSource source)
      : _target(std::move(target)), _localWiFi(localWiFi), _source(std::move(source)) {}

  void checkForChange();

  std::string _target;
  bool _localWiFi;
  FlagSource _source;
  bool _notifying = false;
  QFADNetworkStatus _lastStatus = kQFADNotReachable;
};
