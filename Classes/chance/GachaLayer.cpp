/*
 * Runs the capsule machine screen, from the tap on a draw button to the list of results.
 * startGashapon checks room and pools and then asks for payment; only the paid callback goes on to
 * draw, grant and animate. From there the animation drives the flow: an event in the machine's
 * skeleton calls dropCapsules, which hangs eggs in the slots and schedules the result screen.
 * _paying covers the wait for the payment and _busy the time from the draw until the buttons
 * return, and either one blocks a new draw and closing by a tap. The prizes are already granted
 * when the machine starts, so the animation only shows them.
 */
#include "chance/GachaLayer.h"

#include "chance/GachaDraw.h"
#include "chance/GachaShowItemLayer.h"
#include "data/ValueLookup.h"
#include "items/EquipmentManager.h"
#include "pets/CherubDataManager.h"
#include "state/GameController.h"
#include "town/TownsRootLayer.h"
#include "ui/FrameButton.h"
#include "ui/GuideHooks.h"
#include "ui/HelperLayer.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include <cstdlib>

USING_NS_CC;

namespace {

constexpr int kClickSound = 140;
constexpr int kMachineSound = 2063;
constexpr float kOpenDelay = 0.5f;
constexpr float kSpecialExtraDelay = 4.0f;
constexpr float kSlotGoodsScale = 0.9f;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// 1, 2 or 3: the colour of a rare mark (any mark but 1 and 2 takes the first).
int grade(int rareMark) { return rareMark == 1 ? 2 : rareMark == 2 ? 3 : 1; }

Label* countLabel(const char* count)
{
  Label* label = Label::createWithBMFont("font-gaming.fnt", count, TextHAlignment::CENTER);
  label->setAdditionalKerning(1);
  label->setScale(0.7f);
  return label;
}

}  // namespace

GachaLayer* GachaLayer::create()
{
  auto* layer = new (std::nothrow) GachaLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// The sheets are loaded before init runs, because the board and the buttons look their frames up
// by name.
GachaLayer::GachaLayer()
{
  _LAYER_ID = "GachaLayer";
  for (const char* sheet : {"gacha_ui.plist", "gacha_btn_ui.plist", "general_ui_symbol.plist", "general_icon_item.plist", "ui_tips.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  _configuration = GachaDraw::loadEntry();
}

GachaLayer::~GachaLayer()
{
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("gacha_ui.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("gacha_btn_ui.plist");
  // Custom listeners are not tied to a node's lifetime, and these capture this, so they must be
  // removed by hand. A failed init can leave them null. The touch listener is bound to the layer
  // and goes with it.
  for (EventListenerCustom* listener : {_drawListener, _refreshListener, _balanceListener}) {
    if (listener) _eventDispatcher->removeEventListener(listener);
  }
}

bool GachaLayer::init()
{
  if (!BaseLayer::init()) return false;
  setName(_LAYER_ID);
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(30, 30, 30, 170), win.width, win.height));
  createGachaBoard();
  createGachaSpine();
  createGachaButtons();
  createGashaponEventListener();
  _touchListener = EventListenerTouchOneByOne::create();
  _touchListener->setSwallowTouches(true);
  // Claiming every touch, together with swallowing, keeps taps from reaching whatever lies below
  // the layer.
  _touchListener->onTouchBegan = [](Touch*, Event*) { return true; };
  _touchListener->onTouchEnded = [this](Touch* touch, Event*) {
    const Rect panel = panelRect();
    // A tap closes the layer only when its last two positions both lie outside the panel, so a
    // finger just crossing the edge as it lifts does not.
    if (panel.containsPoint(touch->getLocation()) || panel.containsPoint(touch->getPreviousLocation())) return;
    if (!_busy && !_paying) removeFromParent();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
  if (MenuItemSprite* help = FrameButton::create("ui_btn_help.png", [](Ref*) {
        SoundController::PlaySoundWithType(kClickSound);
        if (Scene* running = Director::getInstance()->getRunningScene()) {
          if (HelperLayer* page = HelperLayer::create(HELPER_GACHA)) running->addChild(page, kZOrder);
        }
      })) {
    help->setName("help");
    Menu* menu = Menu::createWithItem(help);
    menu->setPosition(win.width / 2 + 185, win.height / 2 + 315);
    addChild(menu, 10);
  }
  checkGuide();
  return true;
}

// Centred in the window: a 640 x 960 window gives a panel at (60, 120).
Rect GachaLayer::panelRect() const
{
  const Size win = Director::getInstance()->getWinSize();
  return Rect((win.width - 520) / 2, (win.height - 720) / 2, 520, 720);
}

void GachaLayer::createGachaBoard()
{
  const Size win = Director::getInstance()->getWinSize();
  Sprite* board = Sprite::createWithSpriteFrameName("ui_gacha_brand.png");
  board->setPosition(win.width / 2 + 227, win.height / 2 + 137);
  addChild(board);
  Sprite* coin = Sprite::createWithSpriteFrameName("symbol_gachacoin.png");
  coin->setPosition(55, 118);
  coin->setRotation(35);
  board->addChild(coin);
  _balanceLabel = countLabel(std::to_string(WebRequestController::getInstance()->getPlayerCurrency(kCurrency)).c_str());
  _balanceLabel->setName("balance");
  _balanceLabel->setRotation(35);
  _balanceLabel->setPosition(92, 92);
  board->addChild(_balanceLabel);
  // The label starts from the balance known at creation and then follows this event, whose data is
  // a pointer to an int; an event without data leaves the text alone.
  _balanceListener = _eventDispatcher->addCustomEventListener(WebRequestController::kSetGashaponEvent, [this](EventCustom* event) {
    if (event->getUserData()) _balanceLabel->setString(std::to_string(*static_cast<int*>(event->getUserData())));
  });
}

// Leaves _machine null when the skeleton cannot be loaded, which is why the methods that use it
// check first.
void GachaLayer::createGachaSpine()
{
  const Size win = Director::getInstance()->getWinSize();
  _machine = spine::SkeletonAnimation::createWithFile("mission_capsule_machine.json", "mission_capsule_machine.atlas", 1);
  if (!_machine) return;
  _machine->setName("machine");
  _machine->setPosition(win / 2);
  addChild(_machine);
  resetGachaSpine();
  spine::SkeletonAnimation* machine = _machine;
  // The track number tells which animation ended: 1 is the single draw and 3 the tenfold one,
  // followed by idle loops on 2 and 4. Looping animations report completion on each pass too, so
  // the other tracks must be ignored here.
  _machine->setCompleteListener([machine](int track, int) {
    if (track != 1 && track != 3) return;
    machine->stopAllActions();
    machine->clearTracks();
    if (track == 1) {
      machine->setAnimation(2, "begin_idle_1", true);
    } else {
      machine->setAnimation(4, "begin_idle_2", true);
    }
  });
  _machine->setEventListener([this](int track, spine::spEvent* event) {
    if (event && event->data) dropCapsules(track, event->data->name);
  });
}

void GachaLayer::resetGachaSpine()
{
  if (!_machine) return;
  _machine->stopAllActions();
  _machine->clearTracks();
  _machine->setAnimation(0, "idle_1", true);
}

void GachaLayer::createGachaButtons()
{
  for (Node* old : std::initializer_list<Node*>{_onceMenu, _tenMenu, _onceLabel, _tenLabel}) {
    if (old) old->removeFromParent();
  }
  const Size win = Director::getInstance()->getWinSize();
  // The menu and label come in as references to the members, so one routine fills either pair,
  // which the hide and show methods use later.
  auto make = [this, &win](const char* frame, int tag, float dx, const char* count, Menu*& menu, Label*& label) {
    MenuItemSprite* item = FrameButton::create(frame, [this](Ref* sender) { gachaButtonCallback(sender); }, false, 1.0f);
    if (!item) return;
    // The tag carries the choice to gachaButtonCallback: 100 becomes one capsule and 200 becomes
    // ten.
    item->setTag(tag);
    item->setName(tag == kOnceTag ? "drawOnce" : "drawTen");
    menu = Menu::createWithItem(item);
    menu->setPosition(win.width / 2 + dx, win.height / 2 - 324);
    addChild(menu);
    label = countLabel(count);
    label->setPosition(menu->getPosition() + Vec2(-25, 0));
    addChild(label);
    Label* word = Label::createWithBMFont("font_title.fnt", text(kCapsuleText));
    word->setScale(0.6f);
    word->setAnchorPoint(Vec2(0, 0.5f));
    word->setPosition(menu->getPosition() + Vec2(-5, 0));
    addChild(word);
  };
  make("ui_gacha_btn_once.png", kOnceTag, -120, "1", _onceMenu, _onceLabel);
  make("ui_gacha_btn_tentimes.png", kTenTag, 120, "10", _tenMenu, _tenLabel);
}

void GachaLayer::createGashaponEventListener()
{
  // Besides making a fresh idle machine this clears _busy through showGachaButtons, so the draw
  // event's startGashapon is not refused for a running animation. A payment under way still
  // refuses it.
  auto rebuild = [this] {
    if (_machine) _machine->removeFromParent();
    _machine = nullptr;
    createGachaSpine();
    showGachaButtons();
  };
  _drawListener = _eventDispatcher->addCustomEventListener(kDrawEvent, [this, rebuild](EventCustom* event) {
    rebuild();
    if (event->getUserData()) startGashapon(*static_cast<int*>(event->getUserData()));
  });
  _refreshListener = _eventDispatcher->addCustomEventListener(kRefreshEvent, [rebuild](EventCustom*) { rebuild(); });
}

void GachaLayer::checkGuide()
{
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 point(win.width / 2, win.height / 2 - 324);
  // The delay runs as an action of this layer, so removing the layer cancels it. The callback
  // takes only the point, midway between the two draw buttons.
  runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([point] { GuideHooks::showNoviceGuide(kGuideId, point); }), nullptr));
}

void GachaLayer::gachaButtonCallback(Ref* sender)
{
  if (!sender) return;
  SoundController::PlaySoundWithType(kClickSound);
  const int tag = static_cast<Node*>(sender)->getTag();
  // An unknown tag becomes 0, which startGashapon turns down.
  startGashapon(tag == kOnceTag ? 1 : tag == kTenTag ? 10 : 0);
}

// All checks come before the payment, so a refused draw costs nothing. Any new way to refuse a
// draw belongs above the currency request.
void GachaLayer::startGashapon(int n)
{
  _drawn.clear();
  if (n < 1 || _busy || _paying) return;
  // What will come out is not known yet, so there must be room for n cherubs here and for n goods
  // in the bag below.
  if (CherubDataManager::getInstance()->isFull(n)) {
    if (TipsLayer* tip = TipsLayer::createSingle(text(kStoreFullText), "", nullptr, "CENTER")) tip->show();
    return;
  }
  if (!EquipmentManager::getInstance()->hasBagSpace(n)) {
    const std::string title = SafeFormat::fill(text(kBagFullText), {std::to_string(n)});
    if (TipsLayer* dialog = TipsLayer::createNormal("", title, [] {}, nullptr, "CENTER")) dialog->show();
    return;
  }
  // A draw that would come out short is not sold.
  if (!GachaDraw::canDraw(_configuration, n)) {
    if (TipsLayer* tip = TipsLayer::createSingle(text(kCannotDrawText), "", nullptr, "CENTER")) tip->show();
    return;
  }
  const ValueMap& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
  const int price = ValueLookup::intAt(config, n == 1 ? "ordinarySingelDrawCost" : "ordinaryMutipleDrawCost");
  // Set before the request, so the flag also holds if a callback should run at once.
  _paying = true;
  // Both callbacks use this and may come after the layer has left the scene, so the request holds
  // a reference that each of them gives back.
  retain();
  WebRequestController::getInstance()->addPlayerCurrency(
      -std::abs(price), kCurrency,
      [this, n](bool paid) {
        _paying = false;
        if (paid) paidDraw(n);
        // Must stay last, since it may drop the final reference and destroy the layer.
        release();
      },
      [this] {
        _paying = false;
        release();
      });
}

// The grant comes before any animation, so closing the game while the machine runs does not lose
// the prizes.
void GachaLayer::paidDraw(int n)
{
  drawGashapon(n);
  sendGashaponReward();
  hideGachaButtons();
  if (n == 1) {
    playGachaBeginOnce();
  } else {
    playGachaBeginTenTimes();
  }
  SoundController::PlaySoundWithType(kMachineSound);
}

void GachaLayer::drawGashapon(int n)
{
  _drawn = GachaDraw::draw(_configuration, n);
  // Has to happen before sendGashaponReward; afterwards a new cherub would already count as owned
  // and lose its special reveal.
  GachaDraw::markNewCherubs(_drawn);
}

void GachaLayer::sendGashaponReward()
{
  // A failed save is only logged; the machine and the results still run.
  if (!GachaDraw::grant(_drawn)) cocos2d::log("gacha: a paid draw could not be saved whole");
}

void GachaLayer::playGachaBeginOnce()
{
  if (!_machine) return;
  _machine->stopAllActions();
  _machine->clearTracks();
  // The track matters as much as the name: the complete listener and dropCapsules both recognise a
  // single draw by track 1.
  _machine->setAnimation(1, "begin_1", false);
}

void GachaLayer::playGachaBeginTenTimes()
{
  if (!_machine) return;
  _machine->stopAllActions();
  _machine->clearTracks();
  // Track 3 marks the tenfold draw for the same two listeners.
  _machine->setAnimation(3, "begin_2", false);
}

void GachaLayer::hideGachaButtons()
{
  _busy = true;
  for (Node* node : std::initializer_list<Node*>{_onceMenu, _tenMenu, _onceLabel, _tenLabel}) {
    if (node) node->setVisible(false);
  }
}

void GachaLayer::showGachaButtons()
{
  _busy = false;
  for (Node* node : std::initializer_list<Node*>{_onceMenu, _tenMenu, _onceLabel, _tenLabel}) {
    if (node) node->setVisible(true);
  }
}

// Reacts only when the event and the track belong together, so other events in the skeleton do
// nothing.
void GachaLayer::dropCapsules(int track, const std::string& eventName)
{
  if (!_machine) return;
  std::vector<std::pair<std::string, std::shared_ptr<GachaData>>> places;
  if (eventName == "trigger01" && track == 1) {
    if (!_drawn.empty()) places.emplace_back("gacha-node-01", _drawn.front());
  } else if (eventName == "trigger02" && track == 3) {
    // Slot 01 belongs to the single draw, so the tenfold draw starts at 02: prize 0 goes to
    // "gacha-node-02" and prize 9 to "gacha-node-11".
    for (size_t k = 0; k < _drawn.size(); ++k) places.emplace_back(StringUtils::format("gacha-node-%.2d", static_cast<int>(k) + 2), _drawn[k]);
  } else {
    return;
  }
  for (const auto& [slotName, prize] : places) {
    Node* slot = _machine->getMountNode(slotName);
    if (!slot) continue;
    // Clears what an earlier draw left in the slot, so prizes do not pile up.
    slot->removeAllChildren();
    if (spine::SkeletonAnimation* egg = createEggSpine(prize, !prize->isSpecial())) slot->addChild(egg);
  }
  // Called once for the whole drop, outside the loop, so a single result screen is scheduled
  // however many capsules fell.
  lastOperationView();
}

// The egg idles on track 0, opens on track 1 after the wait and is then replaced by its prize. A
// rare mark of 2 gives colour 3, so it plays "idle_3" and "default_3".
spine::SkeletonAnimation* GachaLayer::createEggSpine(const std::shared_ptr<GachaData>& prize, bool openAtOnce)
{
  auto* egg = spine::SkeletonAnimation::createWithFile("mission_capsule_egg.json", "mission_capsule_egg.atlas", 1);
  if (!egg) return nullptr;
  const int colour = grade(prize->rareMark);
  egg->setName("egg");
  egg->clearTracks();
  egg->setAnimation(0, "idle_" + std::to_string(colour), true);
  // An ordinary egg starts to open after 0.5 s and a special one after 4.5 s, which is later than
  // the result screen at 2.5 s.
  const float wait = kOpenDelay + (openAtOnce ? 0.0f : kSpecialExtraDelay);
  egg->runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([egg, colour] {
                                    egg->clearTracks();
                                    egg->setAnimation(1, "default_" + std::to_string(colour), false);
                                  }),
                                  nullptr));
  // The listener holds its own share of the prize, so the reveal still works after _drawn has been
  // cleared or refilled.
  egg->setCompleteListener([this, egg, prize](int track, int) {
    if (track != 1) return;
    // The slot is read while the egg is still attached. Removal goes through an action, so the egg
    // is not destroyed inside its own callback.
    Node* slot = egg->getParent();
    egg->runAction(RemoveSelf::create());
    if (slot) showPrize(slot, prize);
  });
  return egg;
}

// The light is added first so that the prize is drawn over it. Either one may fail to load without
// stopping the other.
void GachaLayer::showPrize(Node* slot, const std::shared_ptr<GachaData>& prize)
{
  if (spine::SkeletonAnimation* light = showGachaLighting(*prize)) slot->addChild(light);
  if (Node* view = GachaShowItemLayer::prizeView(*prize)) {
    // In the machine's slot goods stand a little smaller than on the display.
    if (!prize->isAngel) view->setScale(kSlotGoodsScale);
    slot->addChild(view);
  }
}

spine::SkeletonAnimation* GachaLayer::showGachaLighting(const GachaData& prize)
{
  auto* light = spine::SkeletonAnimation::createWithFile("mission_capsule_lighting.json", "mission_capsule_lighting.atlas", 1);
  if (!light) return nullptr;
  const int colour = grade(prize.rareMark);
  light->setScale(prize.isAngel ? 0.6f : 0.4f);
  light->clearTracks();
  light->setAnimation(0, "default_" + std::to_string(colour) + "_lighting", false);
  // The burst on track 0 plays once and hands over to a loop on track 1. Without the track check,
  // each pass of that loop would start it again.
  light->setCompleteListener([light, colour](int track, int) {
    if (track != 0) return;
    light->clearTracks();
    light->setAnimation(1, "idle_" + std::to_string(colour), true);
  });
  return light;
}

void GachaLayer::lastOperationView()
{
  // Copies the list because _drawn may be cleared or refilled before the delay is over; the prizes
  // themselves are shared, not copied.
  GachaPrizes shown = _drawn;
  runAction(Sequence::create(DelayTime::create(kResultDelay), CallFunc::create([this, shown] {
                               // The buttons come back first and _busy is cleared, whether or not
                               // a town exists to show the results. The result screen is added to
                               // the town, so it does not depend on this layer staying open.
                               showGachaButtons();
                               if (TownsRootLayer* town = TownsRootLayer::getInstance()) {
                                 if (auto* results = GachaShowItemLayer::create(shown, false)) town->addChild(results, kZOrder);
                               }
                             }),
                             nullptr));
}
