/*
 * Gives the album its view of the pets, opens the costume screen from the warehouse, and adds the
 * costume and album tables to the new-game and reset steps. The album asks through three callbacks
 * (owned, name, side figure), which look pets up by id when called, so a pet gained later shows
 * without installing again.
 */
#include "app/CollectionWiring.h"

#include "data/ValueLookup.h"
#include "hero/CollectionBuffSource.h"
#include "hero/FashionManager.h"
#include "hero/NewGameTables.h"
#include "hero/PicturealbumManager.h"
#include "pets/Pet.h"
#include "pets/PetData.h"
#include "pets/PetManager.h"
#include "state/GameReset.h"
#include "town/FashionLayer.h"
#include "town/TownsRootLayer.h"
#include "town/TownsWarehouseLayer.h"
#include "ui/LocalString.h"

#include "cocos2d/spine/SkeletonAnimation.h"

namespace CollectionWiring {
namespace {

constexpr int kResetOrder = GameReset::kSecondGroup + 31;

// The rows are keyed by the id as text, so pet 12 is found under "12". The result is null for an
// unknown id, and callers must check it.
const cocos2d::ValueMap* petRow(int petId)
{
  return ValueLookup::findMap(&PetManager::getInstance()->getPetListValues(), std::to_string(petId));
}

PicturealbumManager::PetSource petSource()
{
  PicturealbumManager::PetSource source;
  source.owns = [](int petId) { return PetManager::getInstance()->getPetById(petId) != nullptr; };
  source.name = [](int petId) {
    const cocos2d::ValueMap* row = petRow(petId);
    const cocos2d::Value* name = row ? ValueLookup::find(row, "name") : nullptr;
    // A pet without a row or a name gives an empty text; otherwise the row holds a key for the
    // localized name.
    return name ? LocalString::getLocalString(name->asString()) : std::string();
  };
  // Returns null when the row, its spine name or the skeleton is missing, so the album must cope
  // with no figure.
  source.sideFigure = [](int petId) -> cocos2d::Node* {
    const cocos2d::ValueMap* row = petRow(petId);
    const cocos2d::Value* spine = row ? ValueLookup::find(row, "spine") : nullptr;
    if (spine == nullptr || spine->asString().empty()) return nullptr;
    // A spine value of "cat" loads cat_side.json with cat_side.atlas.
    const std::string base = spine->asString() + "_side";
    auto* figure = spine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1);
    if (figure == nullptr) return nullptr;
    const Pet* owned = PetManager::getInstance()->getPetById(petId);
    // An owned pet wears its current skin; one not owned, or without data, is shown in "normal".
    const std::string skin = owned && owned->getPetData() ? owned->getPetData()->usingSkin : std::string("normal");
    (void)figure->setSkin(skin);
    figure->setScale(0.8f);
    figure->setAnimation(0, "idle1", true);
    return figure;
  };
  return source;
}

}  // namespace

void install()
{
  CollectionBuffSource::install();
  PicturealbumManager::setPetSource(petSource());
  TownsWarehouseLayer::setFashionOpener([] {
    TownsRootLayer* town = TownsRootLayer::getInstance();
    if (FashionLayer* screen = town ? FashionLayer::create() : nullptr) town->addChild(screen, FashionLayer::kZOrder);
  });
  NewGameTables::add(NewGameTables::kCostumes, "costumes and album", [] {
    // What is held in memory is cleared before the tables are created, so the last game's costumes
    // and album do not carry over.
    FashionManager::resetData();
    PicturealbumManager::clearInstance();
    FashionManager::createTable();
    (void)PicturealbumManager::createTable();
  });
  GameReset::addDrop(kResetOrder, "costumes and album", [] {
    FashionManager::dropTables();
    PicturealbumManager::dropTable();
  });
}

}  // namespace CollectionWiring
