/*
 * Gathers device facts and checks texts against fixed formats. The system facts are read afresh
 * from uname, /proc, /sys, sysconf and statvfs, while the device id is kept in the store or the
 * settings. A source that gives no answer leads to an empty text, "0" or the no-network wording
 * instead of an error. Click id and boot time have their computing split from their reading, so it
 * can run on given input.
 */
#include "services/QFADMobileUtil.h"

#include "services/QFADHTTPRequest.h"
#include "services/QFADUserDefaultManage.h"
#include "ui/DeviceFunctions.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

constexpr const char* kNoNetwork = "未联网";
constexpr const char* kWifi = "WIFI";

utsname systemName()
{
  utsname name{};
  // After a failure the fields are empty strings, so the model is empty too.
  if (::uname(&name) != 0) name = utsname{};
  return name;
}

// Reads to the end of the stream without asking for a size, which files under /proc and /sys do
// not report usefully. A file that cannot be opened reads as empty.
std::string readAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::string QFADMobileUtil::getModel() { return systemName().machine; }

std::string QFADMobileUtil::getPhoneSerial() { return kNoAdvertisingId; }

std::string QFADMobileUtil::getMAC()
{
  QFADDeviceIdStore store;
  return getMAC(store);
}

std::string QFADMobileUtil::getMAC(QFADDeviceIdStore& store)
{
  if (std::string id = store.read(); !id.empty()) return id;
  // An id found only in the settings is returned as it is, without another try at the store.
  if (std::string id = QFADUserDefaultManage::getStoredDeviceId(); !id.empty()) return id;
  const std::string id = getUUID();
  for (int attempt = 0; attempt < kDeviceIdTries; ++attempt) {
    store.write(id);
    // The write counts only once the same id can be read back; each try uses the same id.
    if (store.read() == id) return id;
  }
  QFADUserDefaultManage::setStoredDeviceId(id);
  return id;
}

std::string QFADMobileUtil::getUUID() { return randomUuid(); }

// Each four hex digits pick one letter: "00ff" is 255, 255 % 33 is 24, which gives "R". A full
// 32-digit digest makes eight letters; a shorter one makes fewer.
std::string QFADMobileUtil::clickIdFrom(const std::string& digest, std::uint32_t random, std::uint32_t fallback)
{
  static constexpr char kAlphabet[] = "23456789ABCDEFGHIJKLMNPQRSTUVWXYZ";
  std::string id;
  for (size_t at = 0; at + 4 <= digest.size() && at < 32; at += 4) {
    const unsigned long group = std::strtoul(digest.substr(at, 4).c_str(), nullptr, 16);
    // sizeof counts the terminator, hence the minus one.
    id += kAlphabet[group % (sizeof kAlphabet - 1)];
  }
  id += std::to_string(random % 100000);
  // The number is not padded: 1234567 leaves 34567 and a 13-character id, but 100042 leaves 42,
  // only 10 characters, so the fallback is used. Read as signed, a fallback of 4294967295 becomes
  // "-1".
  return id.size() >= 12 ? id : std::to_string(static_cast<std::int32_t>(fallback));
}

std::string QFADMobileUtil::getClickId()
{
  std::random_device device;
  const std::uint32_t random = device();
  const std::uint32_t fallback = device();
  return clickIdFrom(encryptUseMDfive(getUUID()), random, fallback);
}

std::string QFADMobileUtil::getOsVersion() { return systemName().release; }

std::string QFADMobileUtil::getPhoneModel() { return getModel() + " " + getOsVersion(); }

bool QFADMobileUtil::isNotchedModel(const std::string& model) { return model == "iPhone10,3" || model == "iPhone10,6"; }

std::string QFADMobileUtil::bootTimeFrom(const std::string& procStat)
{
  std::istringstream lines(procStat);
  for (std::string line; std::getline(lines, line);) {
    // Accepts only a line that starts with the word; the six characters skipped below are the word
    // and its blank.
    if (line.rfind("btime ", 0) != 0) continue;
    char* end = nullptr;
    const long long seconds = std::strtoll(line.c_str() + 6, &end, 10);
    if (end == line.c_str() + 6 || seconds <= 0) return {};
    // Whole division: 1700000000 becomes "170000", so boots within the same 10000 seconds give the
    // same text.
    return std::to_string(seconds / 10000);
  }
  return {};
}

std::string QFADMobileUtil::getBootTime() { return bootTimeFrom(readAll("/proc/stat")); }

std::string QFADMobileUtil::getRam()
{
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long size = ::sysconf(_SC_PAGE_SIZE);
  // Widened before multiplying, so the product does not overflow a 32-bit long. An unknown count
  // or size (-1) gives 0.
  const unsigned long long bytes = pages > 0 && size > 0 ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(size) : 0;
  return std::to_string(bytes);
}

std::string QFADMobileUtil::getDisk()
{
  struct statvfs info {};
  const std::string folder = cocos2d::FileUtils::getInstance()->getWritablePath();
  if (::statvfs(folder.c_str(), &info) != 0) return "0";
  // statvfs counts f_blocks in units of f_frsize, not f_bsize. This is the total size, not the
  // free space.
  return std::to_string(static_cast<unsigned long long>(info.f_blocks) * static_cast<unsigned long long>(info.f_frsize));
}

std::string QFADMobileUtil::getNetworkType()
{
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty loop, and so the no-network
  // answer.
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error)) {
    if (entry.path().filename() == "lo") continue;
    std::string state = readAll((entry.path() / "operstate").string());
    while (!state.empty() && std::isspace(static_cast<unsigned char>(state.back()))) state.pop_back();
    // The kind of link is not looked at: a wired one that is up also answers "WIFI".
    if (state == "up") return kWifi;
  }
  return kNoNetwork;
}

bool QFADMobileUtil::checkEmail(const std::string& text)
{
  static const std::regex pattern(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})");
  return std::regex_match(text, pattern);
}

bool QFADMobileUtil::checkMobile(const std::string& text)
{
  // The first pattern already takes all numbers starting 13, 14, 15, 17 or 18; the others add 166,
  // 198 and 199.
  static const std::regex patterns[] = {
      std::regex(R"(^(13|15|18|14|17)[0-9]{9}$)"),
      std::regex(R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[278]|98)\d)\d{7}$)"),
      std::regex(R"(^1((33|53|8[09]|99)[0-9]|349)\d{7}$)"),
      std::regex(R"(^1(3[0-2]|5[256]|8[56]|66)\d{8}$)"),
  };
  for (const std::regex& pattern : patterns) {
    if (std::regex_match(text, pattern)) return true;
  }
  return false;
}

bool QFADMobileUtil::checkIdentityCard(const std::string& text)
{
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  const std::string card = text.substr(first, last - first);
  if (card.size() != 18) return false;
  // The date is checked with its leap years: 29 February needs a year divisible by 4, and of the
  // century years only 2000 passes, so 19000229 is refused.
  static const std::regex pattern(
      "(1[1-5]|2[1-3]|3[1-7]|4[1-6]|5[0-4]|6[1-5]|82|[7-9]1)[0-9]{4}"
      "(((19|20)[0-9]{2}(((0[13578]|1[02])(0[1-9]|[12][0-9]|3[01]))|((0[469]|11)(0[1-9]|[12][0-9]|30))|"
      "(02(0[1-9]|[1][0-9]|2[0-8]))))|((19|20)(0[48]|[2468][048]|[13579][26])0229)|(20000229))"
      "[0-9]{3}[0-9Xx]");
  if (!std::regex_match(card, pattern)) return false;
  static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static constexpr char kChecks[] = "10X98765432";
  int sum = 0;
  // The pattern has ensured 17 leading digits, so each subtraction gives 0 to 9.
  for (int i = 0; i < 17; ++i) sum += (card[static_cast<size_t>(i)] - '0') * kWeights[i];
  // The remainder picks the check character: 0 wants "1", 1 wants "0", 2 wants "X", in either
  // case.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(card[17]))) == kChecks[sum % 11];
}

std::string QFADMobileUtil::setScreenOrientation(int orientation)
{
  cocos2d::log("ad module: orientation %d asked for; %s", orientation, kOneOrientation);
  return kOneOrientation;
}
