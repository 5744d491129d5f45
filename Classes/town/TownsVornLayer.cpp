/*
 * Turns taps on the dungeon entrance into a run, a stage choice, a mode choice or the passage to
 * the dream mode, and keeps the guard talking. A release reaches tapAreas, which picks one action
 * by area; both the entrance and the stage panel end in startRun, which stores the floor and then
 * changes the scene. The chatter is a cycle of timers and animation ends: animBeginDuring starts
 * it, showGuardDialog and dismissGuardDialog hand it on to each other, and animStop ends it. The
 * openers for other screens are shared by all layers and may be empty, so they are tested before
 * use.
 */
#include "town/TownsVornLayer.h"

#include "data/DataController.h"
#include "dungeon/views/LevelRewardNode.h"
#include "net/ScreenKind.h"
#include "state/GameController.h"
#include "town/TownNamePlate.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"
#include "ui/AUtils.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SceneRoute.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kTransitionTrack = 1;
constexpr int kGuardTrack = 53;
constexpr int kStageCloseTrack = 13;
constexpr int kPortalSound = 159;
constexpr int kStepSound = 131;
constexpr int kOnceSound = 130;
constexpr int kClickSound = 140;
constexpr int kDreamMode = 2;
constexpr float kPadBubbleRise = 60;

TownsVornLayer::ModeSelectOpener& modeSelectOpener()
{
  static TownsVornLayer::ModeSelectOpener opener;
  return opener;
}

std::function<void()>& announcementOpener()
{
  static std::function<void()> opener;
  return opener;
}

std::function<bool()>& announcementsSeen()
{
  static std::function<bool()> source;
  return source;
}

// The pressed look of a button: the same picture 1.1 times as large, kept centred.
Sprite* pressedCopy(const std::string& frame)
{
  auto* pressed = Sprite::createWithSpriteFrameName(frame);
  if (!pressed) return nullptr;
  const Size size = pressed->getContentSize();
  pressed->setScale(1.1f);
  // MenuItemSprite anchors its pictures at the lower left corner, so the larger copy has to move
  // back by half of its growth. A picture 200 wide becomes 220 wide and is shifted by (200 - 220)
  // / 2 = -10.
  pressed->setPosition((size.width - size.width * 1.1f) / 2, (size.height - size.height * 1.1f) / 2);
  return pressed;
}

}  // namespace

void TownsVornLayer::setModeSelectOpener(ModeSelectOpener opener)
{
  modeSelectOpener() = std::move(opener);
}

void TownsVornLayer::setAnnouncementOpener(std::function<void()> opener)
{
  announcementOpener() = std::move(opener);
}

void TownsVornLayer::setAnnouncementsSeenSource(std::function<bool()> source)
{
  announcementsSeen() = std::move(source);
}

const char* TownsVornLayer::stageIcon(int difficulty, bool chinese)
{
  static const char* const kIcons[][2] = {
      {"ui_stageselect_icon_normal.png", "ui_modeselect_icon_normal_ban.png"},
      {"ui_stageselect_icon_hard.png", "ui_modeselect_icon_nightmare_ban.png"},
      {"ui_stageselect_icon_Infernal.png", "ui_modeselect_icon_Infernal_ban.png"},
      {"ui_modeselect_icon_purgatory.png", "ui_modeselect_icon_purgatory_ban.png"},
  };
  // Difficulties count from 1 and the table from 0, so this check also guards the index below.
  // Difficulty 3 with the Chinese flag reads row 2, column 1:
  // "ui_modeselect_icon_Infernal_ban.png".
  if (difficulty < 1 || difficulty > 4) return nullptr;
  return kIcons[difficulty - 1][chinese ? 1 : 0];
}

// The result is used as a format string with one int argument, so each entry must hold exactly one
// %d.
const char* TownsVornLayer::levelSignFormat(int language)
{
  switch (language) {
    case 0: return "vorn-level%d_en";
    case 1: return "vorn-level%d_cn";
    case 2: return "vorn-level%d_ft";
    case 5: return "vorn-level%d_de";
    case 8: return "vorn-level%d_ru";
    case 9: return "vorn-level%d_kr";
    case 10: return "vorn-level%d_jp";
    default: return nullptr;
  }
}

// The factor shrinks the guard's text for some languages. The label wraps at a fixed width before
// it is scaled, so a smaller factor also makes the text block narrower.
float TownsVornLayer::chatterScale(int language)
{
  switch (language) {
    case 0: return 0.675f;
    case 8: return 0.6f;
    case 5: return 0.5625f;
    default: return 0.75f;
  }
}

TownsVornLayer::TownsVornLayer(ClickHandler onClick) : TownsBuildingLayer(Kind::Vorn, std::move(onClick))
{
  // These are set in the constructor so that they are in place when create calls init, which
  // begins with the base's own init.
  _skeletonFile = "camp_vorn.json";
  _atlasFile = "camp_vorn.atlas";
  _defaultCount = 6;
  _beginCount = 6;
  _boundCount = 5;
  _onceBoundCount = 2;
  _layerName = "TownsVornLayer";
}

TownsVornLayer* TownsVornLayer::create(ClickHandler onClick)
{
  auto* layer = new (std::nothrow) TownsVornLayer(std::move(onClick));
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool TownsVornLayer::init()
{
  // The table-made base registers the touch listener that reaches the handlers below.
  if (!TownsBuildingLayer::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("vorn_sheet.plist");
  if (_skeleton) {
    _skeleton->setTag(0);
    // A sign without a language suffix, taken from mode 1. refreshLevelSign then replaces it where
    // the language has a format: difficulty 2 gives "vorn-level2", then "vorn-level2_en" for
    // language 0. For a language without one, such as 3, this sign stays.
    _skeleton->setAttachment("vorn-level",
                             StringUtils::format("vorn-level%d", GameController::getInstance()->getChooseDifficulty(1)));
  }
  refreshLevelSign();
  // For the first half second a tap plays the base's reaction but starts no action. The delay runs
  // as an action of this layer, so it ends with the layer and the lambda cannot outlive it.
  runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { _tapsEnabled = true; }), nullptr));
  if (_skeleton) {
    // Poses the skeleton before the box of the entrance is read from it.
    _skeleton->update(0);
    // The entrance's tap area as a named node, so that scripts and bots can find where to tap.
    Rect box = _skeleton->getAttachmentBoundingBox("bound_1");
    auto* entrance = Node::create();
    entrance->setName(kEntranceName);
    entrance->setContentSize(box.size);
    entrance->setPosition(box.origin);
    addChild(entrance);
  }
  TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_1", _firstNameId, "299800");
  TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_2", _secondNameId, "299803");
  return true;
}

void TownsVornLayer::refreshLevelSign()
{
  if (!_skeleton) return;
  GameController* game = GameController::getInstance();
  int mode = game->getChooseVornMode();
  // Modes 3 and 4 show the difficulty chosen for mode 1, and mode 2 shows its own. The test on the
  // next line therefore matters only for modes from 5 up, which show difficulty 1.
  if (mode == 3 || mode == 4) mode = 1;
  const int difficulty = mode >= 3 ? 1 : game->getChooseDifficulty(mode);
  const char* format = levelSignFormat(GameController::getLanguage());
  if (!format) return;
  _skeleton->setAttachment("vorn-level", StringUtils::format(format, difficulty));
}

void TownsVornLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  // A drag that ends over the building is not a tap.
  if (isMoved()) return;
  tapAreas(convertToNodeSpace(touch->getLocation()));
}

void TownsVornLayer::tapAreas(const Vec2& point)
{
  // Runs before the checks below, so the building reacts to the tap even while its actions are
  // held back.
  tapAt(point);
  if (isMoved() || !_tapsEnabled || !_skeleton) return;
  if (DataController::getIsCrash()) return;
  // An area without width cannot be hit. The areas are tried in order and the first hit wins, so
  // one tap starts at most one action even where areas overlap.
  const auto hit = [&](const char* name) {
    const Rect box = boundBox(name);
    return box.size.width > 0 && box.containsPoint(point);
  };
  if (hit("bound_1")) {
    onEntranceTouched();
  } else if (hit("bound_2")) {
    showSelectMode();
  } else if (hit("bound_3")) {
    if (announcementOpener()) {
      announcementOpener()();
    } else {
      TownScreens::notAvailable("announcement board");
    }
  } else if (hit("bound_5")) {
    enterDream();
  }
}

void TownsVornLayer::onBoundClick(const std::string& name)
{
  // The areas act in tapAreas; the one-shot areas only chime.
  if (name == "bound_01" || name == "bound_02") SoundController::PlaySoundWithType(kOnceSound);
}

void TownsVornLayer::onEntranceTouched()
{
  GameController* game = GameController::getInstance();
  const int difficulty = game->getChooseDifficulty(1);
  // The checkpoint is read for mode 1 with that mode's chosen difficulty. Above 0 it opens the
  // stage panel with that many rows unlocked; otherwise the run starts at once at floor 2001.
  const int point = game->getCheckPoint(1, difficulty);
  if (point > 0) {
    showSelectStageNode(point, difficulty);
  } else {
    startRun(kFirstStageFloor);
  }
}

void TownsVornLayer::startRun(int floor)
{
  GameController* game = GameController::getInstance();
  // The floor and the revival count are stored before the scene change, so that they are already
  // set when the next scene reads them.
  game->setCurrentFloor(floor);
  game->setRevivalTimes(0);
  if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->setLeaving(true);
  SceneRoute::goToLoading(SceneRoute::kEnterRun);
}

void TownsVornLayer::showSelectMode()
{
  if (modeSelectOpener()) {
    modeSelectOpener()(this);
  } else {
    TownScreens::notAvailable("mode select");
  }
}

void TownsVornLayer::enterDream()
{
  GameController* game = GameController::getInstance();
  // Unlocks the dream mode on the spot for a player who has got past the first difficulty of mode
  // 1. With mode 1 and difficulty 2 unlocked, the mode becomes 2 with difficulty 1 and the portal
  // opens; with difficulty 1, the tip below is shown instead.
  if (game->getUnlockVornMode() == 1 && game->getUnlockDifficulty(1) > 1) {
    game->setUnlockVornMode(kDreamMode);
    game->setUnlockDifficulty(kDreamMode, 1);
  }
  if (game->getUnlockVornMode() != kDreamMode) {
    TipsLayer::createSingle(LocalString::getLocalString(std::to_string(kDreamLockedText)), "", nullptr, "CENTER")->show();
    return;
  }
  TownsRootLayer* hub = TownsRootLayer::getInstance();
  if (!hub) return;
  SoundController::PlaySoundWithType(kPortalSound);
  auto* effect = spine::SkeletonAnimation::createWithFile("fx_translate.json", "fx_translate.atlas", 1);
  if (!effect) return;
  effect->setName("PortalTransition");
  effect->setPosition(Director::getInstance()->getWinSize().width / 2, TownsRootLayer::kRingY);
  // Swallows touches while the transition plays, so nothing beneath it can be tapped. The listener
  // is bound to the effect and goes away with it.
  auto* blocker = EventListenerTouchOneByOne::create();
  blocker->setSwallowTouches(true);
  blocker->onTouchBegan = [](Touch*, Event*) { return true; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(blocker, effect);
  // The lambda captures the effect and not this layer, since the building may be replaced before
  // the lambda has finished. The hub is looked up again for the same reason.
  effect->setCompleteListener([effect](int track, int) {
    if (track != kTransitionTrack) return;
    effect->setCompleteListener(nullptr);
    TownsRootLayer* root = TownsRootLayer::getInstance();
    if (root) {
      if (Node* fish = root->getChildByName("TownFishMenu")) fish->setVisible(false);
      if (Node* arrow = root->getChildByName("TaskArrow")) arrow->setVisible(false);
    }
    // The chosen mode is stored before createVornScene builds the new scene, and while that runs
    // the effect is already set to remove itself.
    GameController::getInstance()->setChooseVornMode(kDreamMode);
    effect->runAction(RemoveSelf::create());
    // The hub replaces this building: nothing of it is touched after this call.
    if (root) root->createVornScene(kDreamMode, true);
    // Listeners receive the address of this value, so it is static and stays valid after the
    // dispatch.
    static int kTownsTask = 1;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CHANGE_TOWNS_TASK_EVENT", &kTownsTask);
  });
  effect->setAnimation(kTransitionTrack, "appear_1", false);
  // Added last, so the early returns above leave nothing behind in the hub.
  hub->addChild(effect, TownsRootLayer::kHudZ);
}

void TownsVornLayer::showSelectStageNode(int checkPoint, int difficulty)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_stageselect_sheet.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_modeselect_sheet.plist");
  // A panel that is still open, or still shrinking away, is removed first, so that _stagePanel
  // names the only one.
  if (_stagePanel) {
    _stagePanel->removeFromParent();
    _stagePanel = nullptr;
  }
  TownsRootLayer* hub = TownsRootLayer::getInstance();
  if (!hub) return;
  auto* panel = Node::create();
  panel->setName(kStagePanelName);
  _stagePanel = panel;
  // The back key closes the panel at once, without the shrinking that a tap outside it gets.
  BackKey::bind(panel, [this] { closeStagePanel(false); }, true);
  const Size win = Director::getInstance()->getWinSize();
  panel->setPosition(win.width / 2, win.height / 2);
  // Only x and y grow: the engine's scale-to leaves z as it is, and a z of 0 cannot be inverted.
  panel->setScale(0, 0);
  panel->runAction(ScaleTo::create(0.2f, 1));
  auto* touches = EventListenerTouchOneByOne::create();
  // The panel takes every touch while it is open, so the town below does not react.
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this, panel](Touch* touch, Event*) {
    Node* background = panel->getChildByTag(kPanelBackgroundTag);
    if (!background) return;
    // The background is a child of the panel, so its bounding box is in the panel's space and the
    // touch has to be converted to that space. Touches inside it leave the panel open.
    if (background->getBoundingBox().containsPoint(panel->convertToNodeSpace(touch->getLocation()))) return;
    closeStagePanel(true);
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, panel);
  hub->addChild(panel, kStagePanelZ);

  auto* background = Sprite::createWithSpriteFrameName("ui_stageselect_bg.png");
  if (!background) return;
  background->setTag(kPanelBackgroundTag);
  background->setName("StageSelectBackground");
  panel->addChild(background);
  const Vec2 b = background->getPosition();
  const float height = background->getContentSize().height;
  if (const char* icon = stageIcon(difficulty, GameController::getLanguage() == 1)) {
    if (auto* sprite = Sprite::createWithSpriteFrameName(icon)) {
      sprite->setName("StageSelectIcon");
      sprite->setPosition(b.x + 140, b.y + height / 2 - 170);
      panel->addChild(sprite, kPanelZ);
    }
  }
  Vec2 at(b.x, b.y + height / 2 - 140);
  for (int i = 0; i < kStageRows; ++i) {
    Node* row = nullptr;
    const std::string frame = "ui_stageselect_btn_normalstage.png";
    // Rows below the checkpoint become buttons and the others show the unknown picture. With a
    // checkpoint of 3, rows 1 to 3 can be chosen and the other seven cannot; 10 or more opens all
    // ten.
    Sprite* normal = i < checkPoint ? Sprite::createWithSpriteFrameName(frame) : nullptr;
    Sprite* pressed = i < checkPoint ? pressedCopy(frame) : nullptr;
    if (normal && pressed) {
      const std::string text =
          SafeFormat::fill(LocalString::getLocalString(std::to_string(kStageFloorText)), {std::to_string(i * 10 + 1)});
      // Both pictures need their own label, because the menu item shows one picture at a time and
      // a node can have just one parent.
      for (Sprite* image : {normal, pressed}) {
        auto* label = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::LEFT);
        label->setColor(Color3B(248, 239, 205));
        label->setScale(0.7f);
        label->setPosition(image->getContentSize().width / 2, image->getContentSize().height / 2);
        image->addChild(label);
      }
      auto* item = MenuItemSprite::create(normal, pressed, [this](Ref* sender) { onStageSelected(sender); });
      // The tag carries the choice to onStageSelected. The third row has i = 2 and tag 21, the
      // same number as in its text, and startFloorOfTag turns it into 21 / 10 + 2001 = 2003.
      item->setTag(i * 10 + 1);
      item->setName(StringUtils::format("StageButton%d", i + 1));
      item->setPosition(Vec2::ZERO);
      row = Menu::createWithItem(item);
    } else {
      row = Sprite::createWithSpriteFrameName("ui_stageselect_btn_unknownstage.png");
    }
    if (row) {
      row->setName(StringUtils::format("StageRow%d", i + 1));
      row->setPosition(at);
      panel->addChild(row);
    }
    // Moves down even when a row has no picture, so the rows after it keep their places.
    at.y -= kRowGap;
  }
  if (LevelRewardNode* reward = LevelRewardNode::create()) {
    background->addChild(reward);
    reward->setAnchorPoint(Vec2::ZERO);
    reward->setPosition(50, 30);
  }
}

void TownsVornLayer::closeStagePanel(bool shrink)
{
  // Runs even when no panel is open, so the building's track returns to its looping default either
  // way.
  if (_skeleton) _skeleton->setAnimation(kStageCloseTrack, "default_3", true);
  if (!_stagePanel) return;
  if (!shrink) {
    _stagePanel->removeFromParent();
    _stagePanel = nullptr;
    return;
  }
  Node* panel = _stagePanel;
  panel->runAction(Sequence::create(ScaleTo::create(0.2f, 0), CallFunc::create([this, panel] {
                                      // The pointer stays set during the 0.2 seconds of shrinking,
                                      // so showSelectStageNode can still find and remove this
                                      // panel. It is cleared only if it still names this one.
                                      if (_stagePanel == panel) _stagePanel = nullptr;
                                      panel->removeFromParent();
                                    }),
                                    nullptr));
}

void TownsVornLayer::onStageSelected(Ref* sender)
{
  SoundController::PlaySoundWithType(kClickSound);
  auto* item = dynamic_cast<Node*>(sender);
  if (!item) return;
  startRun(startFloorOfTag(item->getTag()));
}

void TownsVornLayer::animBeginDuring()
{
  TownsBaseLayer::animBeginDuring();
  // Comes before the skeleton check, so the chatter timer runs even without a skeleton.
  scheduleChatter();
  if (!_skeleton) return;
  _skeleton->setEventListener([this](int, spine::spEvent* event) {
    if (!event || !event->data) return;
    if (event->data->name == "sound_1") {
      // Only a draw of 1 plays the step sound, so not every step is heard.
      if (AUtils::getRandomInt(0, 1) == 1) SoundController::PlaySoundWithType(kStepSound);
    } else if (event->data->name == "upgrade") {
      // Moved out and cleared before the call, so it runs once per playUpgrade even if the event
      // comes again, and the callback may itself call playUpgrade without losing the new one.
      auto callback = std::move(_onUpgradeEvent);
      _onUpgradeEvent = nullptr;
      if (callback) callback();
    }
  });
  _skeleton->setCompleteListener([this](int track, int) {
    // This listener hears the end of animations on other tracks too, such as the guard's gesture;
    // only the upgrade track may finish an upgrade.
    if (track != kUpgradeTrack) return;
    auto callback = std::move(_onUpgradeEnd);
    _onUpgradeEnd = nullptr;
    if (callback) callback();
  });
}

void TownsVornLayer::scheduleChatter()
{
  // The first line comes after 5 seconds and the next ones every 10. cocos2d keeps one timer per
  // key, so calling this again from animBeginDuring or dismissGuardDialog does not start a second
  // one.
  schedule([this](float dt) { guardChatter(dt); }, kChatterSeconds, CC_REPEAT_FOREVER, kChatterDelay, "guardChatter");
}

void TownsVornLayer::animStop()
{
  // Stops the two listeners installed by animBeginDuring, then both timers, then the bubble, so no
  // part of the chatter goes on afterwards.
  if (_skeleton) {
    _skeleton->setEventListener(nullptr);
    _skeleton->setCompleteListener(nullptr);
  }
  unschedule("dismissGuardDialog");
  unschedule("guardChatter");
  if (_guardBubble) {
    _guardBubble->removeFromParent();
    _guardBubble = nullptr;
  }
}

void TownsVornLayer::playUpgrade(std::function<void()> onEvent, std::function<void()> onEnd)
{
  // Both callbacks are stored before the animation starts, because the listeners of
  // animBeginDuring take them from here. The first runs on the skeleton's "upgrade" event, the
  // second when the track ends. A new call replaces callbacks that have not run yet.
  _onUpgradeEvent = std::move(onEvent);
  _onUpgradeEnd = std::move(onEnd);
  if (_skeleton) _skeleton->setAnimation(kUpgradeTrack, "upgrade", false);
}

void TownsVornLayer::guardChatter(float /*dt*/)
{
  showGuardDialog(false);
}

void TownsVornLayer::showGuardDialog(bool /*fromTap*/)
{
  if (_skeleton) _skeleton->setAnimation(kGuardTrack, "trigger_3", false);
  // Only one bubble may exist. The one from the previous line is usually just hidden by now and is
  // removed here.
  if (_guardBubble) {
    _guardBubble->removeFromParent();
    _guardBubble = nullptr;
  }
  auto* bubble = spine::SkeletonAnimation::createWithFile("fx_entrancechat.json", "fx_entrancechat_sheet.atlas", 1);
  if (!bubble) return;
  _guardBubble = bubble;
  bubble->setName(kBubbleName);
  bubble->setAnimation(0, "text_show", false);
  const float height = Director::getInstance()->getWinSize().height;
  // The offsets add up to 350 above the middle: a window 960 high gives y = 830, or 890 on an iPad
  // screen.
  bubble->setPosition(-135, height / 2 - 100 + 450 + (isIPadScreen() ? kPadBubbleRise : 0));
  addChild(bubble, kPanelZ);

  // Without an installed source, all announcements count as seen and the guard uses his ordinary
  // lines.
  const bool allSeen = !announcementsSeen() || announcementsSeen()();
  if (allSeen) {
    // Starting from the last line makes the loop draw at least once and go on until the line
    // differs. A draw of 3 gives 513083; if that was the last line, it draws again. After the
    // notice about unread announcements, 513089, the first draw is accepted.
    int id = _lastText;
    while (id == _lastText) id = chatterTextOf(static_cast<uint32_t>(AUtils::getRandomInt(0, 8)));
    _lastText = id;
  } else {
    _lastText = kUnreadNoticesText;
  }
  const int language = GameController::getLanguage();
  auto* label = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(_lastText)),
                                        TextHAlignment::LEFT, 175);
  label->setName("GuardChatter");
  label->setScale(chatterScale(language));
  label->setColor(Color3B::BLACK);
  label->setTag(1);
  // The text hangs on the bubble's own text node, or directly on the bubble when there is no such
  // node.
  if (Node* area = bubble->getMountNode("textarea")) {
    area->addChild(label);
  } else {
    bubble->addChild(label);
  }
  bubble->setCompleteListener([this, bubble](int track, int) {
    // Waits for the end of "text_show". The comparison ignores a bubble that has been replaced
    // since, so it cannot start the timer that would dismiss the new one.
    if (track != 0 || bubble != _guardBubble) return;
    bubble->setCompleteListener(nullptr);
    scheduleOnce([this](float dt) { dismissGuardDialog(dt); }, 5, "dismissGuardDialog");
  });
}

void TownsVornLayer::dismissGuardDialog(float /*dt*/)
{
  spine::SkeletonAnimation* bubble = _guardBubble;
  // The timer can outlive its bubble, so a missing one simply ends the step.
  if (!bubble) return;
  bubble->setAnimation(0, "text_out", false);
  bubble->setCompleteListener([this, bubble](int track, int) {
    if (track != 0) return;
    bubble->setCompleteListener(nullptr);
    // The bubble is hidden but not removed: _guardBubble keeps naming it until the next
    // showGuardDialog or animStop takes it away.
    bubble->setVisible(false);
    scheduleChatter();
  });
}
