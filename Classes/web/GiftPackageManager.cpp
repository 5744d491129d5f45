/*
 * Holds the current packages and their product keys in memory, while the purchase counts stay in a
 * text owned by GameController. That text is parsed anew on each query and rebuilt on each
 * purchase, so there is no cached count to keep in step. Clearing the packages touches neither
 * keys nor counts.
 */
#include "web/GiftPackageManager.h"

#include "state/GameController.h"

#include "cocos2d/base/Log.h"

#include <cstdlib>

GiftPackageManager* GiftPackageManager::getInstance()
{
  static GiftPackageManager instance;
  return &instance;
}

const GiftPackageData* GiftPackageManager::getPackageDataById(int id) const
{
  for (const GiftPackageData& data : _packages) {
    if (data.id == id) {
      // Points into the vector, so it must not be kept across addPackage or clearPackages.
      return &data;
    }
  }
  return nullptr;
}

std::string GiftPackageManager::getProductKeyById(int id) const
{
  auto found = _productKeys.find(id);
  return found == _productKeys.end() ? std::string() : found->second;
}

void GiftPackageManager::addPackage(const GiftPackageData& data)
{
  _packages.push_back(data);
  // The package is stored first, so the listener can already find it by id.
  if (data.soldtype == GiftPackageData::kDirect && _onDirectPackage) _onDirectPackage(data);
}

int GiftPackageManager::getPackagePurchasedNumberById(int id) const
{
  return purchasedNumberIn(GameController::getInstance()->getWebPackagesIdAndLimitNum(), id);
}

void GiftPackageManager::addPackagePurchasedNumberById(int id)
{
  GameController* state = GameController::getInstance();
  state->setWebPackagesIdAndLimitNum(withPurchaseAdded(state->getWebPackagesIdAndLimitNum(), id));
}

int GiftPackageManager::purchasedNumberIn(const std::string& text, int id)
{
  for (const std::string& piece : GameController::split(text, "_")) {
    const std::vector<std::string> parts = GameController::split(piece, "x");
    // In "3x2_7x1", id 7 gives 1 and an id not listed gives 0; the first match wins.
    if (parts.size() == 2 && std::atoi(parts[0].c_str()) == id) {
      return std::atoi(parts[1].c_str());
    }
  }
  return 0;
}

std::string GiftPackageManager::withPurchaseAdded(const std::string& text, int id)
{
  std::string rebuilt;
  bool found = false;
  auto append = [&rebuilt](const std::string& entry) { rebuilt += rebuilt.empty() ? entry : "_" + entry; };
  for (const std::string& piece : GameController::split(text, "_")) {
    const std::vector<std::string> parts = GameController::split(piece, "x");
    if (parts.size() != 2) {
      cocos2d::log("package limite data error!");
      // A piece that is not a pair is left out of the rebuilt text.
      continue;
    }
    if (std::atoi(parts[0].c_str()) == id) {
      // Buying 3 turns "3x2_7x1" into "3x3_7x1"; buying 5 instead appends "5x1" at the end.
      append(parts[0] + "x" + std::to_string(std::atoi(parts[1].c_str()) + 1));
      found = true;
    } else {
      append(parts[0] + "x" + parts[1]);
    }
  }
  if (!found) {
    append(std::to_string(id) + "x1");
  }
  return rebuilt;
}
