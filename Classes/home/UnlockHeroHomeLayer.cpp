/*
 * Shows what unlocking the villa or the dock still asks for and performs the unlock. init draws
 * the fixed part, such as the title, picture and description, and refreshView then builds what
 * depends on progress: the rows, their order and the unlock button with its price. Each cell gets
 * refreshView as its callback, so a change leads to a full rebuild rather than an update in place.
 * The price on the label and the price paid come from the same function. A successful unlock ends
 * with the exit event, on which listening layers can close.
 */
#include "home/UnlockHeroHomeLayer.h"

#include "home/HomeBuildCell.h"
#include "home/HomeIds.h"
#include "home/HomeListRect.h"
#include "home/HomeListViewLayer.h"
#include "home/HomeManager.h"
#include "home/HomeScreenKit.h"
#include "home/UnlockHeroHomeCell.h"
#include "state/GameController.h"
#include "ui/LabelFit.h"

#include <algorithm>

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {

constexpr int kPriceTip = 700048;
constexpr int kGuidePicture = 1000047;
constexpr int kGuideList = 1000048;

Size win() { return Director::getInstance()->getWinSize(); }

}  // namespace

UnlockHeroHomeLayer* UnlockHeroHomeLayer::create(int kind)
{
  auto* layer = new (std::nothrow) UnlockHeroHomeLayer();
  if (!layer || !layer->init(kind)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

std::pair<int, int> UnlockHeroHomeLayer::price(int kind)
{
  // The entry is text such as "12;500", read as item 12 and count 500; further fields are ignored.
  // A missing entry, or one with fewer than two fields, gives {0, 0}.
  const ValueMap& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
  const auto found = config.find(kind == kDock ? "unlockDock" : "unlockVilla");
  if (found == config.end()) return {0, 0};
  const std::vector<std::string> fields = GameController::split(found->second.asString(), ";");
  if (fields.size() < 2) return {0, 0};
  return {std::atoi(fields[0].c_str()), std::atoi(fields[1].c_str())};
}

bool UnlockHeroHomeLayer::init(int kind)
{
  setName("UnlockHeroHomeLayer");
  // Its frames, also where a host did not load them.
  for (const char* sheet : {"home_btn_ui.plist", "home_global_ui.plist"}) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  _kind = kind;
  const float cx = win().width / 2;
  const float cy = win().height / 2;
  const bool dock = kind == kDock;
  Label* title = kit::label(kit::kTitleFont, kit::text(dock ? 5192195 : 514015), kit::kLight, 1);
  title->setName("UnlockTitle");
  title->setPosition(cx, cy + 463);
  addChild(title);
  Sprite* base = Sprite::createWithSpriteFrameName("ui_home_base.png");
  base->setPosition(cx - 176, cy + 250);
  addChild(base);
  MenuItemSprite* picture = kit::frameButton("ui_outer_build_house01.png", "ui_outer_build_house01.png", [] {
    kit::playButtonSound();
    kit::addToScene(HomeListViewLayer::create(HomeIds::kBuildHouse));
  });
  picture->setName("VillaPicture");
  Menu* pictureMenu = Menu::create(picture, nullptr);
  pictureMenu->setPosition(base->getPositionX(), base->getPositionY() + picture->getContentSize().width / 2 - 10);
  addChild(pictureMenu);
  const ValueMap& villa = HomeManager::getInstance()->tables().villaLevel;
  std::string villaName;
  // The place is named after the entry of the villa's first level. Its type is checked before it
  // is read as a map, and if the entry or its name is missing the label stays empty.
  const auto first = villa.find("1");
  if (first != villa.end() && first->second.getType() == Value::Type::MAP) {
    const auto name = first->second.asValueMap().find("name");
    if (name != first->second.asValueMap().end()) villaName = kit::text(name->second.asString());
  }
  Label* name = kit::label(kit::kTitleFont, dock ? kit::text(5010124) : villaName, kit::kWhite, 0.75f);
  name->setName("PlaceName");
  name->setPosition(cx - 176, cy + 235);
  addChild(name);
  Sprite* panel = Sprite::createWithSpriteFrameName("ui_home_bg_rectangle_02.png");
  panel->setPosition(cx + 100, cy + 304);
  addChild(panel);
  // The wrap width is in unscaled units: 300 / 0.72 is about 417, which the scale of 0.72 brings
  // back to 300.
  Label* des = Label::createWithBMFont(kit::kTitleFont, kit::text(dock ? 5192196 : 520051), TextHAlignment::LEFT, 300 / 0.72f);
  des->setColor(kit::kWhite);
  des->setScale(0.72f);
  des->setAnchorPoint(Vec2(0, 1));
  des->setPosition(28, panel->getContentSize().height - 28);
  // A long text wraps at its words across the panel's width, smaller where it needs more lines.
  LabelFit::wrapInto(des, Size(300, panel->getContentSize().height - 36), 0.72f);
  panel->addChild(des);
  Label* heading = kit::label(kit::kTitleFont, kit::text(dock ? 5010125 : 514034), kit::kWhite, 0.75f);
  heading->setPosition(cx, cy + 106.5f);
  addChild(heading);
  if (dock) {
    // An invisible menu takes no touches, so with the dock the villa picture neither shows nor
    // opens the villa's list.
    pictureMenu->setVisible(false);
    Sprite* boat = Sprite::createWithSpriteFrameName("ui_outer_build_boat.png");
    boat->setPosition(base->getPositionX(), base->getPositionY() + boat->getContentSize().width / 2 - 10);
    addChild(boat);
  }
  refreshView();
  return true;
}

void UnlockHeroHomeLayer::refreshView()
{
  // These pointers do not own the cells, which belong to the old scroll view removed below, so the
  // list is emptied first.
  _cells.clear();
  bool allDelivered = true;
  if (_scrollView) {
    // Kept so that the rebuilt list can return to where the player had scrolled.
    _savedOffset = _scrollView->getContentOffset();
    _scrollView->removeFromParent();
  }
  Layer* content = nullptr;
  _scrollView = kit::makeList(this, Size(HomeListRect::kWidth, HomeListRect::kHeight), HomeListRect::origin(), this, content);
  HomeManager* home = HomeManager::getInstance();
  std::vector<HomeUnlockDeliverData> records;
  // A kind other than these two leaves the list empty, and the unlock button is then not offered
  // either.
  if (_kind == kVilla) records = home->getHouseUnlockDeliverVec();
  if (_kind == kDock) records = home->getDockUnlockDeliverVec();
  std::vector<std::shared_ptr<HomeUnlockDeliverData>> tasks;
  for (const HomeUnlockDeliverData& record : records) {
    auto task = std::make_shared<HomeUnlockDeliverData>(record);
    if (UnlockHeroHomeCell* cell = UnlockHeroHomeCell::create(task, _kind, [this] { refreshView(); }, _scrollView)) {
      content->addChild(cell);
      _cells.push_back(cell);
    }
    // One unfilled row is enough to hold back the unlock button; with no rows at all the flag
    // stays true.
    if (record.progress < record.value) allDelivered = false;
    tasks.push_back(std::move(task));
  }
  _tasks = std::move(tasks);
  // The build view's row order.
  std::sort(_cells.begin(), _cells.end(), [](UnlockHeroHomeCell* a, UnlockHeroHomeCell* b) {
    return HomeBuildCell::comesBefore(a->isFinished(), a->isShort(), a->getTask().itemID, b->isFinished(), b->isShort(),
                                      b->getTask().itemID);
  });
  for (size_t i = 0; i < _cells.size(); ++i) {
    const Size row = _cells[i]->getContentSize();
    // Rows hang down from the content's origin, so y is negative. A first row 100 high sits at
    // -57, the next at -176.
    _cells[i]->setPosition(row.width / 2 + 14, -(7 + row.height / 2 + kRowPitch * i));
  }
  kit::fitList(_scrollView, content, 10 + kRowPitch * _cells.size(), _savedOffset);

  // The button is made again only if it is still due, so the old one goes first and both pointers
  // are cleared; otherwise getUnlockMenu could return a removed node.
  if (_unlockMenu) _unlockMenu->removeFromParent();
  if (_priceLabel) _priceLabel->removeFromParent();
  _unlockMenu = nullptr;
  _priceLabel = nullptr;
  const bool due = allDelivered && ((_kind == kVilla && !home->isUnlockHouse()) || (_kind == kDock && !home->isUnlockDockHouse()));
  if (due) {
    const float cx = win().width / 2;
    const float cy = win().height / 2;
    MenuItemSprite* button = kit::frameButton("ui_home_unlock.png", "ui_home_unlock.png", [this] {
      kit::playButtonSound();
      unlock();
    });
    button->setName("UnlockButton");
    _unlockMenu = Menu::create(button, nullptr);
    _unlockMenu->setPosition(cx + 100, cy + 250);
    addChild(_unlockMenu);
    _priceLabel = kit::label(kit::kTitleFont, std::to_string(price(_kind).second), Color3B(233, 235, 221), 0.75f);
    _priceLabel->setName("UnlockPrice");
    _priceLabel->setPosition(_unlockMenu->getPosition());
    addChild(_priceLabel);
  }
  checkGuide();
}

void UnlockHeroHomeLayer::unlock()
{
  const auto [item, count] = price(_kind);
  HomeManager* home = HomeManager::getInstance();
  // The price is paid in the transaction that saves the unlock.
  const bool unlocked = _kind == kDock ? home->unlockDockHouse(item, count) : home->levelUp(HomeIds::kBuildHouse, item, count);
  // A refusal leaves the layer and its button in place, so the player can try again; the exit
  // event is sent only after success.
  if (!unlocked) {
    kit::tip(kPriceTip);
    return;
  }
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(HomeIds::kExitEvent);
}

void UnlockHeroHomeLayer::checkGuide()
{
  const float cx = win().width / 2;
  const float cy = win().height / 2;
  // The points are worked out now and captured by value, so the delayed steps need nothing from
  // the layer itself.
  const Vec2 list = convertToWorldSpace(Vec2(cx, cy - 124));
  if (!kit::guideDone(kGuidePicture)) {
    const Vec2 picture = convertToWorldSpace(Vec2(cx - 176, cy + 310));
    kit::afterGuideDelay(this, [picture, list] {
      // The list guide starts from the picture guide's callback, so it comes after it. Whether it
      // is done is asked again there, because time has passed since the first check.
      kit::showGuide(kGuidePicture, picture, [list] {
        if (!kit::guideDone(kGuideList)) kit::showGuide(kGuideList, list);
      });
    });
  } else if (!kit::guideDone(kGuideList)) {
    kit::afterGuideDelay(this, [list] { kit::showGuide(kGuideList, list); });
  }
}
