/*
 * Runs the item bar of the dungeon screen and the list that slides out above it. Bar slots come
 * from the stored item choices, while list entries are made anew at each unfolding from the owned
 * goods and the hero's skills. The current selection is kept in EquipmentManager, not here, so
 * folding and destruction have to clear it before the entries it may point at go away. A preview
 * takes given records instead of stored ones, and the methods that reload or refresh from game
 * state leave it alone.
 */
#include "dungeon/views/GameItemLayer.h"

#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "dungeon/runtime/FloorBag.h"
#include "dungeon/runtime/ItemBarHero.h"
#include "dungeon/runtime/ItemGame.h"
#include "dungeon/views/GameLayer.h"
#include "data/DataController.h"
#include "ui/GuideHooks.h"
#include "hero/NagaSkillManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "state/GameController.h"
#include "state/TimeFunctions.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "pets/PetManager.h"
#include "pets/PetScreens.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <map>
#include <new>

USING_NS_CC;

namespace {

const char* const kSheets[] = {"game_ui_item.plist", "general_icon_item.plist", "general_icon_skill.plist",
                               "general_icon_misc.plist", "general_ui_btn_package.plist"};
constexpr const char* kFont = "font_text_content.fnt";
constexpr int kFoldSound = 140;
constexpr int kNagaRace = 6;
constexpr int kListKindItems = 1002;
constexpr float kSlideTime = 0.2f;
constexpr float kNameY = 505;
constexpr float kDescY = 463;
constexpr float kTextX = 280;

// The list's sort groups of an item type: potions first, then scrolls and tools; -1 not shown.
int listGroupOf(int itemType)
{
  if (itemType == 4) return 0;
  if (itemType == 2 || itemType == 3 || itemType == 6) return 1;
  // loadItemList leaves such goods out, for example a record of type 1 or 5.
  return -1;
}

// Slot 1 lands at x = 153 and slot 3 at 353, to the right of the fold button at 60.
Vec2 barSlotPosition(int slot, float oy) { return Vec2(53 + 100.0f * static_cast<float>(slot), oy + GameItemLayer::kBarY); }

}  // namespace

GameItemLayer* GameItemLayer::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) GameItemLayer(), [](GameItemLayer* object) { return object->init(); });
}

GameItemLayer* GameItemLayer::createPreview(const Preview& preview)
{
  auto* layer = new (std::nothrow) GameItemLayer();
  if (!layer) return nullptr;
  // Set before init, which already builds the bar from it.
  layer->_preview = std::make_unique<Preview>(preview);
  // The copied pairs hold bare pointers, so each record is retained for the layer's lifetime; the
  // destructor releases them.
  for (auto& [thing, kind] : layer->_preview->slots) {
    if (thing) thing->retain();
  }
  for (auto& [thing, kind] : layer->_preview->entries) {
    if (thing) thing->retain();
  }
  if (!layer->init()) {
    // Deleting runs the destructor, which gives back the retains made above.
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

GameItemLayer::~GameItemLayer()
{
  EquipmentManager* goods = EquipmentManager::getInstance();
  // The selection lives on in EquipmentManager after this layer. It is cleared only when it is one
  // of this layer's slots or entries, so a selection made elsewhere stays.
  if (goods->getSelectItemGame() && (_barSlots.contains(static_cast<ItemGame*>(goods->getSelectItemGame())) ||
                                     _listEntries.contains(static_cast<ItemGame*>(goods->getSelectItemGame())))) {
    goods->setSelectItemGame(nullptr);
  }
  if (_preview) {
    for (auto& [thing, kind] : _preview->slots) {
      if (thing) thing->release();
    }
    for (auto& [thing, kind] : _preview->entries) {
      if (thing) thing->release();
    }
  }
}

bool GameItemLayer::init()
{
  // Loaded first, because initView creates its sprites by frame name from these sheets.
  for (const char* sheet : kSheets) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  if (!Layer::init()) return false;
  setName("GameItemLayer");
  _barSlots.clear();
  _listEntries.clear();
  initView();
  auto* listener = EventListenerTouchOneByOne::create();
  // A touch that onTouchBegan accepts goes no further to the listeners behind the bar.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  // Scene-graph priority orders the listener by drawing order and ties its life to this node.
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Gives the world rect in which the bar banner fully hides what lies behind it, or a zero rect
// when that does not hold: the banner is missing, partly faded, hidden through itself or an
// ancestor, or blended in a way that lets the background through.
Rect GameItemLayer::getOpaqueBand() const
{
  if (!_barBanner || _barBanner->getDisplayedOpacity() < 255) {
    return Rect::ZERO;
  }
  for (const Node* node = _barBanner; node; node = node->getParent()) {
    if (!node->isVisible()) return Rect::ZERO;
  }
  const BlendFunc blend = _barBanner->getBlendFunc();
  const bool covers = blend == BlendFunc::ALPHA_PREMULTIPLIED || blend == BlendFunc::ALPHA_NON_PREMULTIPLIED || blend == BlendFunc::DISABLE;
  const Size size = _barBanner->getContentSize();
  // The rim is left out at the top and bottom, so a banner no taller than two rims has no band at
  // all.
  if (!covers || size.height <= 2 * kBannerRim) {
    return Rect::ZERO;
  }
  return RectApplyTransform(Rect(0, kBannerRim, size.width, size.height - 2 * kBannerRim), _barBanner->getNodeToWorldTransform());
}

void GameItemLayer::onEnter()
{
  Layer::onEnter();
  // Counts are read again on each entry to the scene, so changes made while the layer was off it
  // show up.
  updateItemCounts();
}

void GameItemLayer::initView()
{
  const Size win = Director::getInstance()->getVisibleSize();
  const float oy = Director::getInstance()->getVisibleOrigin().y;
  // Serves purely as a clip: its touch is off, and the panel inside it is what moves. It is added
  // first, so the cover and banner that follow at the same z-order are drawn over the list.
  _listClip = extension::ScrollView::create(Size(win.width, kListHeight));
  _listClip->setTouchEnabled(false);
  _listClip->setPosition(0, oy);
  _listClip->setName("ItemListClip");
  addChild(_listClip);
  _listPanel = Node::create();
  // Starts a full list height below its open position, which is zero.
  _listPanel->setPosition(0, -kListHeight);
  _listPanel->setVisible(true);
  _listClip->addChild(_listPanel);
  if (auto* banner = Sprite::createWithSpriteFrameName("ui_banner_gaming_itemlist.png")) {
    const Size size = banner->getContentSize();
    banner->setPosition(size.width / 2, size.height / 2 + oy);
    _listPanel->addChild(banner);
    _listBanner = banner;
  }
  _listContent = Node::create();
  _listPanel->addChild(_listContent);

  _barCover = Sprite::createWithSpriteFrameName("ui_banner_gaming_itembar_blackcover.png");
  _barCover->setName("ItemBarCover");
  _barCover->setPosition(_barCover->getContentSize().width / 2, _barCover->getContentSize().height / 2 + oy);
  addChild(_barCover);
  _barBanner = Sprite::createWithSpriteFrameName("ui_banner_gaming_itembar.png");
  _barBanner->setName("ItemBarBanner");
  _barBanner->setPosition(_barBanner->getContentSize().width / 2, oy + kBarY);
  addChild(_barBanner);

  // Two buttons share one place and one handler; clickFold shows the one that fits the new state.
  // The list starts folded, so this one starts visible and the other hidden.
  _foldoutMenu = Menu::create(FrameButton::create("ui_btn_gaming_itemlist_foldout.png", [this](Ref*) { clickFold(); }), nullptr);
  _foldoutMenu->setPosition(60, oy + kBarY);
  _foldoutMenu->setName("ItemListFoldout");
  addChild(_foldoutMenu);
  _foldMenu = Menu::create(FrameButton::create("ui_btn_gaming_itemlist_fold.png", [this](Ref*) { clickFold(); }), nullptr);
  _foldMenu->setPosition(60, oy + kBarY);
  _foldMenu->setName("ItemListFold");
  _foldMenu->setVisible(false);
  addChild(_foldMenu);

  initItemBar();

  auto* bag = FrameButton::create("ui_icon_package.png", [this](Ref*) { clickBag(); });
  _bagMenu = Menu::create(bag, nullptr);
  _bagMenu->setPosition(Vec2::ZERO);
  _bagMenu->setName("ItemBarBag");
  const Size bagSize = bag->getContentSize();
  bag->setPosition(win.width - bagSize.width / 2 - 20, bagSize.height / 2 + 10 + oy);
  addChild(_bagMenu);
  // A menu item shows either its normal or its selected image, so each gets its own hint; with a
  // single one the hint would vanish while the button is pressed.
  Node* images[2] = {bag->getNormalImage(), bag->getSelectedImage()};
  for (int i = 0; i < 2; ++i) {
    auto* hint = spine::SkeletonAnimation::createWithFile("fx_package_skillpoint.json", "fx_package_skillpoint.atlas", 1);
    if (!hint || !images[i]) continue;
    hint->setAnimation(0, "animation", true);
    hint->setPosition(images[i]->getContentSize().width / 2, images[i]->getContentSize().height / 2);
    images[i]->addChild(hint);
    _skillPointFx[i] = hint;
  }
  initPetButton();
  initDescription();
  // Comes after the hints are made, as it decides whether they are visible.
  updateSkillButtons();
}

void GameItemLayer::initItemBar()
{
  // The vector still holds a reference to each slot while it is detached, so it may be cleared
  // only after this loop.
  for (ItemGame* slot : _barSlots) slot->removeFromParent();
  _barSlots.clear();
  const int mode = GameController::getInstance()->getChooseVornMode();
  const float oy = Director::getInstance()->getVisibleOrigin().y;
  if (_preview) {
    // Made, never stored: only setItem writes a slot's row.
    for (size_t i = 0; i < _preview->slots.size() && i < kSlotCount; ++i) {
      const int number = static_cast<int>(i) + 1;
      ItemGame* slot = ItemGame::create(_preview->slots[i].first, _preview->slots[i].second, 0, number);
      slot->setStoresRow(false);
      slot->setPosition(barSlotPosition(number, oy));
      _barSlots.pushBack(slot);
      addChild(slot);
    }
    return;
  }
  EquipmentManager* goods = EquipmentManager::getInstance();
  for (ItemChoiceData* row : goods->getItemChoices()) {
    Ref* thing = nullptr;
    int kind = row->type;
    // Both goods kinds are looked up by id and go on as kKindGoods. A row that is neither goods
    // nor a skill gets a slot with no record in it.
    if (row->type == ItemGame::kKindStoredGoods || row->type == ItemGame::kKindGoods) {
      thing = goods->findItemData(mode, row->goodsId, true);
      kind = ItemGame::kKindGoods;
    } else if (row->type == ItemGame::kKindSkill) {
      thing = SkillManager::getInstance()->getSkillData(row->goodsId);
    }
    ItemGame* slot = ItemGame::create(thing, kind, 0, row->choice);
    slot->setPosition(barSlotPosition(row->choice, oy));
    _barSlots.pushBack(slot);
    addChild(slot);
  }
}

void GameItemLayer::initDescription()
{
  _nameLabel = Label::createWithBMFont(kFont, "", TextHAlignment::LEFT);
  _descLabel = Label::createWithBMFont(kFont, "", TextHAlignment::LEFT);
  updateDescription();
}

void GameItemLayer::setPetButtonVisible(bool visible)
{
  if (_petMenu) _petMenu->setVisible(visible);
}

bool GameItemLayer::isPetButtonVisible() const { return _petMenu && _petMenu->isVisible(); }

void GameItemLayer::initPetButton()
{
  // A repeated call starts over, so the button can also disappear when the conditions below no
  // longer hold.
  if (_petMenu) {
    _petMenu->removeFromParent();
    _petMenu = nullptr;
  }
  // Only with a pet owned, and never in the dream mode.
  if (PetManager::getInstance()->getPetCount() == 0 || GameController::getInstance()->getChooseVornMode() == 2) return;
  auto* pet = FrameButton::create("ui_icon_pets.png", [this](Ref*) { clickPet(); });
  pet->setName("ItemBarPetButton");
  _petMenu = Menu::create(pet, nullptr);
  _petMenu->setPosition(Vec2::ZERO);
  const Size size = pet->getContentSize();
  const Size win = Director::getInstance()->getWinSize();
  pet->setPosition(win.width - size.width / 2 - 20, size.height / 2 + 120 + Director::getInstance()->getVisibleOrigin().y);
  // The z-order puts it above the layer's other children, which are added at the default 0.
  addChild(_petMenu, 999);
}

void GameItemLayer::clickPet()
{
  // Without a battle pet the tap does nothing at all, not even a sound.
  if (!PetManager::getInstance()->getBattlePet()) return;
  // The open list folds away under the pet screen; a closed one sounds the tap.
  if (_isUnfolded) clickFold();
  else SoundController::PlaySoundWithType(kFoldSound);
  PetScreens::get().openPetRoot();
}

void GameItemLayer::reloadItems()
{
  if (_preview) return;
  // The pub and the ghost island's hub show no bar: it is kept as it was.
  if (ZevuziDodOrazeru::getInstance()->inBar || GameController::getInstance()->getIsSpecialFloor()) return;
  initItemBar();
  for (ItemGame* slot : _barSlots) slot->updateCount();
}

// Rebuilds the list from nothing: goods of group 0, then group 1, then the hero's item skills.
// Each entry is placed by its index, and texts, equipped marks and use status are brought up to
// date at the end.
void GameItemLayer::loadItemList()
{
  _listContent->removeAllChildrenWithCleanup(true);
  // Both labels are children of _listContent and have just gone with it; updateDescription would
  // otherwise follow dead pointers.
  _nameLabel = nullptr;
  _descLabel = nullptr;
  _listEntries.clear();
  EquipmentManager* goods = EquipmentManager::getInstance();
  const int mode = GameController::getInstance()->getChooseVornMode();
  // One merged record per goods id, in ascending id, with the counts of every stack summed.
  std::map<int, int> counts;
  if (!_preview) {
    // A missing id starts at zero, so stacks of 3 and 5 of the same goods leave 8.
    for (GoodsData* owned : goods->getGoodsVec(kListKindItems)) counts[owned->getGoodsId()] += owned->getHaveNum();
  }
  std::vector<ItemGame*> groups[2];
  if (_preview) {
    // Preview entries all go into the first group, which keeps the order they were given in.
    for (const auto& [thing, kind] : _preview->entries) groups[0].push_back(ItemGame::create(thing, kind, 1, 0));
  }
  for (const auto& [goodsId, count] : counts) {
    GoodsData* merged = goods->createGoodsData(mode, goodsId, false, true);
    // Also null when no record was made, so the test below covers both that and goods that are not
    // items.
    auto* item = dynamic_cast<ItemData*>(merged);
    if (!item) continue;
    item->changeHaveNum(count);
    const int group = listGroupOf(item->getItemType());
    if (group >= 0) groups[group].push_back(ItemGame::create(item, ItemGame::kKindGoods, 1, 0));
  }
  std::vector<ItemGame*> entries = groups[0];
  entries.insert(entries.end(), groups[1].begin(), groups[1].end());
  if (!_preview) {
    for (SkillData* skill : itembar::heroItemSkills()) entries.push_back(ItemGame::create(skill, ItemGame::kKindSkill, 1, 0));
  }
  const float oy = Director::getInstance()->getVisibleOrigin().y;
  for (size_t i = 0; i < entries.size(); ++i) {
    const int column = static_cast<int>(i) % kEntriesPerRow;
    const int row = static_cast<int>(i) / kEntriesPerRow + 1;
    // Rows count from 1: the first stands at oy + 385 and the second at oy + 275. Columns start at
    // 90 and are 90 apart.
    entries[i]->setPosition(90 + 90.0f * static_cast<float>(column), oy + 385 - 110.0f * static_cast<float>(row - 1));
    _listEntries.pushBack(entries[i]);
    _listContent->addChild(entries[i]);
  }
  updateDescription();
  updateEquippedMarks();
  if (!_preview) refreshItems();
}

// Flips the list between open and closed. The flag is turned first, and the buttons and the slide
// below follow the new state.
void GameItemLayer::clickFold()
{
  SoundController::PlaySoundWithType(kFoldSound);
  if (GameLayer* scene = GameLayer::getInstance()) scene->removeMonsterBoxLayer();
  _isUnfolded = !_isUnfolded;
  _foldMenu->setVisible(_isUnfolded);
  _foldoutMenu->setVisible(!_isUnfolded);
  _listPanel->setVisible(true);
  // Done while _listEntries is still filled, since the selection may be one of the entries about
  // to be dropped or replaced.
  clearSelection(true);
  // A second tap during a slide stops it, and the new move starts from wherever the panel stands.
  _listPanel->stopAllActions();
  if (!_isUnfolded) {
    const float oy = Director::getInstance()->getVisibleOrigin().y;
    _listPanel->runAction(MoveTo::create(kSlideTime, Vec2(0, -kListClosedY - oy)));
    // Only the vector is emptied. The nodes stay under _listContent, so the entries remain visible
    // while the panel slides away; loadItemList removes them at the next unfolding.
    _listEntries.clear();
  } else {
    loadItemList();
    _listPanel->runAction(MoveTo::create(kSlideTime, Vec2::ZERO));
  }
}

// With full false only the highlights go, and the shared selection and its texts stay. With full
// true the selection itself, the texts and the slot effects are cleared too.
void GameItemLayer::clearSelection(bool full)
{
  for (ItemGame* slot : _barSlots) slot->setSelected(false);
  for (ItemGame* entry : _listEntries) entry->setSelected(false);
  if (!full) return;
  // Must precede updateDescription, which reads the selection; with null it makes both texts
  // empty.
  EquipmentManager::getInstance()->setSelectItemGame(nullptr);
  updateDescription();
  for (ItemGame* slot : _barSlots) slot->showSlotEffect(false);
}

// Makes both labels anew from the current selection instead of changing their text. They hang in
// _listContent, so they move with the panel and are wiped when the list is rebuilt.
void GameItemLayer::updateDescription()
{
  for (Label** label : {&_nameLabel, &_descLabel}) {
    if (*label && (*label)->getParent()) (*label)->removeFromParent();
    *label = nullptr;
  }
  auto* selected = static_cast<ItemGame*>(EquipmentManager::getInstance()->getSelectItemGame());
  const float oy = Director::getInstance()->getVisibleOrigin().y;
  _nameLabel = Label::createWithBMFont(kFont, selected ? selected->getNameText() : std::string(), TextHAlignment::LEFT);
  _descLabel = Label::createWithBMFont(kFont, selected ? selected->getDescriptionText() : std::string(), TextHAlignment::LEFT);
  _nameLabel->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
  _descLabel->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
  _nameLabel->setPosition(kTextX, oy + kNameY);
  _descLabel->setPosition(kTextX, oy + kDescY);
  _descLabel->setScale(0.8f);
  _nameLabel->setName("ItemName");
  _descLabel->setName("ItemDescription");
  _listContent->addChild(_nameLabel);
  _listContent->addChild(_descLabel);
}

// Clears every mark first, then lets each filled slot mark the first entry with its id. A slot
// whose id is 0 marks nothing.
void GameItemLayer::updateEquippedMarks()
{
  for (ItemGame* entry : _listEntries) entry->setEquippedMarkVisible(false);
  for (ItemGame* slot : _barSlots) {
    if (slot->getItemId() == 0) continue;
    for (ItemGame* entry : _listEntries) {
      if (entry->getItemId() == slot->getItemId()) {
        entry->setEquippedMarkVisible(true);
        break;
      }
    }
  }
}

// Asks again whether each thing may be used: goods through isUsable, skills through canUse. List
// entries only get a new status, whereas a bar slot can also lose its skill.
void GameItemLayer::refreshItems()
{
  if (_preview) return;
  for (ItemGame* entry : _listEntries) {
    if (ItemData* item = entry->getItem()) entry->setUseStatus(item->isUsable());
    else if (SkillData* skill = entry->getSkill()) entry->setUseStatus(skill->canUse());
  }
  for (ItemGame* slot : _barSlots) {
    if (ItemData* item = slot->getItem()) {
      slot->setUseStatus(item->isUsable());
    } else if (SkillData* skill = slot->getSkill()) {
      // A skill that is no longer learned leaves its slot, and the empty slot is stored.
      if (skill->getLevel() < 1) slot->setItem(nullptr, ItemGame::kKindNone);
      else slot->setUseStatus(skill->canUse());
    }
  }
}

void GameItemLayer::updateItemCounts()
{
  // A preview's counts are its records' own.
  if (_preview) return;
  for (ItemGame* entry : _listEntries) entry->updateCount();
  for (ItemGame* slot : _barSlots) slot->updateCount();
}

ItemGame* GameItemLayer::findTwin(ItemGame* slot) const
{
  if (!slot) return nullptr;
  // A list entry is looked up in the bar and a bar slot in the list. With the list folded there
  // are no entries, so a slot then has no twin.
  const auto& others = slot->isListEntry() ? _barSlots : _listEntries;
  for (ItemGame* other : others) {
    if (other->getItemId() == slot->getItemId()) return other;
  }
  return nullptr;
}

// Empties the first slot holding the same kind and id, so that one thing does not fill two slots.
// It has to run before the entry is put into its new slot, which would otherwise match as well.
void GameItemLayer::removeDuplicateFromBar(ItemGame* entry)
{
  if (!entry) return;
  for (ItemGame* slot : _barSlots) {
    if (slot->getItemKind() == entry->getItemKind() && slot->getItemId() == entry->getItemId()) {
      slot->setItem(nullptr, ItemGame::kKindNone);
      return;
    }
  }
}

// A skill can stand in the bar and in the open list at once, so both are started; goods have no
// part in this cool-down.
void GameItemLayer::startSkillCoolDowns()
{
  for (ItemGame* slot : _barSlots) {
    if (slot->getSkill()) slot->startCoolDown(kCoolDown);
  }
  for (ItemGame* entry : _listEntries) {
    if (entry->getSkill()) entry->startCoolDown(kCoolDown);
  }
}

// The first hint speaks for both, as updateSkillButtons shows and hides them together.
bool GameItemLayer::isSkillPointHintShown() const { return _skillPointFx[0] && _skillPointFx[0]->isVisible(); }

void GameItemLayer::updateSkillButtons()
{
  const RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
  // The whole race test is the condition: race 6 is asked for upgradable skills, and any other
  // race, or none, for unspent skill points.
  const bool show = race && race->race == kNagaRace ? NagaSkillManager::getInstance()->hasUpgradableSkill()
                                                    : SkillManager::getInstance()->hasSkillPoints();
  for (auto* hint : _skillPointFx) {
    if (hint) hint->setVisible(show);
  }
}

int GameItemLayer::guideIdOf(int type)
{
  switch (type) {
    case GUIDE_ITEM_BAR: return 1000008;
    case GUIDE_BAG_EQUIPMENT: return 1000009;
    case GUIDE_LEVEL_UP: return 1000012;
    case GUIDE_SKILL: return 1000017;
    case GUIDE_ITEM_TYPE_2: return 1000022;
    // Zero stands for no guide, and triggerGuide stops on it.
    default: return 0;
  }
}

Vec2 GameItemLayer::guidePointOf(int type) const
{
  // The banner's position is the default, also for the two bag guides when there is no bag button.
  Vec2 point = _barBanner ? _barBanner->getPosition() : Vec2::ZERO;
  // The menu sits at the origin; the bag button inside it is what the guide points at.
  if ((type == GUIDE_BAG_EQUIPMENT || type == GUIDE_LEVEL_UP) && _bagMenu && !_bagMenu->getChildren().empty()) {
    point = _bagMenu->convertToWorldSpace(_bagMenu->getChildren().front()->getPosition());
  }
  return point;
}

void GameItemLayer::triggerGuide(GAME_ITEM_GUIDE_TYPE type)
{
  // Worked out now and copied into the callback, which therefore does not need the layer.
  const Vec2 point = guidePointOf(type);
  const int guideId = guideIdOf(type);
  if (guideId == 0 || DataController::getIsFinishGuide(guideId)) return;
  // Shown on the next frame, once whatever raised it has finished drawing.
  scheduleOnce([guideId, point](float) { GuideHooks::showNoviceGuide(guideId, point); }, 0.01f,
               clockScheduleKey("itembar_guide_"));
}

// Returns true when the key was used up by folding the list, and false when the list was closed
// and nothing was done.
bool GameItemLayer::handleBackKey()
{
  if (!_isUnfolded) return false;
  clickFold();
  return true;
}

void GameItemLayer::clickBag()
{
  // One fold sound either way, since clickFold plays it itself; an open list is folded before the
  // bag opens.
  if (!_isUnfolded) SoundController::PlaySoundWithType(kFoldSound);
  else clickFold();
  (void)FloorBag::get().openBag(nullptr);
}
