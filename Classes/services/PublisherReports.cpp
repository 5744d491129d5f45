/*
 * Keeps the once-only flags behind the publisher's reports and logs, in Chinese only, that a
 * report was not sent. The activation flag lives in DataController, the register flag in
 * UserDefault and the new-role mark in memory.
 */
#include "services/PublisherReports.h"

#include "data/DataController.h"
#include "ui/DeviceFunctions.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/UserDefault.h"

namespace {

bool newRole = false;

void notSent(const char* report)
{
  if (isChineseLanguage()) cocos2d::log("publisher: no publisher service on this machine; the %s report was not sent", report);
}

}  // namespace

namespace PublisherReports {

void pelmoraReportActivationOnce()
{
  if (!DataController::getPublisherActivationFirstTime()) return;
  // Cleared whatever the language, so a later switch to Chinese logs no activation.
  DataController::setPublisherActivationFirstTime(false);
  notSent("activation");
}

void pelmoraReportRegisterOnce()
{
  cocos2d::UserDefault* settings = cocos2d::UserDefault::getInstance();
  // The identifier is part of the key, so a changed one counts as unregistered.
  const std::string key = std::string(kRegisterTag) + ::getAdvertisingId();
  if (settings->getBoolForKey(key.c_str(), false)) return;
  settings->setBoolForKey(key.c_str(), true);
  settings->flush();
  notSent("register");
}

void pelmoraReportEnterGame() { notSent("game state (enter)"); }
void pelmoraReportLeaveGame() { notSent("game state (leave)"); }

void pelmoraReportPay(int /*price*/, int /*amount*/, const std::string& /*order*/) { notSent("pay"); }

void pelmoraSetNewRole(bool isNew) { newRole = isNew; }
bool pelmoraIsNewRole() { return newRole; }

}  // namespace PublisherReports
