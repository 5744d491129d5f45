/*
 * Shows the play-time notices over the running scene: a paper note of the minutes left that fades
 * by itself, and dialogs whose confirmation ends the game through a replaceable callback. One
 * shared object, made on first use, remembers what has been shown, which limits the first age tip
 * and the play-time dialog to one showing each for its lifetime. The scheduler's play-time check
 * calls in through its hooks and reads back whether the play-time dialog has appeared.
 */
#include "app/HealthNotices.h"

#include "actors/Hero.h"
#include "app/GlobalSchedule.h"
#include "dungeon/runtime/GameLogic.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/GameExit.h"
#include "ui/SafeFormat.h"
#include "ui/TipsLayer.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

USING_NS_CC;

namespace {
HealthNotices* sharedNotices = nullptr;
constexpr int kDungeonScene = 2;
constexpr float kGameTimeRaise = 40;
constexpr int kPaperZOrder = 2997;
constexpr const char* kMinutesText = "1200030";
// The gap the note keeps above the start screen's nodes it stands clear of.
constexpr float kClearGap = 10;
// The note's words: at most this scale, wrapped into this share of the paper.
constexpr float kTextScale = 0.85f;
constexpr float kTextWidthShare = 0.8f;
constexpr float kTextHeightShare = 0.62f;
const Color3B kNoteColour(78, 60, 24);

// The lowest place of the note's lower edge: lowest, or above the highest visible node the note
// keeps clear of, in world points.
float clearOfStartScreen(Scene* scene, float lowest)
{
  float bottom = lowest;
  for (const char* name : PlayTimePaper::kKeepClearOf) {
    // The "//" prefix searches the whole tree below the scene, and returning false lets the search
    // go on to further nodes of the same name.
    scene->enumerateChildren("//" + std::string(name), [&bottom](Node* node) {
      bool shown = true;
      // A node can be visible itself yet hidden by a parent, so the whole chain up to the scene is
      // asked.
      for (const Node* up = node; up && shown; up = up->getParent()) shown = up->isVisible();
      if (!shown) return false;
      const Rect box = RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
      // With lowest at 40, a node whose top is at 200 raises the result to 210, while one whose
      // top is at 20 gives 30 and leaves it at 40.
      bottom = std::max(bottom, box.getMaxY() + kClearGap);
      return false;
    });
  }
  return bottom;
}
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
  // Balances the retain in showViolationTips. The play-time dialog is never retained, so it must
  // not be released here.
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
  // A second call replaces the note instead of stacking another; the old one's pending fade goes
  // with it.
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
  const float bottom = clearOfStartScreen(scene, visible.getMinY() + 40);
  // The paper is placed by its centre, so half its height is added: a lower edge at 40 and a
  // height of 200 give y 140.
  paper->setPosition(Director::getInstance()->getWinSize().width / 2, bottom + paperSize.height / 2);
  // Without this the fade at the end would dim only the paper and leave its text and button
  // opaque.
  paper->setCascadeOpacityEnabled(true);
  scene->addChild(paper, kPaperZOrder);

  const std::string text = SafeFormat::fill(LocalString::getLocalString(kMinutesText), {std::to_string(minutes)});
  auto* label = Label::createWithBMFont("font_text_content.fnt", text);
  label->setName("PaperText");
  label->setColor(kNoteColour);
  label->setAlignment(TextHAlignment::CENTER);
  // The limits follow the paper: one of 500 by 300 leaves the text 400 by 186.
  LabelFit::wrapInto(label, Size(paperSize.width * kTextWidthShare, paperSize.height * kTextHeightShare), kTextScale);
  label->setPosition(paperSize.width / 2, paperSize.height / 2);
  paper->addChild(label);

  // The raw pointer is good for as long as the button can be pressed, because the button is a
  // descendant of the paper.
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
  // The mark is set only past this check, so a call for an adult does not use up the one showing.
  if (_onlineTimeShown || !isMinor) {
    return;
  }
  _onlineTimeShown = true;
  // At 20:45 the note says 15 and at 20:00 it says 60; any other hour gives 0.
  showAboutToExitNode(hour == 20 ? 60 - minute : 0);
}

void HealthNotices::showFirstAATips()
{
  const std::time_t now = static_cast<std::time_t>(GlobalSchedule::deviceNow());
  std::tm local{};
  // Converts to the device's own time zone, so the hour compared with 20 is the local one.
  localtime_r(&now, &local);
  showFirstAATips(GlobalSchedule::isMinor(), local.tm_hour, local.tm_min);
}

// Both arguments are ignored: the start gate and the play-time check get the same dialog.
void HealthNotices::showItsGameTime(bool /*flag*/, float /*seconds*/)
{
  const bool inDungeon = GameController::getInstance()->getLocation() == kDungeonScene;
  // A busy hero (moving, fighting) is left alone; the play-time check asks again later.
  if (inDungeon && GameLogic::getInstance()->getHero() && GameLogic::getInstance()->getHero()->getHeroStatus() != 0) {
    return;
  }
  // The pointer is not retained and never reset, so after the first showing it serves only as a
  // mark and must not be dereferenced.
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
  // Set only once the dialog is up. The early return for a busy hero leaves it false, which is how
  // the check can tell that the notice is still due.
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
    // The dialog may have left its scene already; the retain below keeps the pointer valid for
    // this question.
    if (_violationDialog->getParent()) {
      _violationDialog->removeFromParent();
    }
    _violationDialog->release();
  }
  _violationDialog =
      TipsLayer::createSingle(LocalString::getLocalString("1200004"), "", [this] { _endGame(); }, "CENTER");
  _violationDialog->setName("ViolationNotice");
  _violationDialog->show();
  // Keeps the dialog alive past its removal from the scene, until the next call or the destructor
  // releases it.
  _violationDialog->retain();
}
