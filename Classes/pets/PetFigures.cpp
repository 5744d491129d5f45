/*
 * Small stateless helpers that the pet screens share. One builds a looping side skeleton, one
 * shrinks a node that is too wide, and one totals equipment scores.
 */
#include "pets/PetFigures.h"

#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"

#include "cocos2d/spine/SkeletonAnimation.h"

namespace petfigure {

spine::SkeletonAnimation* createSide(const std::string& spine, int petId, const std::string& skin)
{
  const bool silver = petId == kSilverPet && skin == kSilverSkin;
  const std::string base = silver ? "pet_silver_seasa" : spine;
  if (base.empty()) return nullptr;
  auto* skeleton = spine::SkeletonAnimation::createWithFile(base + "_side.json", base + "_side.atlas", 1.0f);
  if (!skeleton) return nullptr;
  if (!skin.empty()) skeleton->setSkin(silver ? "normal" : skin);
  skeleton->setAnimation(0, "idle1", true);
  return skeleton;
}

void fitWidth(cocos2d::Node* node, float width)
{
  const float shown = node->getContentSize().width * node->getScaleX();
  // The present scale is multiplied, not replaced: a node showing 280 at scale 1 gets 0.5 for
  // width 140. The zero test keeps an empty node out of the division.
  if (shown >= width && shown > 0.0f) node->setScale(node->getScale() * width / shown);
}

int powerOf(int petId)
{
  cocos2d::Vector<GoodsData*> worn;
  for (EquipmentData* piece : EquipmentManager::getInstance()->getWearEquipments(petId)) worn.pushBack(piece);
  return EquipmentManager::getGoodsScoreSum(worn);
}

}  // namespace petfigure
