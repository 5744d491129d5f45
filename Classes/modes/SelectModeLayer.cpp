/*
 * Shows a panel of difficulties for the normal or the dream mode and stores the one tapped.
 * initSelectMode reads the mode, difficulty and language before showSelectModeNode builds the
 * panel, because addEntry draws by them. entriesOf decides which entries react and which are
 * covered; addEntry files the results in items and covers under the difficulty number, from which
 * clickMode later resets them. A choice or a touch outside slides the panel out through
 * dismissSelectModeNode, the back key skips the slide, and both end in removePanel, which takes
 * this layer away too.
 */
#include "modes/SelectModeLayer.h"

#include "state/GameController.h"
#include "town/GameModeInfer.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr int kClickSound = 140;
constexpr int kSlidInSound = 138;
constexpr int kOutsideSound = 139;
constexpr int kPartZ = 999;
constexpr int kGerman = 5;
constexpr int kRussian = 8;
constexpr int kKorean = 9;
constexpr int kJapanese = 10;
constexpr const char* kFont = "font_text_content.fnt";
// The chosen entry's banner has a gold side an eighth of its width wide at either end; the third
// lines keep this far inside them.
constexpr float kGoldSideShare = 1.0f / 8.0f;
constexpr float kPaperMargin = 6;
constexpr const char* kSheets[] = {"ui_dream_banner.plist", "ui_dream_icon.plist", "ui_modeselect_sheet.plist"};

struct LineStyle {
  Color3B colour;
  float scale;
};

std::string text(const char* id) { return LocalString::getLocalString(id); }

// Rows are the difficulty minus 1; columns are the title, the second line and the third line of an
// entry.
const char* const kNormalTexts[4][3] = {{"513013", "513015", "513017"},
                                        {"513014", "513016", "513018"},
                                        {"521078", "521079", "521080"},
                                        {"521114", "521115", "521116"}};
const char* const kDreamTexts[2][3] = {{"521092", "521098", "521099"}, {"521093", "521100", "521101"}};
const char* const kNormalIcons[4] = {"ui_modeselect_icon_normal.png", "ui_modeselect_icon_nightmare.png",
                                     "ui_modeselect_icon_Infernal.png", "ui_modeselect_icon_purgatory.png"};
const char* const kChineseIcons[4] = {"ui_modeselect_icon_normal_ban.png", "ui_modeselect_icon_nightmare_ban.png",
                                      "ui_modeselect_icon_Infernal_ban.png", "ui_modeselect_icon_purgatory_ban.png"};
// Frames are found by exact name, the double underscore in the first one included.
const char* const kDreamIcons[2] = {"ui__dream_icon_normal.png", "ui_dream_icon_nightmare.png"};

Sprite* frame(const char* name) { return Sprite::createWithSpriteFrameName(name); }

// A pressed button picture drawn larger, centred on the normal one.
Sprite* pressedFrame(const char* name)
{
  Sprite* sprite = frame(name);
  sprite->setScale(1.1f);
  const Size size = sprite->getContentSize();
  // Scaling by 1.1 adds a tenth of the size, and moving back by a twentieth centres it: a picture
  // 100 wide becomes 110 and starts at -5.
  sprite->setPosition(-size.width * 0.05f, -size.height * 0.05f);
  return sprite;
}

}  // namespace

// Both arrays are indexed by difficulty from 1. unlocked belongs to the shown mode, while
// normalUnlocked and normalFinished belong to the normal mode. For the normal mode with 3
// unlocked, entries 1 to 3 react and only 4 is covered.
SelectModeLayer::Entries SelectModeLayer::entriesOf(int shownMode, int unlocked, int normalUnlocked,
                                                    int normalFinished)
{
  Entries entries;
  const bool dream = shownMode == kDreamMode;
  entries.count = dream ? 2 : 4;
  // Dream entries react even when covered, so that clickMode can answer the tap with a tip; a
  // normal entry beyond the unlocked ones is dead.
  for (int k = 1; k <= entries.count; ++k) entries.tappable[k] = dream || k <= unlocked;
  if (unlocked < 2) {
    if (dream) {
      // Only a dream mode with fewer than 2 unlocked difficulties depends on progress in the
      // normal mode; from 2 on nothing is covered.
      entries.covered[2] = normalFinished < kDreamNightmareNeedsFinished;
    } else {
      entries.covered[2] = entries.covered[3] = entries.covered[4] = true;
    }
  } else if (!dream) {
    if (normalUnlocked < 3) {
      entries.covered[3] = entries.covered[4] = true;
    } else if (normalUnlocked < 4) {
      entries.covered[4] = true;
    }
  }
  return entries;
}

SelectModeLayer* SelectModeLayer::create(GameModeInfer* infer)
{
  auto* layer = new (std::nothrow) SelectModeLayer(infer);
  if (!layer) return nullptr;
  (void)layer->initSelectMode();
  layer->autorelease();
  return layer;
}

SelectModeLayer::~SelectModeLayer()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
}

bool SelectModeLayer::initSelectMode()
{
  if (!Layer::init()) return false;
  SoundController::PlaySoundWithType(kClickSound);
  GameController* game = GameController::getInstance();
  shownMode = shownModeOf(game->getChooseVornMode());
  // Uses shownMode, so it has to follow the line that sets it.
  chosenDifficulty = game->getChooseDifficulty(shownMode);
  language = GameController::getLanguage();
  showSelectModeNode(shownMode);
  return true;
}

// Null for a number outside 1 to 4, and for 3 and 4 in the dream mode, which has two entries.
MenuItemSprite* SelectModeLayer::getItem(int difficulty) const
{
  return difficulty >= 1 && difficulty <= 4 ? items[static_cast<size_t>(difficulty)] : nullptr;
}

Node* SelectModeLayer::getCover(int difficulty) const
{
  return difficulty >= 1 && difficulty <= 4 ? covers[static_cast<size_t>(difficulty)] : nullptr;
}

void SelectModeLayer::showSelectModeNode(int mode)
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  if (selectModeNode) {
    selectModeNode->removeFromParent();
    selectModeNode = nullptr;
  }
  // The old items and covers went with the removed panel, and addEntry fills just the slots of the
  // new mode, so stale pointers have to be cleared here.
  items.fill(nullptr);
  covers.fill(nullptr);
  isScrolled = false;
  shownMode = mode;
  selectModeNode = Layer::create();
  selectModeNode->setName(kPanelName);

  BackKey::bind(selectModeNode, [this] { removePanel(); }, true);

  const Size win = Director::getInstance()->getWinSize();
  // The panel starts one screen width to the right and is slid to zero by the action below.
  selectModeNode->setPosition(win.width, selectModeNode->getPositionY());
  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  // Every touch is claimed, so nothing under the panel reacts while it is open.
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    if (outsidePanel(touch->getLocation())) {
      SoundController::PlaySoundWithType(kOutsideSound);
      dismissSelectModeNode();
    }
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, selectModeNode);
  addChild(selectModeNode);

  const bool dream = mode == kDreamMode;
  Sprite* tree = frame(dream ? "ui_dream_bg_tree.png" : "ui_modeselect_bg_tree.png");
  tree->setPosition(win.width / 2, win.height / 2);
  selectModeNode->addChild(tree);
  Sprite* background = frame(dream ? "ui_dream_bg_banner.png" : "ui_modeselect_bg_banner.png");
  background->setPosition(win.width / 2, win.height / 2);
  background->setTag(kBackgroundTag);
  selectModeNode->addChild(background);

  // The callback holds the panel itself, which is the node running it, so it needs neither the
  // member nor this layer.
  Layer* panel = selectModeNode;
  auto settle = CallFunc::create([panel] {
    SoundController::PlaySoundWithType(kSlidInSound);
    // The swings shrink around the resting place and finish at zero; another final value would
    // leave the panel displaced.
    panel->runAction(Sequence::create(MoveTo::create(0.1f, Vec2(4, 0)), MoveTo::create(0.1f, Vec2(-5, 0)),
                                      MoveTo::create(0.1f, Vec2(3, 0)), MoveTo::create(0.1f, Vec2(-2, 0)),
                                      MoveTo::create(0.1f, Vec2(1, 0)), MoveTo::create(0.1f, Vec2(-1, 0)),
                                      MoveTo::create(0.03f, Vec2::ZERO), nullptr));
  });
  selectModeNode->runAction(Sequence::create(MoveTo::create(0.15f, Vec2::ZERO), settle, nullptr));

  // Entry 1 goes into firstPage, entry 4 into secondPage, and 2 and 3 directly into listNode.
  // Moving the list by one entry height and swapping the pages thus shows 1 to 3 or 2 to 4.
  listNode = Node::create();
  firstPage = Node::create();
  secondPage = Node::create();
  listNode->addChild(firstPage);
  listNode->addChild(secondPage);
  selectModeNode->addChild(listNode);

  GameController* game = GameController::getInstance();
  const Entries entries = entriesOf(mode, game->getUnlockDifficulty(mode), game->getUnlockDifficulty(kNormalMode),
                                    game->getFinishDifficulty(kNormalMode));
  // addEntry also sets entryHeight, which the scroll offset below and clickScroll need.
  for (int k = 1; k <= entries.count; ++k) addEntry(k, entries);
  secondPage->setVisible(false);

  auto scrollButton = [this](const char* normal, const char* pressed) {
    auto* item = MenuItemSprite::create(frame(normal), pressedFrame(pressed),
                                        [this](Ref* sender) { clickScroll(sender); });
    return Menu::createWithItem(item);
  };
  downMenu = scrollButton("ui_button_down_normal.png", "ui_button_down_press.png");
  upMenu = scrollButton("ui_button_up_normal.png", "ui_button_up_press.png");
  const float buttonY = win.height / 2 - background->getContentSize().height / 2 + 30;
  downMenu->setPosition(win.width / 2, buttonY);
  upMenu->setPosition(win.width / 2, buttonY);
  upMenu->setEnabled(false);
  upMenu->setVisible(false);
  if (mode == kNormalMode) {
    selectModeNode->addChild(downMenu, kPartZ);
    selectModeNode->addChild(upMenu, kPartZ);
    // With difficulty 4 chosen the panel opens in the state clickScroll leaves after scrolling
    // down, without the animation, so the chosen entry is in view. isScrolled has to agree, or the
    // first press of the up button would scroll the wrong way.
    if (chosenDifficulty == 4) {
      upMenu->setVisible(true);
      upMenu->setEnabled(true);
      downMenu->setVisible(false);
      downMenu->setEnabled(false);
      isScrolled = true;
      secondPage->setVisible(true);
      firstPage->setVisible(false);
      listNode->setPositionY(listNode->getPositionY() + entryHeight);
    }
  }
}

void SelectModeLayer::addEntry(int number, const Entries& entries)
{
  const bool dream = shownMode == kDreamMode;
  const auto index = static_cast<size_t>(number);
  const bool locked = entries.covered[index] || !entries.tappable[index];
  const char* normal = dream ? "ui_dream_banner_3.png" : "ui_modeselect_banner_0.png";
  const char* selected = dream ? "ui_dream_banner_1.png" : "ui_modeselect_banner_1.png";
  const char* disabled = dream ? "ui_dream_banner_2.png" : "ui_modeselect_banner_2.png";
  // A chosen entry is shown by disabling its item, so the disabled picture is the chosen look. A
  // locked entry gets none, and MenuItemSprite then keeps showing the normal picture while
  // disabled.
  auto* item = MenuItemSprite::create(frame(normal), frame(selected), locked ? nullptr : frame(disabled),
                                      [this](Ref* sender) { clickMode(sender); });
  item->setTag(number);
  items[index] = item;
  if (!entries.tappable[index]) item->setEnabled(false);
  // The chosen difficulty wears the chosen look, even where it is covered now.
  if (number == chosenDifficulty) item->setEnabled(false);

  Node* background = selectModeNode->getChildByTag(kBackgroundTag);
  const Vec2 centre = background->getPosition();
  entryHeight = item->getContentSize().height;
  // In the dream mode the two entries lie evenly about the centre: with a height of 100 and a
  // centre at 320 they stand at 370 and 270. The normal list starts higher by kFirstEntryRaise.
  const float firstY = centre.y + entryHeight / 2 + (dream ? 0 : kFirstEntryRaise);
  // Entries are spaced by exactly one height, so a scroll of entryHeight puts entry 4 where entry
  // 3 stood.
  const Vec2 at(centre.x, firstY - (number - 1) * entryHeight);
  auto* menu = Menu::createWithItem(item);
  menu->setPosition(at);

  const char* const* lines = dream ? kDreamTexts[number - 1] : kNormalTexts[number - 1];
  const LineStyle title{dream ? Color3B(51, 28, 28) : Color3B(57, 42, 0), 1.0f};
  const LineStyle second{dream ? Color3B(115, 97, 74) : Color3B(135, 122, 69),
                         !dream && language == kGerman ? 0.45f : 0.55f};
  float thirdScale = dream ? 0.64f : (language == kJapanese ? 0.6f : 0.65f);
  // German and Russian give up the icon and use a smaller third line across the whole paper.
  const bool longWords = language == kGerman || language == kRussian;
  if (longWords) thirdScale = 0.5525f;

  const char* iconName = dream ? kDreamIcons[number - 1]
                               : (GameController::getLanguage() == 1 ? kChineseIcons : kNormalIcons)[number - 1];
  // The icon is made for every language, because the third line takes its height from it even
  // where it is not added.
  Sprite* icon = frame(iconName);
  float iconShift = language == kJapanese ? (dream ? 160.f : 145.f) : 135.f;
  icon->setPosition(at.x - iconShift, at.y - 30);

  const float width = item->getContentSize().width;
  auto* titleLabel = Label::createWithBMFont(kFont, text(lines[0]), TextHAlignment::CENTER);
  titleLabel->setColor(title.colour);
  titleLabel->setPosition(at.x, at.y + entryHeight / 2 - 28);
  auto* secondLabel = Label::createWithBMFont(kFont, text(lines[1]), TextHAlignment::CENTER);
  secondLabel->setColor(second.colour);
  secondLabel->setScale(second.scale);
  secondLabel->setPosition(at.x, at.y + entryHeight / 2 - 58);
  float gap = 30;
  if (language == kKorean) gap = 15;
  if (language == kJapanese) gap = 20;
  // Comes last so that the dream mode's gap overrides the Korean one.
  if (dream) gap = 20;
  // Without icons the third line is centred on the paper between the gold sides, within 80% of the width.
  // Beside an icon it wraps before the right gold side.
  const float goldSide = width * kGoldSideShare;
  // The narrower limit wins: for a width of 400 the gold side is 50, so 80% gives 320, but the
  // paper between the margins gives 400 - 2 * 56 = 288.
  const float paperWidth = std::min(width * 0.8f, width - 2 * (goldSide + kPaperMargin));
  const float thirdX = longWords ? at.x : icon->getPositionX() + icon->getContentSize().width / 2 + gap;
  // The space runs from the text's start to the right gold side. For an entry 400 wide centred at
  // 480 the limit is 680 - 50 - 6 = 624, so a text starting at 415 gets 209.
  const float thirdWidth = longWords ? paperWidth : at.x + width / 2 - goldSide - kPaperMargin - thirdX;
  auto* thirdLabel = Label::createWithBMFont(kFont, text(lines[2]), longWords ? TextHAlignment::CENTER : TextHAlignment::LEFT,
                                             static_cast<int>(thirdWidth / thirdScale));
  thirdLabel->setAnchorPoint(Vec2(longWords ? 0.5f : 0.0f, 0.5f));
  thirdLabel->setColor(dream ? Color3B(51, 28, 28) : Color3B(106, 84, 46));
  thirdLabel->setScale(thirdScale);
  thirdLabel->setPosition(thirdX, icon->getPositionY());

  Node* parent = number == 1 ? firstPage : (number == 4 ? secondPage : listNode);
  parent->addChild(menu, kPartZ);
  if (!longWords) parent->addChild(icon, kPartZ);
  parent->addChild(titleLabel, kPartZ);
  parent->addChild(secondLabel, kPartZ);
  parent->addChild(thirdLabel, kPartZ);
  // All parts share one z-order and are drawn in the order they were added, so the cover has to
  // come last to lie over the texts.
  if (entries.covered[index]) {
    Sprite* cover = frame(dream ? "ui_dream_banner_mode_cover.png" : "ui_modeselect_banner_mode_cover.png");
    cover->setPosition(at);
    parent->addChild(cover, kPartZ);
    covers[index] = cover;
  }
}

void SelectModeLayer::clickMode(Ref* sender)
{
  SoundController::PlaySoundWithType(kClickSound);
  GameController* game = GameController::getInstance();
  // A covered second dream entry changes nothing: the tap brings a tip, whose callback closes the
  // panel, and the stored difficulty stays.
  if (sender && sender == items[2] && shownMode == kDreamMode &&
      game->getFinishDifficulty(kNormalMode) < kDreamNightmareNeedsFinished) {
    TipsLayer::createSingle(text("700105"), "", [this] { dismissSelectModeNode(); }, "CENTER")->show();
    return;
  }
  auto* item = dynamic_cast<MenuItemSprite*>(sender);
  if (!item) return;
  // The former choice is still disabled, so the unlocked entries are enabled again before the
  // tapped one is disabled. With 3 unlocked and a change from 2 to 3, entries 1 to 3 are enabled,
  // then 3 is disabled, and 4 stays dead.
  if (items[1]) items[1]->setEnabled(true);
  if (shownMode == kNormalMode) {
    const int unlocked = game->getUnlockDifficulty(kNormalMode);
    for (int k = 2; k <= 4; ++k) {
      if (items[static_cast<size_t>(k)] && unlocked >= k) items[static_cast<size_t>(k)]->setEnabled(true);
    }
  } else if (items[2] && game->getUnlockDifficulty(kDreamMode) >= 2) {
    items[2]->setEnabled(true);
  }
  item->setEnabled(false);
  // The tag is the difficulty number that addEntry gave the item.
  game->setChooseDifficulty(shownMode, item->getTag());
  chosenDifficulty = item->getTag();
  // This only starts the slide; the layer is removed when it ends, so the members used on the next
  // line are still valid.
  dismissSelectModeNode();
  if (gameModeInfer) gameModeInfer->refreshDifficultySign();
}

void SelectModeLayer::clickScroll(Ref*)
{
  SoundController::PlaySoundWithType(kClickSound);
  if (!listNode) return;
  Menu* up = upMenu;
  Menu* down = downMenu;
  Node* first = firstPage;
  Node* second = secondPage;
  if (!isScrolled) {
    // The pressed button is disabled at once and the other is enabled only after the move, so a
    // second press cannot start another scroll within the 0.15 s and shift the list twice.
    downMenu->setEnabled(false);
    // The page that leaves is hidden before the move and the arriving one shown after it, so
    // neither is seen outside the three entry places.
    firstPage->setVisible(false);
    listNode->runAction(Sequence::create(MoveBy::create(0.15f, Vec2(0, entryHeight)), CallFunc::create([=] {
                                           down->setVisible(false);
                                           second->setVisible(true);
                                           up->setVisible(true);
                                           up->setEnabled(true);
                                         }),
                                         nullptr));
    isScrolled = true;
  } else {
    upMenu->setEnabled(false);
    secondPage->setVisible(false);
    listNode->runAction(Sequence::create(MoveBy::create(0.15f, Vec2(0, -entryHeight)), CallFunc::create([=] {
                                           up->setVisible(false);
                                           first->setVisible(true);
                                           down->setVisible(true);
                                           down->setEnabled(true);
                                         }),
                                         nullptr));
    isScrolled = false;
  }
}

bool SelectModeLayer::outsidePanel(const Vec2& point) const
{
  Node* background = selectModeNode ? selectModeNode->getChildByTag(kBackgroundTag) : nullptr;
  // Without a panel no point counts as outside, so there is nothing to dismiss.
  if (!background) return false;
  const Size size = background->getContentSize();
  const Vec2 at = selectModeNode->convertToWorldSpace(background->getPosition());
  // The background is placed by its centre, hence the half sizes. kOutsideRight and kOutsideTop
  // come off the width and height, so they shift only the right and top edges of the area.
  const Rect inside(at.x - size.width / 2, at.y - size.height / 2, size.width - kOutsideRight,
                    size.height - kOutsideTop);
  return !inside.containsPoint(point);
}

void SelectModeLayer::dismissSelectModeNode()
{
  if (!selectModeNode) return;
  const float width = Director::getInstance()->getWinSize().width;
  // A slide in or swing still running would keep moving the panel against the slide out. On a
  // repeated call this also drops the earlier removal, so that only the newest one runs.
  selectModeNode->stopAllActions();
  selectModeNode->runAction(Sequence::create(MoveTo::create(0.1f, Vec2(width, selectModeNode->getPositionY())),
                                             CallFunc::create([this] { removePanel(); }),
                                             nullptr));
}

void SelectModeLayer::removePanel()
{
  // The back key can come while a slide out is under way; whichever call is second finds null and
  // does nothing.
  if (!selectModeNode) return;
  selectModeNode->removeFromParent();
  // Cleared before the layer leaves its parent, because that may release the last reference and
  // destroy this object; no member may be used after it.
  selectModeNode = nullptr;
  // The emptied layer leaves its opener too.
  if (getParent()) removeFromParent();
}
