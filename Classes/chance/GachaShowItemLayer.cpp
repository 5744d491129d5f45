/*
 * Plays a finished draw's prizes in two stages that share one queue and two holder nodes. When the
 * veil has faded in, refreshView queues the special prizes, and showSpecialView takes one per call
 * and calls itself again at the end of its action sequence. Once the queue is empty its
 * continuation, showRewardView, fills the board node instead. A touch cuts a special prize's wait
 * short by stopping that sequence and starting the next step at once. The buttons talk to the
 * gacha screen only through custom events.
 */
#include "chance/GachaShowItemLayer.h"

#include "chance/GachaLayer.h"
#include "data/ValueLookup.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "pets/CherubData.h"
#include "pets/CherubDataManager.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

constexpr int kClickSound = 140;
constexpr int kConfirmTag = 100;
constexpr int kAgainTag = 200;
// Offsets from the board node's origin: the first two places stand in the middle, the other eight
// run clockwise around them from the upper right.
const Vec2 kBoard[] = {{0, -100},  {0, 100},     {110, 260},   {230, 120},   {220, -120},
                       {110, -260}, {-120, -260}, {-230, -110}, {-220, 110}, {-110, 260}};

// Mark 1 gives 2, mark 2 gives 3 and every other value gives 1, so the "idle_" name built from it
// ends in 1, 2 or 3.
int grade(int rareMark) { return rareMark == 1 ? 2 : rareMark == 2 ? 3 : 1; }

// Both states use the same frame but need a sprite each, since a node can have only one parent.
MenuItemSprite* plainButton(const char* frame, const std::function<void()>& onTap)
{
  return MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(frame),
                                [onTap](Ref*) { onTap(); });
}

}  // namespace

GachaShowItemLayer* GachaShowItemLayer::create(GachaPrizes prizes, bool fromItem)
{
  auto* layer = new (std::nothrow) GachaShowItemLayer();
  if (layer && layer->init(std::move(prizes), fromItem)) {
    layer->autorelease();
    return layer;
  }
  // A failed init leaves an object that was not yet autoreleased, so it is deleted directly.
  delete layer;
  return nullptr;
}

GachaShowItemLayer::GachaShowItemLayer()
{
  // The frames must be in the cache before showRewardView makes its buttons by frame name.
  for (const char* sheet : {"gacha_ui.plist", "gacha_btn_ui.plist", "general_ui_symbol.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

GachaShowItemLayer::~GachaShowItemLayer() = default;

Vec2 GachaShowItemLayer::boardPosition(int index)
{
  // Index 3 gives (230, 120). An index outside 0 to 9 gives the origin rather than reading past
  // the table.
  return index >= 0 && index < static_cast<int>(std::size(kBoard)) ? kBoard[index] : Vec2::ZERO;
}

GachaPrizes GachaShowItemLayer::specialPrizes(const GachaPrizes& prizes)
{
  GachaPrizes special;
  for (const auto& prize : prizes) {
    if (prize->isSpecial()) special.push_back(prize);
  }
  return special;
}

bool GachaShowItemLayer::init(GachaPrizes prizes, bool fromItem)
{
  if (!Node::init()) return false;
  setName("GachaShowItemLayer");
  _prizes = std::move(prizes);
  _fromItem = fromItem;
  const Size win = Director::getInstance()->getWinSize();
  auto* veil = LayerColor::create(Color4B(0, 0, 0, 230), win.width, win.height);
  // Made with its final colour but started at opacity 0, so the fade has something to climb to.
  veil->setOpacity(0);
  addChild(veil);
  // Touches count only after the fade, and the flag is set before refreshView starts the show.
  veil->runAction(Sequence::create(FadeTo::create(0.5f, 230), CallFunc::create([this] {
                                     _touchEnabled = true;
                                     refreshView();
                                   }),
                                   nullptr));
  // Special prizes have their own node, so its scaling, fading and stopAllActions never reach the
  // board.
  _centreNode = Node::create();
  _centreNode->setPosition(win / 2);
  addChild(_centreNode);
  _boardNode = Node::create();
  _boardNode->setPosition(win.width / 2, win.height / 2 + 55);
  addChild(_boardNode);
  _listener = EventListenerTouchOneByOne::create();
  _listener->setSwallowTouches(true);
  // Claiming every touch while swallowing keeps it from listeners of nodes drawn below this layer.
  _listener->onTouchBegan = [](Touch*, Event*) { return true; };
  _listener->onTouchEnded = [this](Touch*, Event*) {
    // The queue is already empty while the last special prize is on view, so that one plays its
    // full time; with two, a tap skips only the first. The same test keeps touches from disturbing
    // the board.
    if (!_touchEnabled || _specialQueue.empty()) return;
    // The running sequence ends in its own showSpecialView call. Left alive, it would advance the
    // queue a second time.
    _centreNode->stopAllActions();
    showSpecialView([this] { showRewardView(); });
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
  return true;
}

void GachaShowItemLayer::refreshView()
{
  for (const auto& prize : specialPrizes(_prizes)) _specialQueue.push(prize);
  if (_specialQueue.empty()) {
    showRewardView();
  } else {
    showSpecialView([this] { showRewardView(); });
  }
}

void GachaShowItemLayer::showSpecialView(std::function<void()> done)
{
  // Clearing comes before the empty test, so the last special prize is gone when the continuation
  // runs.
  _centreNode->removeAllChildren();
  _boardNode->removeAllChildren();
  if (_specialQueue.empty()) {
    if (done) done();
    return;
  }
  SoundController::PlaySoundWithType(kPrizeSound);
  // The shared pointer is copied before the pop, which destroys the queue's own.
  const std::shared_ptr<GachaData> prize = _specialQueue.front();
  _specialQueue.pop();
  if (spine::SkeletonAnimation* light = createLightingSpine(*prize)) _centreNode->addChild(light);
  if (Node* view = prizeView(*prize)) _centreNode->addChild(view);
  _centreNode->setOpacity(0);
  // Cascading carries the node's fade to the light and the figure below it.
  _centreNode->setCascadeOpacityEnabled(true);
  auto step = [](float seconds, float sx, float sy) {
    return Spawn::create(ScaleTo::create(seconds, sx, sy), FadeIn::create(seconds), nullptr);
  };
  // The uneven scales squash and stretch the prize until it settles at 1. The steps last 0.39 s,
  // and with the 2 s wait the next prize comes after about 2.4 s.
  _centreNode->runAction(Sequence::create(step(0.06f, 0.63f, 1.3f), step(0.12f, 1.1f, 0.7f), step(0.07f, 0.8f, 1.1f),
                                          step(0.07f, 1.1f, 0.95f), step(0.07f, 1, 1), DelayTime::create(kSpecialWait),
                                          CallFunc::create([this, done] { showSpecialView(done); }), nullptr));
}

void GachaShowItemLayer::showRewardView()
{
  SoundController::PlaySoundWithType(kPrizeSound);
  _centreNode->removeAllChildren();
  _boardNode->removeAllChildren();
  for (size_t i = 0; i < _prizes.size(); ++i) {
    const Vec2 at = boardPosition(static_cast<int>(i));
    // The light is added before the view and so lies behind it. Each may be null on its own; the
    // place is then left empty and the others keep theirs.
    if (spine::SkeletonAnimation* light = createLightingSpine(*_prizes[i])) {
      light->setPosition(at);
      _boardNode->addChild(light);
    }
    if (Node* view = prizeView(*_prizes[i])) {
      view->setPosition(at);
      _boardNode->addChild(view);
    }
  }
  Label* caption = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(kCaptionText)),
                                           TextHAlignment::CENTER);
  caption->setName("caption");
  caption->setColor(Color3B(222, 233, 221));
  caption->setPosition(0, -330);
  _boardNode->addChild(caption);
  Menu* menu = Menu::create();
  menu->setPosition(Vec2::ZERO);
  _boardNode->addChild(menu);
  MenuItemSprite* confirm = plainButton("ui_gacha_btn_determine.png", [this] {
    SoundController::PlaySoundWithType(kClickSound);
    // The event goes out first because removing the layer may destroy it.
    _eventDispatcher->dispatchCustomEvent(GachaLayer::kRefreshEvent);
    removeFromParent();
  });
  confirm->setTag(kConfirmTag);
  confirm->setName("confirm");
  confirm->setPosition(_fromItem ? 0 : -120, -374);
  menu->addChild(confirm);
  if (_fromItem) return;
  const int count = static_cast<int>(_prizes.size());
  // Ten prizes get the ten-times frame and a single one the once frame; the label below shows the
  // true count.
  MenuItemSprite* again = plainButton(count > 9 ? "ui_gacha_btn_tentimes.png" : "ui_gacha_btn_once.png", [this, count] {
    SoundController::PlaySoundWithType(kClickSound);
    // The event carries a pointer to this local, valid only while the synchronous dispatch runs.
    int shown = count;
    // The layer leaves the scene before listeners start the new draw, so this reference keeps it
    // and the running closure alive until the dispatch returns.
    retain();
    removeFromParent();
    _eventDispatcher->dispatchCustomEvent(GachaLayer::kDrawEvent, &shown);
    release();
  });
  again->setTag(kAgainTag);
  again->setName("again");
  again->setPosition(120, -374);
  menu->addChild(again);
  Label* number = Label::createWithBMFont("font-gaming.fnt", std::to_string(count));
  number->setName("againCount");
  number->setScale(0.7f);
  number->setPosition(120 - 25, -374);
  _boardNode->addChild(number);
  // The button's word, as on the machine's draw buttons.
  Label* word = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(std::to_string(GachaLayer::kCapsuleText)));
  word->setName("againWord");
  word->setScale(0.6f);
  word->setAnchorPoint(Vec2(0, 0.5f));
  word->setPosition(120 - 5, -374);
  _boardNode->addChild(word);
}

spine::SkeletonAnimation* GachaShowItemLayer::createLightingSpine(const GachaData& prize)
{
  auto* light = spine::SkeletonAnimation::createWithFile("mission_capsule_lighting.json", "mission_capsule_lighting.atlas", 1);
  if (!light) return nullptr;
  light->setScale(prize.isAngel ? 0.6f : 0.4f);
  // A rareMark of 2 plays "idle_3", looped on track 1.
  light->setAnimation(1, "idle_" + std::to_string(grade(prize.rareMark)), true);
  return light;
}

spine::SkeletonAnimation* GachaShowItemLayer::createCherubSpine(const CherubData& cherub)
{
  // The local map must outlive recourse, which points into it.
  const ValueMap templ = CherubDataManager::getInstance()->getTemplate(cherub.id);
  const Value* recourse = ValueLookup::find(&templ, "recourse");
  if (!recourse) return nullptr;
  const std::string base = recourse->asString() + "_side";
  auto* figure = spine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1);
  if (!figure) return nullptr;
  const int quality = ValueLookup::intAt(templ, "quality");
  // Quality 3 plays idle2, quality 4 idle3 and every other quality idle1.
  figure->setAnimation(0, quality == 3 ? "idle2" : quality == 4 ? "idle3" : "idle1", true);
  return figure;
}

Node* GachaShowItemLayer::prizeView(const GachaData& prize)
{
  if (prize.isAngel) {
    // A display record of the cherub, not one of the store.
    CherubData cherub;
    cherub.initData(prize.goodId, -1, 0, 1, 0, 0);
    spine::SkeletonAnimation* figure = createCherubSpine(cherub);
    if (!figure) return nullptr;
    // Applies the first pose, so that the box below measures the figure as it will be drawn.
    figure->update(0);
    const Rect drawn = figure->getBoundingBox();
    auto* holder = Node::create();
    holder->setName("cherubFigure");
    holder->setCascadeOpacityEnabled(true);
    // A box spanning x 20 to 100 has its middle at 60, so the figure moves 60 to the left. The
    // holder's origin then marks its centre, and callers can place the holder freely.
    figure->setPosition(-drawn.getMidX(), -drawn.getMidY());
    holder->addChild(figure);
    return holder;
  }
  // The goods itself, one of it, gold point, its details a tap away.
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, prize.goodId, false, false);
  if (!goods) return nullptr;
  goods->setHaveNumRaw(1);
  goods->setGoldPoint(true);
  GoodsView* view = GoodsView::create(goods, nullptr);
  if (!view) return nullptr;
  view->registerTouchListener();
  return view;
}
