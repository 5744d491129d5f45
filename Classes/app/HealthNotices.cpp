#include "app/HealthNotices.h"

#include "actors/Hero.h"
#include "app/GlobalSchedule.h"
#include "dungeon/runtime/GameLogic.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/GameExit.h"
#include "ui/TipsLayer.h"

#include <cstdlib>
#include <ctime>

USING_NS_CC;

namespace {
HealthNotices* sharedNotices = nullptr;
constexpr int kDungeonScene = 2;
constexpr float kGameTimeRaise = 40;
constexpr int kPaperZOrder = 2997;
}

HealthNotices* HealthNotices::getInstance()
{
  if (!sharedNotices) {
    sharedNotices = new HealthNotices();
  }
  return sharedNotices;
}

void HealthNotices::destroyInstance()
{
  delete sharedNotices;
  sharedNotices = nullptr;
}

HealthNotices::~HealthNotices()
{
  CC_SAFE_RELEASE(_violationDialog);
}

HealthNotices::HealthNotices()
    : _endGame([] { GameExit::end(); })
{
}

void HealthNotices::showAboutToExitNode(int minutes)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) {
    return;
  }
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
  // The close button is drawn from the dialogs' button sheet.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips_btn.plist");
  if (Node* old = scene->getChildByName(kPaperName)) {
    old->removeFromParent();
  }
  Sprite* paper = Sprite::createWithSpriteFrameName("ui_tips_paper.png");
  if (!paper) {
    return;
  }
  const Rect visible = Director::getInstance()->getOpenGLView()->getSafeAreaRect();
  const Size paperSize = paper->getContentSize();
  paper->setName(kPaperName);
  paper->setPosition(Director::getInstance()->getWinSize().width / 2, visible.getMinY() + 40 + paperSize.height / 2);
  paper->setCascadeOpacityEnabled(true);
  scene->addChild(paper, kPaperZOrder);

  const std::string text = StringUtils::format(
      "【健康系统】因健康系统相关规定，您当前在线时间剩余%d分钟，请合理安排游戏时间", minutes);
  auto* label = Label::createWithBMFont("font_text_content.fnt", text);
  label->setName("PaperText");
  label->setColor(Color3B(135, 116, 66));
  label->setScale(0.6f);
  label->setWidth(paperSize.width * 0.7f);
  label->setPosition(paperSize.width / 2, paperSize.height / 2);
  paper->addChild(label);

  if (MenuItemSprite* close = FrameButton::create("ui_tips_btn_close.png", [paper](Ref*) { paper->removeFromParent(); })) {
    close->setName("PaperClose");
    auto* menu = Menu::createWithItem(close);
    menu->setPosition(paperSize.width - 23, paperSize.height - 24);
    paper->addChild(menu);
  }
  paper->runAction(Sequence::create(DelayTime::create(5.0f), FadeTo::create(0.75f, 0), RemoveSelf::create(), nullptr));
}

void HealthNotices::showFirstAATips(bool isMinor, int hour, int minute)
{
  if (_onlineTimeShown || !isMinor) {
    return;
  }
  _onlineTimeShown = true;
  showAboutToExitNode(hour == 20 ? 60 - minute : 0);
}

void HealthNotices::showFirstAATips()
{
  const std::time_t now = static_cast<std::time_t>(GlobalSchedule::deviceNow());
  std::tm local{};
  localtime_r(&now, &local);
  showFirstAATips(GlobalSchedule::isMinor(), local.tm_hour, local.tm_min);
}

void HealthNotices::showItsGameTime(bool /*flag*/, float /*seconds*/)
{
  const bool inDungeon = GameController::getInstance()->getLocation() == kDungeonScene;
  // A busy hero (moving, fighting) is left alone; the play-time check asks again later.
  if (inDungeon && GameLogic::getInstance()->getHero() && GameLogic::getInstance()->getHero()->getHeroStatus() != 0) {
    return;
  }
  if (_gameTimeDialog) {
    return;
  }
  // The game ends on confirm: a run still being played is saved whole first.
  if (inDungeon && !GameController::getInstance()->getSuppressDungeonSave()) {
    GameLogic::getInstance()->commitAllDataToDb(1);
  }
  _gameTimeDialog = TipsLayer::createSingle("未满18周岁玩家不能进行游戏", "", [this] { _endGame(); }, "CENTER");
  _gameTimeDialog->setName("GameTimeOver");
  _gameTimeDialog->show();
  // The message sits 40 points higher than the dialog's own place for it.
  if (_gameTimeDialog->contentLabel) {
    _gameTimeDialog->contentLabel->setPositionY(_gameTimeDialog->contentLabel->getPositionY() + kGameTimeRaise);
  }
  _gameTimeShown = true;
}

ValueMap HealthNotices::getPlistDictionary(const std::string& fileName)
{
  return GameController::getInstance()->getPlistDictionary(fileName);
}

bool HealthNotices::isViolation() const { return GameController::getInstance()->getIsViolation(); }

void HealthNotices::showViolationTips()
{
  if (!isViolation()) {
    return;
  }
  if (_violationDialog) {
    if (_violationDialog->getParent()) {
      _violationDialog->removeFromParent();
    }
    _violationDialog->release();
  }
  _violationDialog =
      TipsLayer::createSingle(LocalString::getLocalString("1200004"), "", [this] { _endGame(); }, "CENTER");
  _violationDialog->setName("ViolationNotice");
  _violationDialog->show();
  _violationDialog->retain();
}
