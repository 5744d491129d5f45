/*
 * Logs the feature's name for developers, while the player sees just the localized floating tip.
 */
#include "ui/BagUnavailable.h"

#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"

#include "cocos2d.h"

void BagUnavailable::tell(const std::string& what)
{
  cocos2d::log("not available yet: %s", what.c_str());
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, LocalString::getLocalString(kTextId));
}
