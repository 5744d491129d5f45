/*
 * Builds one album figure in a single pass: ownership is read first, then a frame, a corner mark,
 * a name and a side view are put together, and the grey look goes on last, over whatever was
 * built. Race figures come from ZevuziDodOrazeru and HeroFigure, pet figures through the hooks of
 * PicturealbumManager::petSource. State is taken once in init, so a later change of ownership
 * needs a new cell.
 */
#include "hero/StandBabyCell.h"

#include "hero/HeroFigure.h"
#include "hero/PictureAlbumCell.h"
#include "hero/PicturealbumManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "state/GameController.h"
#include "ui/FilterSprite.h"

#include <new>

USING_NS_CC;

namespace {

const Color3B kNameColour(57, 41, 4);
const Color3B kUnownedTint(100, 100, 100);

}  // namespace

StandBabyCell::StandBabyCell()
{
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

StandBabyCell::~StandBabyCell() = default;

StandBabyCell* StandBabyCell::create(int type, int id)
{
  auto* cell = new (std::nothrow) StandBabyCell();
  if (cell && cell->init(type, id)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

bool StandBabyCell::init(int type, int id)
{
  figureType = type;
  figureId = id;
  owned = PicturealbumManager::isCollectionUnitOwned(type, id);
  FilterSprite* frame = FilterSprite::createWithSpriteFrameName("ui_picturealbum_bg_6.png");
  frame->setName("FigureFrame");
  addChild(frame);
  const Size size = frame->getContentSize();
  // Any other type ends here with the bare frame and still counts as success, so create returns a
  // cell for it.
  if (type != PicturealbumManager::kRaceFigure && type != PicturealbumManager::kPetFigure) return true;
  const auto& grey = GameController::getInstance()->getColorMatrix();
  const bool hero = type == PicturealbumManager::kRaceFigure;
  FilterSprite* mark = FilterSprite::createWithSpriteFrameName(hero ? "ui_picturealbum_mark_hero.png" : "ui_picturealbum_mark_pets.png");
  // Sprites are anchored at their centre, so this puts the mark's left edge at -5 and its top edge
  // 5 points above the frame.
  mark->setPosition(mark->getContentSize().width / 2 - 5, size.height - mark->getContentSize().height / 2 + 5);
  frame->addChild(mark);
  std::string name;
  Node* figureNode = nullptr;
  HeroFigure* figure = nullptr;
  if (hero) {
    ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
    // The cell owns the race data; the calls below only get the raw pointer.
    race.reset(races->initRaceData(id, nullptr));
    name = races->getRaceShowName(race.get());
    figure = HeroFigure::createForDisplay(race.get(), 1.2f);
    if (figure) {
      figure->initSide(true, false);
      figure->setFaceParts(1001, 2001, 2983);
      figureNode = figure->figureNode();
    }
  } else {
    // Pet 111 shows as pet 112 once that one is owned; the owned flag stays 111's.
    int shown = id;
    if (id == 111 && PicturealbumManager::isCollectionUnitOwned(PicturealbumManager::kPetFigure, PictureAlbumCell::kSwappedPet)) {
      shown = PictureAlbumCell::kSwappedPet;
    }
    const auto& pets = PicturealbumManager::petSource();
    // A hook that is not set leaves the name empty or the figure out, and the cell is still built.
    if (pets.name) name = pets.name(shown);
    if (pets.sideFigure) figureNode = pets.sideFigure(shown);
  }
  Label* label = Label::createWithBMFont("font_text_content.fnt", name);
  label->setName("FigureName");
  label->setColor(kNameColour);
  label->setScale(0.7f);
  label->setPosition(size.width / 2, 38);
  frame->addChild(label);
  if (figureNode) {
    figureNode->setName("Figure");
    figureNode->setPosition(size.width / 2, 85);
    frame->addChild(figureNode);
  }
  if (!owned) {
    if (figure) figure->setSkeletonColor(kUnownedTint);
    else if (figureNode) figureNode->setColor(kUnownedTint);
    frame->setFilterMat(grey);
    mark->setFilterMat(grey);
  }
  return true;
}
