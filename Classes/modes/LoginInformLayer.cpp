/*
 * Builds the dream stage panel in init and leads it to one of two ends. A touch that ends off the
 * background, or the back key, goes to closeSoon, which removes the layer after a delay. The start
 * button goes to enterVorn, which either offers the shop or commits the price together with the
 * new run's state and then changes the scene. init reads the difficulty and language and makes the
 * background before it calls the label builders, because they choose texts by the former and
 * measure the latter.
 */
#include "modes/LoginInformLayer.h"

#include "data/HeaderStringConstants.h"
#include "data/SaveAction.h"
#include "dungeon/runtime/GameLogic.h"
#include "shop/IapShopLayer.h"
#include "state/GameController.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SceneRoute.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

USING_NS_CC;

namespace {

const char* const kOwnSheets[] = {"ui_dream_icon.plist", "ui_dream_stageselect_btn.plist",
                                  "ui_dream_stageselect_bg.plist"};
const Color3B kInk(51, 28, 28);
constexpr float kTitleBoxWidth = 260;
constexpr float kTitleBoxHeight = 450;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

}  // namespace

std::string LoginInformLayer::progressText(bool completed, int deepestFloor)
{
  if (completed) return text(kClearedText);
  return text(kProgressText) + "  " + std::to_string(deepestFloor) + "/" + std::to_string(kFloors);
}

// A width of 0 leaves the label at its natural size. The factor times the label's height is how
// far its centre stands above the panel's bottom edge: 80 * 1.5 and 60 * 2 both give 120.
LoginInformLayer::DescriptionLayout LoginInformLayer::descriptionLayout(int language)
{
  switch (language) {
    case 0: return {400, 80, 1.5f};
    case 5:
    case 9:
    case 10:
    case 8: return {400, 60, 2};
    case 2: return {0, 0, 5};
    default: return {0, 0, 6};
  }
}

// The frames have to be in the cache before init creates sprites by frame name, so they are loaded
// here.
LoginInformLayer::LoginInformLayer()
{
  for (const char* sheet : kOwnSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  // This sheet is not in kOwnSheets, so the destructor leaves its frames in the cache.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
}

LoginInformLayer::~LoginInformLayer()
{
  for (const char* sheet : kOwnSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
}

LoginInformLayer* LoginInformLayer::create()
{
  auto* layer = new (std::nothrow) LoginInformLayer();
  // The layer is autoreleased only after init succeeds; a failed one is still owned here and is
  // deleted directly.
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Called once for the normal and once for the pressed picture, because a node can have only one
// parent. The diamond and the price are children of the image, so they grow with it when it is
// scaled.
Sprite* LoginInformLayer::makeStartImage()
{
  auto* image = Sprite::createWithSpriteFrameName("ui_dream_stageselect_btn_start.png");
  if (!image) return nullptr;
  const Size s = image->getContentSize();
  if (auto* diamond = Sprite::createWithSpriteFrameName("symbol_gaming_diamond.png")) {
    const Size i = diamond->getContentSize();
    diamond->setPosition(s.width / 2 + i.width, s.height / 2 + 5);
    image->addChild(diamond);
    auto* price = Label::createWithBMFont("font_text_content.fnt", std::to_string(kPrice));
    price->setName("DreamStartPrice");
    // Offsets are in diamond widths: on an image 200 wide with a diamond 40 wide, the diamond
    // stands at x 140 and the price at 190.
    price->setPosition(diamond->getPositionX() + 1.25f * i.width, diamond->getPositionY());
    image->addChild(price);
  }
  return image;
}

bool LoginInformLayer::init()
{
  if (!Layer::init()) return false;
  setName(kName);
  SoundController::PlaySoundWithType(kOpenSound);
  GameController* game = GameController::getInstance();
  // Both values are read before any label is made, since the builders below pick texts, scales and
  // positions by them.
  chosenDifficulty = game->getChooseDifficulty(kDreamMode);
  language = GameController::getLanguage();

  auto* touches = EventListenerTouchOneByOne::create();
  // Touches are swallowed so that the scene beneath does not react. The start menu still gets its
  // own, because it is drawn above this layer and scene graph priority serves it first.
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  touches->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  touches->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  // The back key closes the panel as a touch outside it does.
  BackKey::bind(this, [this] { closeSoon(); });

  const Size win = Director::getInstance()->getWinSize();
  background = Sprite::createWithSpriteFrameName("ui_dream_stageselect_bg.png");
  // init still succeeds without the background, but stops before the builders that dereference it.
  if (!background) return true;
  background->setName("DreamStageBackground");
  background->setPosition(win.width / 2, win.height / 2);
  addChild(background);
  const Size b = background->getContentSize();

  if (auto* left = Sprite::createWithSpriteFrameName("ui_dream_stageselect_decorate.png")) {
    const Size d = left->getContentSize();
    left->setPosition(background->getPositionX() - 2.5f * d.width, win.height / 2 - b.height / 8);
    addChild(left);
    // Kept because the start button is hung one image height below the decoration.
    leftDecorationY = left->getPositionY();
    auto* right = Sprite::createWithSpriteFrame(left->getSpriteFrame());
    right->setFlippedX(true);
    right->setPosition(background->getPositionX() + 2.5f * d.width, win.height / 2 - b.height / 8);
    addChild(right);
  }
  if (auto* banner = Sprite::createWithSpriteFrameName("ui_dream_stageselect_btn_dm.png")) {
    banner->setPosition(win.width / 2, win.height / 2 + 2.8f * banner->getContentSize().height);
    addChild(banner);
  }
  startSprite = makeStartImage();
  Sprite* pressed = makeStartImage();
  if (startSprite && pressed) {
    const Size s = startSprite->getContentSize();
    pressed->setScale(1.1f);
    const Size box = pressed->getBoundingBox().size;
    // The menu item places its pictures by their lower left corner, so the larger one is shifted
    // back by half its growth: for a width of 200 the box is 220 and x is -10.
    pressed->setPosition((s.width - box.width) / 2, (s.height - box.height) / 2);
    startItem = MenuItemSprite::create(startSprite, pressed, [this](Ref*) { enterVorn(0); });
    startItem->setName("DreamStartButton");
    auto* menu = Menu::createWithItem(startItem);
    menu->setPosition(win.width / 2, leftDecorationY - s.height);
    addChild(menu);
  }
  initTitleLabels();
  initDifficultyIcon();
  initProgressLabel();
  return true;
}

void LoginInformLayer::initTitleLabels()
{
  const Size win = Director::getInstance()->getWinSize();
  const Size b = background->getContentSize();
  // The title's text stands at the top left of a 260 × 450 box centred at the point.
  auto* title = Label::createWithBMFont("font_text_content.fnt", text(kTitleText));
  title->setName("DreamStageTitle");
  title->setDimensions(kTitleBoxWidth, kTitleBoxHeight);
  title->setColor(kInk);
  const float scale = language == 8 ? 0.6f : 0.65f;
  const float centreY = language == 8 ? win.height / 2 + b.height / 20 - 15 : win.height / 2;
  title->setScale(scale);
  title->setPosition(win.width / 2 + b.width / 10, centreY);
  addChild(title);
  const DescriptionLayout layout = descriptionLayout(language);
  descriptionLabel = Label::createWithBMFont("font_description.fnt", text(kDescriptionText), TextHAlignment::CENTER);
  descriptionLabel->setName("DreamStageDescription");
  // The dimensions must be set before the position is computed, because they change the content
  // height used there.
  if (layout.width > 0) descriptionLabel->setDimensions(layout.width, layout.height);
  descriptionLabel->setColor(kInk);
  descriptionLabel->setScale(0.85f);
  // getContentSize ignores the label's 0.85 scale, so the distance from the bottom edge is counted
  // in unscaled heights.
  descriptionLabel->setPosition(win.width / 2,
                                win.height / 2 - b.height / 2 + layout.factor * descriptionLabel->getContentSize().height);
  addChild(descriptionLabel);
}

void LoginInformLayer::initDifficultyIcon()
{
  const Size win = Director::getInstance()->getWinSize();
  const Size b = background->getContentSize();
  // Difficulty 1 is normal; every other value gets the nightmare icon and text.
  const bool normal = chosenDifficulty == 1;
  difficultyIcon = Sprite::createWithSpriteFrameName(normal ? "ui__dream_icon_normal.png" : "ui_dream_icon_nightmare.png");
  // The two icons are offset differently: on a background 400 wide, normal stands 95 left of the
  // centre and nightmare 90. The label below follows the same x.
  const float x = normal ? win.width / 2 - b.width * 19 / 80 : win.width / 2 - b.width * 9 / 40;
  if (difficultyIcon) {
    difficultyIcon->setName("DreamDifficultyIcon");
    difficultyIcon->setPosition(x, win.height / 2 + b.height / 8);
    addChild(difficultyIcon);
  }
  difficultyLabel = Label::createWithBMFont("font_text_content.fnt", text(normal ? kNormalText : kNightmareText));
  difficultyLabel->setName("DreamDifficultyLabel");
  if (language == 8 || language == 5) difficultyLabel->setScale(0.75f);
  difficultyLabel->setColor(Color3B(73, 45, 42));
  difficultyLabel->setPosition(x + 5, background->getPositionY() + difficultyLabel->getContentSize().height / 5);
  addChild(difficultyLabel);
}

void LoginInformLayer::initProgressLabel()
{
  const Size win = Director::getInstance()->getWinSize();
  const Size b = background->getContentSize();
  GameController* game = GameController::getInstance();
  progressLabel = Label::createWithBMFont(
      "font_text_content.fnt", progressText(game->getCompleteDreamLand(), game->getMaxFloor(kDreamMode, chosenDifficulty)));
  progressLabel->setName("DreamStageProgress");
  progressLabel->setScale(language == 8 || language == 5 ? 0.75f : 0.8f);
  progressLabel->setColor(kInk);
  progressLabel->setPosition(win.width / 2, win.height / 2 - b.height / 8);
  addChild(progressLabel);
}

// Claiming each touch is what brings onTouchEnded; a touch refused here would also pass on to the
// scene beneath.
bool LoginInformLayer::onTouchBegan(Touch*, Event*) { return true; }

void LoginInformLayer::onTouchMoved(Touch*, Event*) {}

void LoginInformLayer::onTouchEnded(Touch* touch, Event*) { touchEndedAt(touch->getLocation()); }

void LoginInformLayer::touchEndedAt(const Vec2& worldPoint)
{
  if (!background || !background->getParent()) return;
  // The bounding box is in the space of the background's parent, so the world point is converted
  // there first.
  const Vec2 point = background->getParent()->convertToNodeSpace(worldPoint);
  if (background->getBoundingBox().containsPoint(point)) return;
  closeSoon();
}

void LoginInformLayer::closeSoon()
{
  // The action runs on this layer and so ends with it, which keeps the captured pointer valid. A
  // second call within the delay queues another sequence, which is stopped when the first one
  // removes the layer.
  runAction(Sequence::create(DelayTime::create(kCloseDelay), CallFunc::create([this] {
                               // The background's parent is this layer, so the whole panel is
                               // removed and not just the picture.
                               if (background && background->getParent()) background->getParent()->removeFromParent();
                             }),
                             nullptr));
}

void LoginInformLayer::enterVorn(float /*unused*/)
{
  GameController* game = GameController::getInstance();
  const int diamonds = game->getDiamond(kSaveDatabaseName);
  // Exactly 100 diamonds are enough; with 99 the player gets the prompt and nothing is spent.
  if (diamonds < kPrice) {
    TipsLayer* ask = TipsLayer::createNormal(
        SafeFormat::fill(text(kShortText), {std::to_string(diamonds)}), "",
        [] {
          // The scene is looked up when the button is pressed and this layer is not captured, so
          // the callback does not depend on the panel still being there.
          if (Scene* scene = Director::getInstance()->getRunningScene()) {
            if (IapShopLayer* shop = IapShopLayer::create()) scene->addChild(shop, kZOrder);
          }
        },
        nullptr, "CENTER");
    if (ask) {
      ask->setName("DreamDiamondsShort");
      ask->show();
    }
    return;
  }
  {
    // The price and the run it pays for: one commit.
    SaveAction start;
    // The writes from here to commit belong together: a new start setting placed after commit
    // would not be part of the paid run's save.
    game->addDiamond(-kPrice);
    game->setChooseEquipID(game->getChooseVornMode(), 1);
    game->setCurrentFloor(kStartFloor);
    // The reached floor is stored in its display form, while the current floor keeps the raw
    // number 2001.
    game->setReachDreamLandFloor(GameLogic::getDisplayFloor(kStartFloor));
    game->setCompleteDreamLand(false);
    game->setRevivalTimes(0);
    // A failed commit returns before the scene change, so no run is entered for a price that was
    // not saved.
    if (!start.commit()) {
      cocos2d::log("dream: the run could not be paid for");
      return;
    }
  }
  // Reached only after a successful commit, so the loading scene begins with the run's state
  // already stored.
  if (!SceneRoute::goToLoading(SceneRoute::kEnterRun)) cocos2d::log("dream: the run could not be started");
}
