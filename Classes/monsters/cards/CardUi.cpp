/*
 * Gives the card screens their shared widgets, messages, server-time requests and guide steps. A
 * time request goes either to an installed requester or to the web controller through a one-shot
 * listener, and both routes end in the same answer function, which keeps the owner node alive
 * until it has run. The guide steps likewise retain their page while the first step is open.
 */
#include "monsters/cards/CardUi.h"

#include "data/DataController.h"
#include "ui/FilterSprite.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/HttpRequestTimeServerListener.h"
#include "web/WebRequestController.h"


USING_NS_CC;

namespace cardui {

namespace {

// An empty function is the normal state and means that the real time server is asked.
TimeRequester& requester()
{
  static TimeRequester installed;
  return installed;
}

// One time request: removes itself from the registry when the answer comes.
class TimeAnswer : public HttpRequestTimeServerListener {
 public:
  // Must be made with new, because the callback deletes the object; it can take one answer only.
  explicit TimeAnswer(std::function<void(bool)> done) : _done(std::move(done)) {}
  void httpRequestTimeServerCallback(bool succeeded) override
  {
    WebRequestController::getInstance()->removeTimeServerListener(this);
    // The function is moved out first because the delete destroys _done. It runs last, when the
    // listener is already unregistered, so it may start another request.
    auto done = std::move(_done);
    delete this;
    done(succeeded);
  }

 private:
  std::function<void(bool)> _done;
};

}  // namespace

void loadSheets()
{
  auto* cache = SpriteFrameCache::getInstance();
  for (const char* sheet : {"box_quality_sheet.plist", "card_ui.plist", "monstercard_ui.plist", "general_ui_symbol.plist", "ui_tips.plist", "ui_tips_btn.plist",
                            "game_ui_ItemMonsterInfo.plist", "general_equip_detail.plist"}) {
    // Sheets the cache already holds are skipped, so each screen can call this without loading
    // them again.
    if (!cache->isSpriteFramesWithFileLoaded(sheet)) cache->addSpriteFramesWithFile(sheet);
  }
}

std::string text(const std::string& id) { return LocalString::getLocalString(id); }

// The text tables' placeholders are filled without printf: a damaged text cannot read past its values.
std::string formatText(const std::string& id, int value) { return SafeFormat::fill(text(id), {std::to_string(value)}); }

std::string formatText(const std::string& id, const std::string& value) { return SafeFormat::fill(text(id), {value}); }

Sprite* sprite(const std::string& frame)
{
  return Sprite::createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameOrFallback(frame));
}

FilterSprite* filterSprite(const std::string& frame) { return FilterSprite::createWithSpriteFrameName(frame); }

Label* label(const std::string& font, const std::string& words, float scale, const Color3B& colour)
{
  Label* made = Label::createWithBMFont(font, words);
  made->setScale(scale);
  made->setColor(colour);
  return made;
}

Menu* button(const std::string& frame, const std::string& name, const std::function<void()>& onTap)
{
  // Each state gets a sprite of its own, since a cocos2d node can have only one parent.
  auto* item = MenuItemSprite::create(sprite(frame), sprite(frame), sprite(frame), [onTap](Ref*) { onTap(); });
  item->setName(name);
  auto* menu = Menu::createWithItem(item);
  // The menu's name derives from the item's: "close" gives an item "close" in a menu "closeMenu".
  menu->setName(name + "Menu");
  return menu;
}

void playTap() { SoundController::PlaySoundWithType(kTapSound); }

void showMessage(const std::string& id)
{
  if (auto* tips = TipsLayer::createSingle(text(id), "", nullptr, "CENTER")) tips->show();
}

void askQuestion(const std::string& words, const std::function<void()>& onConfirm)
{
  if (auto* tips = TipsLayer::createNormal(words, "", onConfirm, nullptr, "CENTER")) tips->show();
}

void dispatch(const char* event) { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }

bool addToRunningScene(Node* popup)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  // Nothing takes ownership of the popup in this case, so the caller must not count on it being
  // shown.
  if (scene == nullptr || popup == nullptr) return false;
  scene->addChild(popup, 999);
  return true;
}

// Claiming each touch in onTouchBegan is what makes swallowing take effect. Scene-graph priority
// lets nodes drawn above the layer, such as its own buttons, receive the touch first.
void swallowTouches(Node* layer)
{
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}

void askServerTime(Node* owner, const std::function<void(bool)>& onAnswer)
{
  // Balanced by the release in the answer, which comes after onAnswer so that the callback can
  // still use the owner. The answer must therefore come exactly once: without one the owner stays
  // retained, and a second would release it too often.
  owner->retain();
  auto answer = [owner, onAnswer](bool succeeded) {
    onAnswer(succeeded);
    owner->release();
  };
  // An installed requester may answer before this function returns, so callers must have their
  // state ready before asking.
  if (requester()) {
    requester()(answer);
    return;
  }
  WebRequestController::getInstance()->httpRequestTimeServer(new TimeAnswer(answer));
}

void withServerTime(Node* owner, const std::function<void()>& onTime)
{
  askServerTime(owner, [onTime](bool succeeded) {
    if (succeeded) onTime();
  });
}

void setTimeRequester(TimeRequester installed) { requester() = std::move(installed); }

void checkGuideSteps(Node* page, int firstStep, std::function<Vec2()> firstPoint, int secondStep,
                     std::function<Vec2()> secondPoint)
{
  // Read once, when the page is built; the delayed part works with this value and does not ask
  // again.
  const bool firstShown = DataController::getIsFinishGuide(firstStep);
  if (firstShown && DataController::getIsFinishGuide(secondStep)) return;
  // The page itself runs the delay, so removing the page with cleanup also cancels a guide that
  // has not started.
  page->runAction(Sequence::create(
      DelayTime::create(kGuideDelay), CallFunc::create([page, firstShown, firstStep, firstPoint, secondStep, secondPoint] {
        if (firstShown) {
          GuideHooks::showNoviceGuide(secondStep, secondPoint());
          return;
        }
        // The guide is modal: the page stays until its end; kept alive all the same.
        page->retain();
        // The points are functions because the layout may still move during the delay; the second
        // is evaluated only when the first step ends.
        const bool shown = GuideHooks::showNoviceGuide(firstStep, firstPoint(), [page, secondStep, secondPoint] {
          GuideHooks::showNoviceGuide(secondStep, secondPoint());
          page->release();
        });
        // When the first step is not shown, its end callback is not expected to run, so the retain
        // is given back here instead.
        if (!shown) page->release();
      }),
      nullptr));
}

}  // namespace cardui
