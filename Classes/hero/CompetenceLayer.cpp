/*
 * Builds the modal privilege panel from CompetenceManager's state and closes it on a tap outside
 * the paper. init() lays out the paper, the help button and the touch listener, and refreshView()
 * adds the status, description, expired mark and get button. The get button runs one opener shared
 * by all panels, which setLicenseOpener() replaces; the press closes the panel only when the
 * opener returns true.
 */
#include "hero/CompetenceLayer.h"

#include "data/DataController.h"
#include "hero/CompetenceManager.h"
#include "ui/HelperLayer.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <new>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
const Color3B kTextColour(50, 38, 4);

// Default opener: it returns false, so the panel stays open under the tip.
bool licenseNotAvailable()
{
  if (TipsLayer* tips = TipsLayer::createSingle(LocalString::getLocalString("5216009"), "", nullptr, "CENTER")) tips->show();
  return false;
}

CompetenceLayer::LicenseOpener& opener()
{
  static CompetenceLayer::LicenseOpener made = licenseNotAvailable;
  return made;
}

Menu* buttonMenu(const std::string& frame, const std::function<void()>& action)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setScale(1.1f);
  // Both sprites are placed by their lower left corner, so the enlarged one moves back by half the
  // extra size to stay centred. A frame 100 wide grows to 110 and is shifted to x = -5.
  pressed->setPosition((normal->getContentSize().width - pressed->getBoundingBox().size.width) / 2,
                       (normal->getContentSize().height - pressed->getBoundingBox().size.height) / 2);
  auto* item = MenuItemSprite::create(normal, pressed, [action](Ref*) { action(); });
  return Menu::create(item, nullptr);
}

}  // namespace

// An empty function puts the default back, because calling an empty std::function from the button
// would throw.
void CompetenceLayer::setLicenseOpener(LicenseOpener made) { opener() = made ? std::move(made) : LicenseOpener(licenseNotAvailable); }

CompetenceLayer* CompetenceLayer::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) CompetenceLayer(), [](CompetenceLayer* object) { return object->init(); });
}

bool CompetenceLayer::init()
{
  if (!BaseLayer::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("adventure_license_btn.plist");
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(30, 30, 30, 170)));
  _panel = Sprite::createWithSpriteFrameName("ui_tips_paper_01.png");
  _panel->setPosition(win.width / 2, win.height / 2 + 40);
  addChild(_panel);
  const Size size = _panel->getContentSize();
  Menu* help = buttonMenu("ui_btn_help.png", [] {
    (void)SoundController::PlaySoundWithType(kSound);
    if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(HelperLayer::create(HELPER_COMPETENCE), kZOrder);
  });
  help->setPosition(size.width - 65, size.height - 52);
  _panel->addChild(help, 10);
  refreshView();

  auto* listener = EventListenerTouchOneByOne::create();
  // Together with onTouchBegan returning true this keeps touches from the layers below. The
  // panel's own buttons still work, since their menus are drawn above this layer and are asked
  // first.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    _tapArmed = true;
    _touchStart = touch->getLocation();
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    // Once the finger has strayed 10 points from its start the tap stays disarmed, even if it
    // comes back.
    if (touch->getLocation().distance(_touchStart) >= kTapSlop) _tapArmed = false;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    const Size window = Director::getInstance()->getWinSize();
    const Size paper = _panel->getContentSize();
    const Rect area((window.width - paper.width) / 2, (window.height - paper.height) / 2, paper.width, paper.height);
    // Start and end must both lie outside the area, so a drag into it or out of it does not close
    // the panel.
    if (area.containsPoint(touch->getLocation()) || area.containsPoint(_touchStart)) return;
    if (_tapArmed) removeFromParent();
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void CompetenceLayer::refreshView()
{
  DataController::setOpenedPrivilegeView(true);
  CompetenceManager* manager = CompetenceManager::getInstance();
  const bool active = manager->isPrivilegeSourceActive(kFunctionType);
  // Tells whether the pass was bought at least once, which stays true when the paid track is
  // locked now.
  const bool ownedBefore = manager->isPrivilegeActive(kFunctionType);
  const std::string timeLeft = manager->getPrivilegeDescription(kFunctionType);
  CompetenceUnitGroup* group = manager->getPrivilegeData(kFunctionType);
  // The manager has no groups before its refreshPrivileges() has run; the panel then shows only
  // the paper and the help button.
  if (!group) return;
  const bool expired = !active && ownedBefore;
  // A lapsed pass uses the same text as a running one, filled with the time the manager gives,
  // which is zero days for an inactive group.
  const std::string status = active || ownedBefore ? SafeFormat::fill(LocalString::getLocalString("5192255"), {timeLeft})
                                                   : LocalString::getLocalString("5192256");
  const Size size = _panel->getContentSize();
  // Wrapped to the paper: the longer status lines need two rows.
  _status = Label::createWithBMFont(kFont, status, TextHAlignment::CENTER, static_cast<int>(size.width - 60));
  _status->setColor(kTextColour);
  // Two rows stay clear of the help button above and the description below.
  _status->setPosition(size.width / 2, size.height - (_status->getContentSize().height > 40 ? 108 : 97));
  _panel->addChild(_status);
  Label* description = Label::createWithBMFont(kFont, group->des, TextHAlignment::CENTER, 340);
  description->setColor(kTextColour);
  description->setScale(0.8f);
  // Anchored at its top edge, so a longer description grows downward and keeps its distance from
  // the status.
  description->setAnchorPoint(Vec2(0.5f, 1.0f));
  description->setPosition(size.width / 2, size.height - 150);
  _panel->addChild(description);
  if (expired) {
    _expired = Sprite::createWithSpriteFrameName("ui_license_expired.png");
    _expired->setPosition(size.width / 2, 125);
    _panel->addChild(_expired);
  }
  if (!active) {
    _getMenu = buttonMenu("ui_btn_license_get.png", [this] {
      (void)SoundController::PlaySoundWithType(kSound);
      // The first brackets fetch the opener and the second call it, so one installed after the
      // panel was built is still used.
      if (opener()()) removeFromParent();
    });
    _getMenu->setPosition(size.width / 2, 68);
    _panel->addChild(_getMenu);
  }
  // Listeners run inside this call, so it comes last, when the panel is complete.
  getEventDispatcher()->dispatchCustomEvent(kRefreshEvent);
}
