/*
 * Turns a target's reachability flags into one of three statuses: not reachable, WWAN or Wi-Fi.
 * The factories check their input and bind a target to a flag source, and a status query calls
 * that source afresh, so no flags are kept between reads. A started notifier repeats the query on
 * the engine's scheduler and dispatches an event when the status differs from the last one it saw.
 * The default source reads the system's route table unless an environment variable decides.
 */
#include "services/QFADReachability.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/base/Scheduler.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
constexpr const char* kAnyAddress = "0.0.0.0";
constexpr const char* kLinkLocal = "169.254.0.0";
constexpr const char* kRouteTable = "/proc/net/route";
constexpr const char* kNotifierKey = "QFADReachability.notifier";

bool isMobileInterface(const std::string& name)
{
  // Only the start of the name is compared, so "wwan0" and "ppp1" match while "eth0" and "wlan0"
  // do not.
  for (const char* prefix : {"wwan", "wwp", "ppp", "rmnet"}) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}
}  // namespace

// The scheduled callback captures this, so it has to be unscheduled before the probe's memory
// goes.
QFADReachability::~QFADReachability() { stopNotifier(); }

std::unique_ptr<QFADReachability> QFADReachability::reachabilityWithHostName(const std::string& host, FlagSource source)
{
  if (!source || host.empty()) return nullptr;
  return std::unique_ptr<QFADReachability>(new QFADReachability(host, false, std::move(source)));
}

std::unique_ptr<QFADReachability> QFADReachability::reachabilityWithAddress(const std::string& ipv4, FlagSource source)
{
  in_addr address{};
  if (!source || inet_pton(AF_INET, ipv4.c_str(), &address) != 1) return nullptr;
  return std::unique_ptr<QFADReachability>(new QFADReachability(ipv4, false, std::move(source)));
}

std::unique_ptr<QFADReachability> QFADReachability::reachabilityForInternetConnection(FlagSource source)
{
  if (!source) return nullptr;
  return std::unique_ptr<QFADReachability>(new QFADReachability(kAnyAddress, false, std::move(source)));
}

std::unique_ptr<QFADReachability> QFADReachability::reachabilityForLocalWiFi(FlagSource source)
{
  if (!source) return nullptr;
  return std::unique_ptr<QFADReachability>(new QFADReachability(kLinkLocal, true, std::move(source)));
}

QFADNetworkStatus QFADReachability::localWiFiStatusForFlags(uint32_t flags)
{
  // Both bits are needed: 0x20002 is Wi-Fi, 0x2 alone is not reachable.
  return (flags & kReachable) && (flags & kIsDirect) ? kQFADReachableViaWiFi : kQFADNotReachable;
}

QFADNetworkStatus QFADReachability::networkStatusForFlags(uint32_t flags)
{
  if (!(flags & kReachable)) return kQFADNotReachable;
  // Tested before the connection bits, so 0x40006 is WWAN although a connection is still required.
  if (flags & kIsWWAN) return kQFADReachableViaWWAN;
  if (!(flags & kConnectionRequired)) return kQFADReachableViaWiFi;
  // A connection that comes up by itself counts as Wi-Fi: 0x26 (reachable, required, on demand)
  // passes, while 0x36 adds the need for intervention and does not.
  if ((flags & (kConnectionOnTraffic | kConnectionOnDemand)) && !(flags & kInterventionRequired)) {
    return kQFADReachableViaWiFi;
  }
  return kQFADNotReachable;
}

QFADNetworkStatus QFADReachability::currentReachabilityStatus() const
{
  const std::optional<uint32_t> flags = _source(_target);
  // Flags that cannot be read count as no network.
  if (!flags) return kQFADNotReachable;
  return _localWiFi ? localWiFiStatusForFlags(*flags) : networkStatusForFlags(*flags);
}

bool QFADReachability::connectionRequired() const
{
  const std::optional<uint32_t> flags = _source(_target);
  return flags && (*flags & kConnectionRequired);
}

bool QFADReachability::startNotifier()
{
  auto* director = cocos2d::Director::getInstance();
  if (!_source || !director || !director->getScheduler()) return false;
  if (_notifying) return true;
  // The baseline is taken before the first tick, so the status at the start is not announced, only
  // later changes.
  _lastStatus = currentReachabilityStatus();
  director->getScheduler()->schedule([this](float) { checkForChange(); }, this, kNotifierSeconds, false, kNotifierKey);
  _notifying = true;
  return true;
}

void QFADReachability::stopNotifier()
{
  // The destructor also comes through here for probes that were never started; those leave the
  // director alone.
  if (!_notifying) return;
  _notifying = false;
  cocos2d::Director::getInstance()->getScheduler()->unschedule(kNotifierKey, this);
}

void QFADReachability::checkForChange()
{
  const QFADNetworkStatus now = currentReachabilityStatus();
  if (now == _lastStatus) return;
  _lastStatus = now;
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kChangedNotification, this);
}

QFADReachability::FlagSource QFADReachability::desktopFlags()
{
  // Every target shares the machine's route to the internet; loopback is always there.
  return [](const std::string& target) -> std::optional<uint32_t> {
    // Loopback is answered before the override, so "none" does not cut it off.
    if (target == "localhost" || target.rfind("127.", 0) == 0) return kReachable | kIsDirect;
    const char* forced = std::getenv("VORN_AD_NETWORK");
    const std::string network = forced ? forced : "";
    if (network == "wifi") return kReachable | kIsDirect;
    if (network == "cellular") return kReachable | kIsWWAN;
    if (network == "none") return 0u;
    std::ifstream table(kRouteTable);
    if (!table) return std::nullopt;
    std::string line;
    std::getline(table, line);  // the column names
    while (std::getline(table, line)) {
      std::istringstream fields(line);
      std::string name, destination;
      if (!(fields >> name >> destination)) continue;
      // The first default route in the table decides: one through "wwan0" adds the WWAN flag, one
      // through "eth0" does not.
      if (destination == "00000000") return kReachable | kIsDirect | (isMobileInterface(name) ? kIsWWAN : 0u);
    }
    return 0u;
  };
}

int QFADReachability::probeInternet()
{
  const auto probe = reachabilityForInternetConnection();
  return probe ? probe->currentReachabilityStatus() : kQFADNotReachable;
}
