/*
 * Draws a pet with its equipment slots and keeps the slots and the power number in step with a
 * list of goods. Creation loads the sprite sheets, retains the pet and builds the fixed view;
 * updateEquipments then fills it and can be called again whenever the goods change. Each such call
 * recomputes the power, replaces the goods views and hands the goods on to the pet. The slot
 * frames stay for the panel's life and supply the positions for the views laid over them.
 */
#include "pets/PetPanel.h"

#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "pets/Pet.h"
#include "ui/LocalString.h"

USING_NS_CC;

namespace {

const Color3B kDark(57, 42, 0);
// Banner-relative layout: the power number 8 over the banner at x 55, its icon 4 to its left and 2
// higher, the name plate 22 over the banner.
constexpr float kPowerX = 55.0f;
constexpr float kPowerRise = 8.0f;
constexpr float kIconGap = 4.0f;
constexpr float kIconRise = 2.0f;
constexpr float kPlateRise = 22.0f;
constexpr float kCharmInset = 46.0f;
// The array index is the slot number that frameOfPart returns, and the position table in
// createView follows the same order, so a slot must be added or moved in all three places.
const char* const kFrameNames[PetPanel::kFrameCount] = {"ui_pets_head.png", "ui_pets_amulet.png", "ui_pets_clothes.png",
                                                        "ui_pets_charm.png"};

}  // namespace

PetPanel* PetPanel::create(const Vector<GoodsData*>& goods, Pet* pet)
{
  auto* panel = new (std::nothrow) PetPanel();
  if (panel && panel->init(goods, pet)) {
    panel->autorelease();
    return panel;
  }
  delete panel;
  return nullptr;
}

PetPanel::~PetPanel()
{
  // Balances the retain in init. When init fails before that retain, the pointer is still null and
  // nothing is released.
  if (_pet) _pet->release();
}

int PetPanel::frameOfPart(int part)
{
  switch (part) {
    case 12: return 0;
    case 11: return 1;
    case 13: return 2;
    case 14: return 3;
    default: return -1;
  }
}

const Size& PetPanel::getContentSize() const
{
  // The size is read from the sprite frame, so it does not depend on _line having been created,
  // but the sheet with that frame must be loaded. The reference returned points to a member that
  // each call rewrites.
  _size = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_pets_equipment_line.png")->getOriginalSize();
  return _size;
}

bool PetPanel::init(const Vector<GoodsData*>& goods, Pet* pet)
{
  if (!Node::init()) return false;
  setName("PetPanel");
  auto* frames = SpriteFrameCache::getInstance();
  // The sheets have to be in the cache before createView, which looks its sprites up by frame
  // name.
  for (const char* sheet : {"game_ui_package_equip.plist", "icon_pets_sheet.plist", "general_ui_symbol.plist",
                            "game_ui_ItemMonsterInfo.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  _pet = pet;
  // The panel holds its own reference, so the pet outlives its removal from the line sprite for as
  // long as the panel exists.
  if (_pet) _pet->retain();
  // The view must exist before the goods arrive, because updateEquipments writes to the power
  // label and reads the slot frames' positions.
  createView();
  updateEquipments(goods);
  return true;
}

void PetPanel::createView()
{
  // The banner goes first: the line is a frame, clear inside, so the banner, the power and the name
  // plate show through it.
  _banner = Sprite::createWithSpriteFrameName("ui_pets_equipment_power.png");
  _banner->setName("lineSp");
  addChild(_banner);
  _powerLabel = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::LEFT);
  _powerLabel->setScale(0.75f);
  _powerLabel->setColor(kDark);
  _powerLabel->setName("PetPanelPower");
  _banner->addChild(_powerLabel);
  _levelIcon = Sprite::createWithSpriteFrameName("symbol_rank_equipmentlevel.png");
  _levelIcon->setName("PetPanelLevelIcon");
  _banner->addChild(_levelIcon);
  placeLevelIcon();

  auto* plate = Sprite::createWithSpriteFrameName("ui_pets_article.png");
  plate->setAnchorPoint(Vec2::ZERO);
  plate->setPosition(0, _banner->getContentSize().height + kPlateRise);
  plate->setName("PetPanelPlate");
  _banner->addChild(plate);
  const PetData* record = _pet ? _pet->getPetData() : nullptr;
  auto* name = Label::createWithBMFont("font_text_content.fnt", record ? LocalString::getLocalString(record->name) : "");
  name->setScale(0.8f);
  name->setAnchorPoint(Vec2(0.0f, 0.5f));
  name->setColor(kDark);
  name->setPosition(8, plate->getContentSize().height / 2);
  name->setName("PetPanelName");
  plate->addChild(name);

  _line = Sprite::createWithSpriteFrameName("ui_pets_equipment_line.png");
  _line->setPositionY(-40);
  _line->setName("_heroBg");
  addChild(_line);
  // Both sprites keep their centre anchor, so the shared position lays one centred on the other.
  _banner->setPosition(_line->getPosition());
  const Size line = _line->getContentSize();
  if (_pet) {
    // The pet becomes a child of the line, so its position counts from the line's lower left
    // corner. It must not have another parent at this point.
    _pet->setPosition(line.width / 2, line.height / 2 - 50);
    _line->addChild(_pet);
  }
  // The slots are children of the panel, so they are measured from the line's centre. With a line
  // of 600 by 500 at (0, -40), the head is at (250, 150), the amulet at (250, 46), the clothes at
  // (250, -58) and the charm at (-254, 46).
  const Vec2 head(_line->getPositionX() + line.width / 2 - 50, _line->getPositionY() + line.height / 2 - 60);
  // The charm has no place in the right column: it stands on the left, level with the amulet (the
  // name and power lie above it, the page's cherub button below).
  const Vec2 at[kFrameCount] = {head, {head.x, head.y - 104}, {head.x, head.y - 208},
                                {_line->getPositionX() - line.width / 2 + kCharmInset, head.y - 104}};
  for (int i = 0; i < kFrameCount; ++i) {
    auto* frame = Sprite::createWithSpriteFrameName(kFrameNames[i]);
    frame->setPosition(at[i]);
    addChild(frame);
    _frames.pushBack(frame);
  }
}

void PetPanel::placeLevelIcon()
{
  // The bounding box includes the label's scale, unlike the content size. The label is centred on
  // x 55, so a longer number pushes the icon left: a label 40 wide starts at 35, and an icon 24
  // wide is then centred at 35 - 4 - 12 = 19.
  const float height = _powerLabel->getBoundingBox().size.height;
  _powerLabel->setPosition(kPowerX, _banner->getContentSize().height + height / 2 + kPowerRise);
  const float labelLeft = _powerLabel->getPositionX() - _powerLabel->getBoundingBox().size.width / 2;
  _levelIcon->setPosition(labelLeft - kIconGap - _levelIcon->getContentSize().width / 2,
                          _powerLabel->getPositionY() + kIconRise);
}

void PetPanel::updateEquipments(const Vector<GoodsData*>& goods)
{
  _power = EquipmentManager::getGoodsScoreSum(goods);
  _powerLabel->setString(std::to_string(_power));
  // The new number may have another width, so the label and icon are placed again after the text
  // is set.
  placeLevelIcon();
  // The list still holds a reference to each view here, so removing them from the panel cannot
  // destroy one during the loop; clear then lets them go.
  for (GoodsView* view : _adapter) view->removeFromParentAndCleanup(true);
  _adapter.clear();
  for (GoodsData* each : goods) {
    if (_pet) (void)_pet->putOnEquipment(each);
    GoodsView* view = GoodsView::create(each, nullptr);
    if (!view) continue;
    view->setLocked(false);
    // The view is listed before its part is checked, so getAdapter also returns views of goods
    // that have no slot and are not shown.
    _adapter.pushBack(view);
    const int frame = frameOfPart(each->getPart());
    if (frame < 0) continue;
    view->setPosition(_frames.at(frame)->getPosition());
    view->setName("equip" + std::to_string(frame));
    // Order 2 puts the goods above the slot frames and the line, which are added at order 0.
    addChild(view, 2);
  }
  if (_pet) _pet->setEquipments(goods);
}
