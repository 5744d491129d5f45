/*
 * Lets the player choose one record, or none, for a scene kind. init keeps the entry and builds
 * the panel, showView fills it with rows, and the rows' callbacks see to it that ticking one
 * clears the rest. confirm reads the tick, hands the resource to RecordManager and, once that
 * calls back, tells the opener and closes; a tap outside or the back key skips the store. The rows
 * hold raw pointers to the entry and the records, so both have to stay valid while rows are built
 * and used.
 */
#include "home/RecordPickLayer.h"

#include "home/HomeScreenKit.h"
#include "home/RecordPickCell.h"
#include "ui/BackKey.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

RecordPickLayer::RecordPickLayer()
{
  // The frames must be loaded before init, which creates sprites by frame name.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("record_ui.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("record_btn_ui.plist");
}

RecordPickLayer* RecordPickLayer::create(RecordData* entry, std::function<void()> onPicked)
{
  auto* layer = new (std::nothrow) RecordPickLayer();
  if (!layer || !layer->init(entry, std::move(onPicked))) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool RecordPickLayer::init(RecordData* scene, std::function<void()> picked)
{
  // Without an entry there is nothing to edit, and create returns null.
  if (!Layer::init() || !scene) return false;
  setName("RecordPickLayer");
  entry = scene;
  onPicked = std::move(picked);
  const Size win = Director::getInstance()->getWinSize();
  addChild(kit::veil());
  background = Sprite::createWithSpriteFrameName("ui_record_bg_paper_02.png");
  background->setPosition(win.width / 2, win.height / 2);
  addChild(background);
  showView();
  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](Touch* touch, Event*) {
    touchStart = touch->getLocation();
    isTouchValid = true;
    // Claims each touch that reaches it, so with swallowing on, listeners behind the picker don't
    // get it.
    return true;
  };
  touches->onTouchMoved = [this](Touch* touch, Event*) {
    if (touch->getLocation().distance(touchStart) >= kit::kTapPoints) isTouchValid = false;
  };
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    const Size size = background->getContentSize();
    const Rect panel(background->getPosition() - Vec2(size.width / 2, size.height / 2), size);
    if (isTouchValid && !panel.containsPoint(convertToNodeSpace(touch->getLocation()))) closeLayer();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  // As a tap outside: closes without storing.
  BackKey::bind(this, [this] { closeLayer(); });
  return true;
}

void RecordPickLayer::showView()
{
  pickCells.clear();
  for (Node* old : {static_cast<Node*>(noMusicCell), static_cast<Node*>(scrollView), contentNode}) {
    if (old) old->removeFromParent();
  }
  const Size size = background->getContentSize();
  contentNode = Node::create();
  contentNode->setAnchorPoint(Vec2::ZERO);
  contentNode->setContentSize(size);
  background->addChild(contentNode);
  Layer* content = nullptr;
  scrollView = kit::makeList(contentNode, Size(400, 340), Vec2(35, 97), this, content);
  // Replaced after the old rows are taken down, and kept as a member because the rows hold raw
  // pointers into it.
  records = RecordManager::getInstance()->getSceneRecords(*entry);
  for (size_t i = 0; i < records.size(); ++i) {
    RecordPickCell* cell = RecordPickCell::create(
        entry, records[i].get(),
        [this](RecordPickCell* chosen) {
          for (RecordPickCell* other : pickCells) {
            if (other->getRecord()->configKey != chosen->getRecord()->configKey && other->isSelect()) other->stopSound();
          }
          // noMusicCell is made further down, but this runs only on a tap, when showView has
          // finished.
          if (noMusicCell->isSelect()) noMusicCell->stopSound();
        },
        scrollView);
    if (!cell) continue;
    const Size row = cell->getContentSize();
    // Rows lie 100 apart, going down: index 2 has its top at -10 - 200 = -210.
    cell->setPosition(3 + row.width / 2, -10 - row.height / 2 - float(i) * 100);
    content->addChild(cell);
    pickCells.push_back(cell);
  }
  kit::fitList(scrollView, content, float(pickCells.size()) * 100 + 10, Vec2(0, 1));
  Label* hint = kit::label(kit::kTextFont, kit::text(554010), Color3B(50, 36, 5), 0.7f);
  hint->setName("PickHint");
  hint->setPosition(size.width / 2, 453);
  background->addChild(hint);
  noMusicCell = RecordPickCell::create(entry, nullptr, [this](RecordPickCell*) {
    for (RecordPickCell* cell : pickCells) {
      if (cell->isSelect()) cell->stopSound();
    }
  }, nullptr);
  noMusicCell->setPosition(size.width / 2, size.height - 84);
  background->addChild(noMusicCell);
  MenuItemSprite* button = kit::frameButton("ui_record_btn_determine.png", "ui_record_btn_determine.png", [this] { confirm(); });
  button->setName("ConfirmButton");
  Menu* menu = Menu::create(button, nullptr);
  menu->setPosition(size.width / 2, 56);
  background->addChild(menu, 999);
}

void RecordPickLayer::confirm()
{
  kit::playButtonSound();
  RecordManager::stopEffect(RecordManager::playingSoundId());
  RecordManager::resetPlayingSound();
  // This value stays when the no-music row is ticked, or no row is.
  std::string resource = RecordManager::kNoRecord;
  for (RecordPickCell* cell : pickCells) {
    if (cell->isSelect()) {
      resource = cell->getRecord()->resource;
      break;
    }
  }
  // The scene entry is rebuilt by the store; keep what the callback needs first.
  const int sceneKind = entry->id;
  RecordManager::getInstance()->setUseMusic(sceneKind, resource, [this] {
    // Keeps the layer alive to the end of the callback: closeLayer takes it off its parent, which
    // could otherwise free it here.
    retain();
    // Runs before the close: for a setup card it sends the refresh event, on which RecordLayer
    // rebuilds its cards.
    if (onPicked) onPicked();
    closeLayer();
    release();
  });
}

void RecordPickLayer::closeLayer()
{
  RecordManager::stopEffect(RecordManager::playingSoundId());
  removeFromParent();
}
