#include "shop/PotionCounter.h"
#include "services/EventAnalytics.h"
#include "shop/ShopWallet.h"

#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/SaveAction.h"
#include "hero/NagaSkillManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/ItemData.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"

int PotionCounter::getPotionPrice(int goodsId)
{
  for (const Potion& potion : kPotions) {
    if (potion.goodsId == goodsId) return potion.price;
  }
  return 0;
}

int PotionCounter::buffOf(int itemType)
{
  switch (itemType) {
    case 7: return 5090001;
    case 8: return 5090002;
    case 9: return 5090003;
    default: return 0;
  }
}

int PotionCounter::analyticsCode(int itemType)
{
  switch (itemType) {
    case 7: return 9;
    case 8: return 8;
    case 9: return 10;
    case 10: return 11;
    default: return 0;
  }
}

bool PotionCounter::isConsumed(GoodsData* potion)
{
  if (!potion) return false;
  for (GoodsData* plus : EquipmentManager::getInstance()->getGoodsVec(3)) {
    if (plus->getItemType() == potion->getItemType()) return true;
  }
  return false;
}

bool PotionCounter::isDrinkableType(int itemType)
{
  return (itemType >= 7 && itemType <= 18) || itemType == 24 || itemType == 25 || (itemType >= 28 && itemType <= 30) ||
         (itemType >= 101 && itemType <= 106) || (itemType >= 108 && itemType <= 115) || itemType == 500 ||
         itemType == 600 || itemType == 800 || itemType == 900;
}

bool PotionCounter::buffBlocked(GoodsData* potion)
{
  const int buff = buffOf(potion->getItemType());
  return (buff && VornBuffManager::getInstance()->findBuff(buff)) ||
         EquipmentManager::getInstance()->hasSameTypeItem(dynamic_cast<ItemData*>(potion));
}

bool PotionCounter::wouldWork(GoodsData* potion)
{
  if (!potion || getPotionPrice(potion->getGoodsId()) <= 0) return false;
  // The resets are sold whatever they find to reset: without raised runes the rune potion is paid
  // for and refunds nothing (the player confirms it first). The other listed types are paid for
  // and show the drink.
  return isDrinkableType(potion->getItemType()) && !buffBlocked(potion);
}

PotionCounter::Outcome PotionCounter::drink(GoodsData* potion)
{
  GameController* game = GameController::getInstance();
  const int price = potion ? getPotionPrice(potion->getGoodsId()) : 0;
  if (!potion || price <= 0) return {Result::Useless};
  if (ShopWallet::balance(ShopWallet::Kind::Diamond, 1) < price) return {Result::NotEnoughDiamonds};
  const int type = potion->getItemType();
  // A buff potion is reported when drunk, before the check that may leave it unpaid.
  const bool buffPotion = buffOf(type) != 0;
  if (buffPotion) logPropBuy(analyticsCode(type), 1, price);
  if (buffPotion && buffBlocked(potion)) return {Result::Useless};
  const auto charge = ShopWallet::changeSql(ShopWallet::Kind::Diamond, 1, -price);
  if (!charge) return {Result::SaveFailed};
  // The effect and its price: one commit.
  SaveAction drinking;
  Outcome outcome{Result::Drunk};
  if (const int buff = buffOf(type)) {
    VornBuffManager::getInstance()->addBuff(buff);
    if (!VornBuffManager::getInstance()->saveBuffs()) return {Result::SaveFailed};
  } else if (type == kResetSkills) {
    SkillManager* skills = SkillManager::getInstance();
    const bool reset = skills->isNagaRace() ? NagaSkillManager::getInstance()->resetSkills(1) : skills->resetSkills(1);
    if (!reset) return {Result::SaveFailed};
  } else if (type == kResetRunes) {
    outcome.refund = SkillManager::getInstance()->resetRunes(1);
    if (outcome.refund > 0) game->addRunesScore(game->getChooseVornMode(), outcome.refund);
  }
  if (!DataController::excSqlVec(*charge) || !drinking.commit()) {
    cocos2d::log("potion counter: the price of %d was not saved", potion->getGoodsId());
    return {Result::SaveFailed};
  }
  ShopWallet::changed(ShopWallet::Kind::Diamond, 1, -price);
  if (!buffPotion && analyticsCode(type) != 0) logPropBuy(analyticsCode(type), 1, price);
  return outcome;
}
