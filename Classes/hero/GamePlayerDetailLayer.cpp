/*
 * Builds the modal view of another player's hero and fills it from a record. The constructor loads
 * the sprite sheets, init builds the empty widgets, and setGamePlayer then writes the record into
 * them, so it must run after init. The same path runs again if the cloud answers with a newer
 * record, guarded by a shared flag that tells the callback whether the layer still exists.
 * Refreshing ends by selecting a worn piece, and later taps go through the same selection, which
 * updates the detail box and moves the highlight.
 */
#include "hero/GamePlayerDetailLayer.h"

#include "data/GameSettings.h"
#include "hero/HeroFigure.h"
#include "hero/HeroGoodsPanel.h"
#include "items/GoodsData.h"
#include "items/GoodsDetailBox.h"
#include "items/GoodsView.h"
#include "hero/GamePlayer.h"
#include "net/AVCloudManagerC.h"
#include "net/CloudStorageManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {

// These sheets must be in the frame cache before init runs, since it creates its sprites by frame
// name.
const char* const kSheets[] = {GamePlayerDetailLayer::kSheet, "game_ui_package_equip.plist", "general_ui_symbol.plist",
                               "general_icon_equipment.plist", "general_icon_equipment_2.plist",
                               "general_icon_misc.plist", "pet_icon_equipment.plist"};
constexpr const char* kFont = "font_text_content.fnt";
const Color3B kTextColour(57, 42, 0);
const Color3B kTitleColour(106, 84, 46);
constexpr float kHeroScale = 1.2f;
constexpr float kPartScale = 0.8f;
constexpr float kNameFontSize = 35;
constexpr float kNameLineWidth = 350;

std::string text(int id)
{
  return LocalString::getLocalString(std::to_string(id));
}

}  // namespace

GamePlayerDetailLayer::GamePlayerDetailLayer()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

// The flag is cleared first because the shared pointer itself lives until the body has finished: a
// callback could still lock it during destruction, and only the value false tells it to keep away.
// The release matches the retain in setGamePlayer. Of the loaded sheets only this layer's own is
// dropped; the others stay in the shared cache, where other screens may be drawing from them.
GamePlayerDetailLayer::~GamePlayerDetailLayer()
{
  *_alive = false;
  CC_SAFE_RELEASE(_player);
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

GamePlayerDetailLayer* GamePlayerDetailLayer::create(GamePlayer* record)
{
  GamePlayerDetailLayer* layer =
      cocos2d::autoreleaseIfInit(new (std::nothrow) GamePlayerDetailLayer(), [](GamePlayerDetailLayer* object) {
        return object->init();
      });
  if (!layer) return nullptr;
  // The given record is shown at once, so the player sees something while the cloud request runs.
  layer->setGamePlayer(record);
  if (record && GameController::getInstance()->getOnlineMode() != CloudStorageManager::kLeaderboardMode) {
    // The callback holds a weak pointer, so it does not prolong the flag's life. Capturing the raw
    // layer pointer alone would not do, as the answer can come after the layer is gone.
    std::weak_ptr<bool> alive = layer->_alive;
    AVCloudManagerC::getInstance()->getPlayers({record->getUsername()}, [layer, alive](const std::vector<GamePlayer*>& players) {
      const auto living = alive.lock();
      // The layer is touched only if the flag still exists and is true, and only for a non-empty
      // answer whose first entry is not null. Otherwise the record already shown stays.
      if (living && *living && !players.empty() && players.front()) layer->setGamePlayer(players.front());
    });
  }
  return layer;
}

void GamePlayerDetailLayer::onExit()
{
  AVCloudManagerC::getInstance()->cancelGettingPlayer();
  BaseLayer::onExit();
}

const std::vector<int>& GamePlayerDetailLayer::rowTitleIds()
{
  static const std::vector<int> ids{kTotalFloorsText, kDeepestFloorText, kKillsText, kWealthText, kAchievementText};
  return ids;
}

// The hardest difficulty with a floor of at least 1 wins, whatever the numbers: purgatory 3 is
// shown before devil 40. When the three harder ones are 0, the normal floor is printed without a
// name, even if it is 0.
std::string GamePlayerDetailLayer::deepestFloorText(const GamePlayer& record)
{
  const auto named = [](int id, int floor) { return "(" + text(id) + ") " + std::to_string(floor); };
  if (record.getMaxGameFloorPurgatory() >= 1) return named(kPurgatoryText, record.getMaxGameFloorPurgatory());
  if (record.getMaxGameFloorDevil() >= 1) return named(kDevilText, record.getMaxGameFloorDevil());
  if (record.getMaxGameFloorNightmare() >= 1) return named(kNightmareText, record.getMaxGameFloorNightmare());
  return std::to_string(record.getMaxGameFloorNormal());
}

bool GamePlayerDetailLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "GamePlayerDetailLayer";
  setName("GamePlayerDetailLayer");
  const Size size = getContentSize();
  addChild(LayerColor::create(Color4B(30, 30, 30, 170), size.width, size.height));

  _paper = Sprite::createWithSpriteFrameName("ui_herodetail_banner_paper.png");
  _paper->setName("PlayerDetailPaper");
  _paper->setPosition(0.5f * size.width, 0.5f * size.height);
  addChild(_paper);
  const Size paper = _paper->getContentSize();

  const bool chinese = GameSettings::language() == 1;
  _banner = Sprite::createWithSpriteFrameName(chinese ? "ui_herodetail_line_up_bs.png" : "ui_herodetail_line_up.png");
  _banner->setName("PlayerDetailBanner");
  _banner->setPosition(0.5f * paper.width, 0.9f * paper.height);
  _paper->addChild(_banner);

  _levelLabel = Label::createWithBMFont(kFont, "1");
  _levelLabel->setName("PlayerDetailLevel");
  _levelLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
  _levelLabel->setPosition(50, 25);
  _levelLabel->setColor(kTextColour);
  _levelLabel->setScale(0.7f);
  _banner->addChild(_levelLabel);

  _nameLabel = Label::createWithSystemFont("", "Helvetica", kNameFontSize);
  _nameLabel->setName("PlayerDetailName");
  _nameLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
  const Size banner = _banner->getBoundingBox().size;
  _nameLabel->setPosition(0.525f * banner.width, 0.5f * banner.height);
  _nameLabel->setTextColor(Color4B(kTextColour));
  _nameLabel->setMaxLineWidth(kNameLineWidth);
  _nameLabel->setAlignment(TextHAlignment::CENTER);
  _banner->addChild(_nameLabel);

  // The equipment panel and the detail box share this height and stand at 0.285 and 0.715 of the
  // width, each 0.215 from the middle of the paper.
  const float y0 = 0.6125f * paper.height;
  // Created without a record; the face and equipment arrive with refreshEquipments. The figure,
  // the panel and the box may each be null, and the later steps check for that.
  _hero = HeroFigure::createForDisplay(nullptr, kHeroScale);
  if (_hero) {
    _hero->initSkeletons();
    _hero->runBagIdle();
  }
  _heroPanel = HeroGoodsPanel::create(_hero);
  if (!_heroPanel) cocos2d::log("player details: no equipment panel to show the pieces in");
  if (_heroPanel) {
    Node* panel = _heroPanel->panelNode();
    panel->setPosition(0.285f * paper.width, y0);
    panel->setScale(kPartScale);
    _paper->addChild(panel);
  }
  _detailBox = GoodsDetailBox::create(nullptr, 0);
  if (_detailBox) {
    _detailBox->setPosition(0.715f * paper.width, y0);
    _detailBox->setScale(kPartScale);
    _paper->addChild(_detailBox);
  }

  _infoNode = Node::create();
  _infoNode->setName("PlayerDetailInfo");
  _infoNode->setContentSize(Size(0.78f * paper.width, 0.25f * paper.height));
  _infoNode->setAnchorPoint(Vec2(0.5f, 0));
  _infoNode->setPosition(0.5f * paper.width, 0.1f * paper.height);
  _paper->addChild(_infoNode);
  auto* line = Sprite::createWithSpriteFrameName("ui_herodetail_line_down.png");
  // The info node is anchored at its bottom edge, at 0.1 of the paper's height, and is 0.25 high.
  // Its top is therefore at 0.35, and the dividing line sits 5 points above that.
  line->setPosition(0.5f * paper.width, _infoNode->getBoundingBox().getMaxY() + 5);
  _paper->addChild(line);

  const Size info = _infoNode->getContentSize();
  // The row height is cut to a whole number. On a paper 650 high the info node is 162.5 high, a
  // fifth is 32.5, and the rows start at 0, 32, 64, 96 and 128, counted from the bottom.
  const int rowHeight = static_cast<int>(info.height / kRowCount);
  const std::vector<int>& titles = rowTitleIds();
  for (int i = 0; i < kRowCount; ++i) {
    const float y = static_cast<float>(rowHeight * i);
    Label* title = Label::createWithBMFont(kFont, text(titles[i]));
    title->setName("PlayerDetailTitle" + std::to_string(i));
    title->setColor(kTitleColour);
    title->setScale(0.8f);
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(0, y);
    _infoNode->addChild(title);
    Label* value = Label::createWithBMFont(kFont, "0");
    value->setName("PlayerDetailValue" + std::to_string(i));
    value->setColor(kTextColour);
    value->setScale(0.8f);
    value->setAnchorPoint(Vec2(1, 0));
    value->setPosition(info.width, y);
    _infoNode->addChild(value);
    // Pushed in row order, because refreshView finds the label of a row by its index here.
    _valueLabels.pushBack(value);
  }

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  // Claiming each touch is what makes the layer modal: a swallowing listener keeps a touch from
  // those behind it only if this returns true, and onTouchEnded is delivered only for a claimed
  // touch.
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  return true;
}

// Retaining before releasing matters when the same record is set again: released first, it could
// be destroyed before it is retained. Null is accepted; it drops the old record and leaves the
// texts as they are.
void GamePlayerDetailLayer::setGamePlayer(GamePlayer* record)
{
  CC_SAFE_RETAIN(record);
  CC_SAFE_RELEASE(_player);
  _player = record;
  refreshView();
}

void GamePlayerDetailLayer::refreshView()
{
  if (!_player) return;
  _nameLabel->setString(_player->getNickName());
  _levelLabel->setString(std::to_string(_player->getCharacterLevel()));
  _equipments = _player->getEquipments();
  // The order must match rowTitleIds: floors, deepest floor, kills, wealth, achievements. Changing
  // one list alone would put values beside the wrong titles.
  const std::string values[kRowCount] = {
      std::to_string(_player->getTotalGameFloor()), deepestFloorText(*_player),
      std::to_string(_player->getMonsterKillCount()), std::to_string(_player->getWealth()),
      std::to_string(_player->getAchievementPoint())};
  for (int i = 0; i < kRowCount; ++i) _valueLabels.at(i)->setString(values[i]);
  refreshEquipments();
}

void GamePlayerDetailLayer::refreshEquipments()
{
  if (!_heroPanel) return;
  _heroPanel->updateEquipments(_equipments);
  if (_hero && _player) {
    _hero->setAppearance(_player->getModelEye(), _player->getModelMouth(), _player->getModelHelm(),
                         _player->isHelmetVisible());
  }
  // A copy of the pointers is sorted, so the panel keeps its own order. The views still belong to
  // the panel.
  std::vector<GoodsView*> views(_heroPanel->getAdapter().begin(), _heroPanel->getAdapter().end());
  if (views.empty()) return;
  // The lowest equipment slot number first (1 the weapon, 2 the helm, ...), not the panel's order.
  const auto slot = [](GoodsView* view) {
    GoodsData* goods = view->getGoodsData();
    // A view without goods counts as slot 0 and so sorts before the weapon.
    return goods ? goods->getPart() : 0;
  };
  std::sort(views.begin(), views.end(), [&](GoodsView* a, GoodsView* b) { return slot(a) < slot(b); });
  select(views.front());
}

// The icon gives the size and the view's lower-left corner gives the centre. With that corner at
// (200, 300) in the world and an icon box of 80 by 80, the result runs from (160, 260) to (240,
// 340). A view without an icon yields a rectangle with no extent.
Rect GamePlayerDetailLayer::viewRect(GoodsView* view)
{
  Node* icon = view->getIcon();
  const Size size = icon ? icon->getBoundingBox().size : Size::ZERO;
  const Vec2 origin = view->getBoundingBox().origin;
  const Vec2 world = view->getParent() ? view->getParent()->convertToWorldSpace(origin) : origin;
  return Rect(world.x - size.width / 2, world.y - size.height / 2, size.width, size.height);
}

void GamePlayerDetailLayer::select(GoodsView* view)
{
  _selectedView = view;
  const Rect rect = viewRect(view);
  if (_detailBox) {
    _detailBox->buildDetail(view->getGoodsData(), _equipments, 0);
    _detailBox->setClickEnabled(false);
    // Another player's goods have no lock here; each build brings the button back.
    _detailBox->setLockVisible(false);
  }
  // viewRect answers in world coordinates, but the effect is a child of this layer, so the centre
  // is converted first.
  showSelectEffect(convertToNodeSpace(Vec2(rect.getMidX(), rect.getMidY())));
}

// The pointer must be cleared together with the removal: the node is owned by its parent, and may
// be destroyed as soon as it is removed.
void GamePlayerDetailLayer::removeSelectEffect()
{
  if (!_selectEffect) return;
  _selectEffect->removeFromParentAndCleanup(true);
  _selectEffect = nullptr;
}

void GamePlayerDetailLayer::showSelectEffect(const Vec2& point)
{
  // The old highlight goes before the new one is made, so at most one exists. If the effect cannot
  // be loaded, the selection still stands, just without a highlight.
  removeSelectEffect();
  _selectEffect = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas",
                                                           kPartScale);
  if (!_selectEffect) return;
  _selectEffect->setName("PlayerDetailSelectEffect");
  _selectEffect->setAnimation(0, "equipmentchange", false);
  _selectEffect->setPosition(point);
  addChild(_selectEffect, kEffectZ);
}

void GamePlayerDetailLayer::onTouchEnded(Touch* touch)
{
  const Vec2 end = touch->getLocation();
  const Vec2 start = touch->getStartLocation();
  const Rect paper = _paper->getBoundingBox();
  // Closing needs both ends of the touch outside the paper, so a drag that starts or ends on it
  // leaves the layer open. The paper's box is in this layer's space, hence the conversion; the
  // piece rectangles below are in world space and take the raw points.
  if (!paper.containsPoint(convertToNodeSpace(end)) && !paper.containsPoint(convertToNodeSpace(start))) {
    // Removal can destroy the layer, so nothing of it may be used after this call.
    removeFromParent();
    return;
  }
  if (!_heroPanel) return;
  for (GoodsView* view : _heroPanel->getAdapter()) {
    const Rect rect = viewRect(view);
    // Press and release must fall on the same piece; sliding from one to another selects neither.
    if (rect.containsPoint(end) && rect.containsPoint(start)) select(view);
  }
}
