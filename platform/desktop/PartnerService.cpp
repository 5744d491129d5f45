/*
 * Records calls to a partner service as lines in a shared log file. The name given at construction
 * prefixes each line and also selects the environment variable that start looks up.
 */
#include "PartnerService.h"

#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

PartnerService::PartnerService(std::string name) : _name(std::move(name)) {}

std::string PartnerService::logPath()
{
  return cocos2d::FileUtils::getInstance()->getWritablePath() + "partner_services.log";
}

bool PartnerService::start()
{
  std::string variable = "VORN_" + _name + "_KEY";
  // Turns "chat-app" into VORN_CHAT_APP_KEY; taking unsigned char keeps toupper defined for bytes
  // above 127.
  std::transform(variable.begin(), variable.end(), variable.begin(),
                 [](unsigned char c) { return c == '-' ? '_' : static_cast<char>(std::toupper(c)); });
  const char* key = std::getenv(variable.c_str());
  const bool configured = key && *key;
  record(std::string("start (local stand-in, nothing sent; key ") + (configured ? "set)" : "not set)"));
  return configured;
}

void PartnerService::record(const std::string& call) const
{
  std::ofstream(logPath(), std::ios::app) << _name << ": " << call << '\n';
}
