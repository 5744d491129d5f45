/*
 * Shows the stone grid and leads the player from a main stone to its materials. updateView is the
 * centre: it rebuilds the scroll view and its icons for a bag type and mode, and the change to
 * materials, the feeding and the closing of the filter list all go through it, each followed by
 * refreshButtons. A tap changes either selectedUid or the set of marked icons, and the callbacks
 * tell the owner. Stones come from AttributeStoneManager; icon pointers hold only until the next
 * rebuild, while selectedUid outlives it.
 */
#include "hero/StoneBag.h"

#include "data/DataController.h"
#include "hero/AttributeStoneData.h"
#include "hero/AttributeStoneManager.h"
#include "hero/StoneTrainingPanels.h"
#include "hero/StoneView.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {

constexpr int kTapSound = 140;
// A touch that strays this many points or more from its start no longer counts as a tap.
constexpr float kTapSlop = 10.0f;
// The rarity names have consecutive text ids: rarity r uses this value + r - 1, so rarity 6 uses
// 5192461.
constexpr int kFirstRarityText = 5192456;
constexpr int kRunLocation = 2;

}  // namespace

StoneBag::StoneBag()
{
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Size(707, 352));
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_racetrain.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_general_bag.plist");
}

StoneBag::~StoneBag()
{
  // A custom event listener is not tied to a node, so it has to be removed by hand; otherwise the
  // next gold event would call into a destroyed bag.
  if (goldListener) Director::getInstance()->getEventDispatcher()->removeEventListener(goldListener);
}

StoneBag* StoneBag::create(ATTRIBUTE_STONE_BAG_TYPE type)
{
  return autoreleaseIfInit(new (std::nothrow) StoneBag(), [type](StoneBag* bag) { return bag->init(type); });
}

float StoneBag::gridHeight(size_t count)
{
  // No icons leave just the top margin of 17. Seven icons need 17 + 80 + 6 = 103, and an eighth
  // opens a second row for 183.
  if (count == 0) return 17;
  return 17 + kCell + kCell * static_cast<float>((count - 1) / kPerRow) + 6;
}

bool StoneBag::showsBefore(const AttributeStoneData& a, const AttributeStoneData& b)
{
  const bool slottedA = a.pos > 0;
  const bool slottedB = b.pos > 0;
  // A later key counts only when the earlier ones tie. Equal stones give false both ways, which is
  // the strict order std::stable_sort needs.
  if (slottedA != slottedB) return slottedA;
  if (a.pos != b.pos) return a.pos > b.pos;
  if (a.level != b.level) return a.level > b.level;
  if (a.rare != b.rare) return a.rare > b.rare;
  return a.haveId < b.haveId;
}

// item must not be null, as it is read right after the button is made. The anchor set on it makes
// the given point the middle of the button's bottom edge.
Menu* StoneBag::addButton(const std::string& frame, const std::string& disabledFrame, const Vec2& at,
                          const std::function<void()>& action, MenuItemSprite** item)
{
  Menu* menu = StoneTrainingPanels::button(frame, disabledFrame, at, action, item);
  (*item)->setAnchorPoint(Vec2(0.5f, 0));
  back->addChild(menu, 20);
  return menu;
}

bool StoneBag::init(ATTRIBUTE_STONE_BAG_TYPE type)
{
  if (!Node::init()) return false;
  back = Sprite::createWithSpriteFrameName("ui_race_training_banner_itemlist_back.png");
  // Everything else hangs from this sprite, so init gives up without it.
  if (!back) return false;
  back->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(back);
  const float W = back->getContentSize().width;
  const float H = back->getContentSize().height;
  Sprite* front = Sprite::createWithSpriteFrameName("ui_race_training_banner_itemlist_front.png");
  front->setPosition(W / 2, H / 2);
  // Drawing order inside back: grid 5, this front picture 10, buttons and gold 20, filter arrow
  // 21, open filter list 30. The front therefore covers icons that scroll under its border.
  back->addChild(front, 10);

  filterMenu = addButton("ui_race_training_filter_bg.png", "ui_race_training_filter_bg.png", Vec2(W / 2 - 160, H - 73), [this] {
    SoundController::PlaySoundWithType(kTapSound);
    showFilterNode();
  }, &filterButton);
  filterButton->setName("StoneFilter");
  // The filter's pressed picture is its plain frame, not grown.
  filterButton->setSelectedImage(Sprite::createWithSpriteFrameName("ui_race_training_filter_bg.png"));
  filterArrow = Sprite::createWithSpriteFrameName("ui_race_training_filter_expand.png");
  filterArrow->setAnchorPoint(Vec2(0.5f, 0));
  filterArrow->setPosition(W / 2 - 258, H - 67);
  back->addChild(filterArrow, 21);
  Label* caption = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("5192455"));
  caption->setName("StoneFilterCaption");
  caption->setScale(0.7f);
  caption->setColor(Color3B(194, 182, 164));
  caption->setAnchorPoint(Vec2(0, 0.5f));
  caption->setPosition(40, filterArrow->getContentSize().height / 2);
  filterArrow->addChild(caption);

  putInMenu = addButton("ui_race_training_btn_putin.png", "ui_race_training_btn_putin_grey.png", Vec2(W / 2 + 200, H - 73),
                        [this] { putIn(); }, &putInButton);
  putInButton->setName("StonePutIn");
  // Lies on the same spot as the put-in button; refreshButtons shows at most one of the two.
  devourMenu = addButton("ui_race_training_btn_devour.png", "ui_race_training_btn_devour_grey.png",
                         Vec2(W / 2 + 200, H - 73), [this] { devourSelected(); }, &devourButton);
  devourButton->setName("StoneDevour");

  moneyPanel = Sprite::createWithSpriteFrameName("ui_banner_itemlist_moneyinfo.png");
  moneyPanel->setAnchorPoint(Vec2(0, 0));
  moneyPanel->setPosition(W / 2 - 300, H - 10);
  back->addChild(moneyPanel, 20);
  goldLabel = Label::createWithBMFont("font-gaming.fnt", "9999999", TextHAlignment::LEFT);
  goldLabel->setScale(0.75f);
  goldLabel->setAnchorPoint(Vec2(0, 0.5f));
  goldLabel->setPosition(42, moneyPanel->getContentSize().height * 0.44f);
  goldLabel->setAdditionalKerning(1);
  moneyPanel->addChild(goldLabel);
  GameController* game = GameController::getInstance();
  // shownGold is still 0 here, so the first amount appears without a floating change.
  setGold(game->getLocation() == kRunLocation ? game->getGold(game->getChooseVornMode()) : game->getGold(1));
  goldListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener("SET_GOLD_EVENT", [this](EventCustom* event) {
    // The event carries a pointer to the new amount, which is read at once and not kept; an event
    // without data is ignored.
    if (event->getUserData()) setGold(*static_cast<int*>(event->getUserData()));
  });

  // Must come before refreshButtons, which reads the bag type, the mode and the marked icons set
  // here.
  updateView(type, UPGRADE_MAIN);
  refreshButtons();
  return true;
}

// Looked up from the id on each call, so no stone pointer is kept across a feeding. Callers must
// allow for null.
AttributeStoneData* StoneBag::mainStone() const { return AttributeStoneManager::getInstance()->getStoneByUid(selectedUid); }

std::vector<int> StoneBag::selectedUids() const
{
  std::vector<int> uids;
  // Reads the ids through the icons, so it has to run before a rebuild removes them.
  for (StoneView* view : selectedViews) uids.push_back(view->getStone()->haveId);
  return uids;
}

void StoneBag::reportSelection()
{
  // The callback gets its own copy of the list, but the icons in it last only until the next
  // updateView.
  if (selectCallback) selectCallback(mainStone(), selectedViews);
}

// Replaces the whole grid. Any StoneView pointer taken earlier must not be used afterwards.
void StoneBag::updateView(ATTRIBUTE_STONE_BAG_TYPE type, UpgradeType mode)
{
  bagType = type;
  upgradeType = mode;
  // The selection frame is a child of the old container, so it is taken out while its pointer is
  // still good, before the scroll view goes.
  if (selectionFrame) selectionFrame->removeFromParent();
  if (scrollView) scrollView->removeFromParent();
  const float W = back->getContentSize().width;
  Node* container = Node::create();
  container->setContentSize(Size(kViewWidth, kViewHeight));
  container->setAnchorPoint(Vec2(0, 1));
  scrollView = extension::ScrollView::create(Size(kViewWidth, kViewHeight), container);
  scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  scrollView->setAnchorPoint(Vec2::ZERO);
  scrollView->setPosition(W / 2 - kViewWidth / 2, 35);
  scrollView->setDelegate(this);
  back->addChild(scrollView, 5);
  selectionFrame = Sprite::createWithSpriteFrameName("ui_race_training_banner_select.png");
  // Stays hidden until a tap on a main stone places it.
  selectionFrame->setVisible(false);
  container->addChild(selectionFrame, 100);

  views.clear();
  const int filter = DataController::getStoneFilterQuality();
  // Materials are loose stones other than the main one, because a slotted stone or the stone being
  // fed must not be offered. The devour bag's main stage filters nothing and so lists slotted
  // stones too; the training bag lists loose ones only.
  const bool devourMaterials = bagType == STONE_BAG_DEVOUR && mode == UPGRADE_MATERIAL;
  for (AttributeStoneData* stone : AttributeStoneManager::getInstance()->getBagStones()) {
    bool shown = true;
    if (devourMaterials) {
      shown = stone->isLoose() && stone->haveId != selectedUid;
    } else if (bagType == STONE_BAG_TRAIN) {
      shown = stone->isLoose() && (mode != UPGRADE_MATERIAL || stone->haveId != selectedUid);
    }
    if (!shown) continue;
    // The mode is captured by value, so an icon keeps acting in the mode it was built for.
    StoneView* view = StoneView::create(stone, [this, mode](StoneView* tapped) { tapIcon(tapped, mode); }, scrollView);
    container->addChild(view);
    // The saved filter marks materials in advance: with 2, rarities 1 and 2 start marked. With 0
    // nothing is marked, as the filter's rarities start at 1.
    if (devourMaterials && stone->rare <= filter) view->setSelected(true);
    views.push_back(view);
  }
  // Runs before the sort, so the marked icons are listed in bag order. The callback must not rely
  // on icon positions, which are set further down.
  collectSelectedViews();
  reportSelection();

  const float height = gridHeight(views.size());
  // Only the pointers are reordered; the icons are already children of the container and get their
  // places from the new index.
  std::stable_sort(views.begin(), views.end(),
                   [](StoneView* a, StoneView* b) { return showsBefore(*a->getStone(), *b->getStone()); });
  for (size_t i = 0; i < views.size(); ++i) {
    // Rows run downwards from 0: index 8 is column 1 of row 1, at (85 + 80, -80).
    views[i]->setPosition(85 + kCell * static_cast<float>(i % kPerRow), -kCell * static_cast<float>(i / kPerRow));
  }
  // A grid shorter than the view is treated as 245 high, so that its first row still starts at the
  // top.
  const float h = std::max(height, kViewHeight);
  container->setContentSize(Size(container->getContentSize().width, height));
  container->setPosition(0, h);
  scrollView->setContentSize(Size(container->getContentSize().width, h));
  // Opens a long grid at its first row: 22 icons are 343 high, which gives an offset of 245 - 343
  // = -98.
  if (h > kViewHeight) scrollView->setContentOffset(Vec2(0, kViewHeight - h), false);
}

// In the devour bag's material stage a tap toggles a mark; in the other cases it picks the main
// stone.
void StoneBag::tapIcon(StoneView* view, UpgradeType mode)
{
  if (bagType == STONE_BAG_DEVOUR && mode == UPGRADE_MATERIAL) {
    // Asks about the stones marked so far, without the tapped one. Once they are enough for the
    // level cap, more marks are refused, but a mark can still be taken off.
    const bool full = AttributeStoneManager::getInstance()->wouldReachLevelCap(selectedUid, selectedUids());
    if (view->isSelected() || !full) {
      view->setSelected(!view->isSelected());
      collectSelectedViews();
      reportSelection();
    } else {
      if (TipsLayer* tips = TipsLayer::createSingle(LocalString::getLocalString("5192462"), "", nullptr, "CENTER")) tips->show();
      // A refused tap leaves the marks, the buttons and the detail box as they were.
      return;
    }
  } else {
    selectedUid = view->getStone()->haveId;
    // An icon's position is its top right corner, so half a side left and down is its centre.
    selectionFrame->setPosition(view->getPosition() - Vec2(StoneView::kSize / 2, StoneView::kSize / 2));
    selectionFrame->setVisible(true);
  }
  refreshButtons();
  if (detailCallback) detailCallback(AttributeStoneManager::getInstance()->getStoneByUid(view->getStone()->haveId));
}

void StoneBag::refreshButtons()
{
  // Hides everything first, so that each case below only has to name what it shows.
  for (Node* node : std::initializer_list<Node*>{putInMenu, devourMenu, filterArrow, filterMenu, moneyPanel}) node->setVisible(false);
  const AttributeStoneData* main = mainStone();
  // False without a main stone as well, which keeps the put-in button disabled until a fitting
  // stone is picked.
  const bool slottable = main && main->stoneType == AttributeStoneData::kSlottable;
  if (bagType == STONE_BAG_DEVOUR && upgradeType == UPGRADE_MAIN) {
    putInMenu->setVisible(true);
    putInButton->setEnabled(slottable);
  } else if (bagType == STONE_BAG_DEVOUR) {
    devourMenu->setVisible(true);
    filterArrow->setVisible(true);
    filterMenu->setVisible(true);
    // Relies on collectSelectedViews having run since the last change of a mark.
    devourButton->setEnabled(!selectedViews.empty());
  } else {
    moneyPanel->setVisible(true);
    if (upgradeType == UPGRADE_MAIN) {
      putInMenu->setVisible(true);
      putInButton->setEnabled(slottable);
    }
  }
}

void StoneBag::collectSelectedViews()
{
  selectedViews.clear();
  for (StoneView* view : views) {
    if (view->isSelected()) selectedViews.push_back(view);
  }
}

// Moves on to the material stage. selectedUid stays, and updateView uses it to leave the main
// stone out of the grid. The selection callback runs in updateView and again at the end, so it
// must bear repeated calls.
void StoneBag::putIn()
{
  SoundController::PlaySoundWithType(kTapSound);
  updateView(bagType, UPGRADE_MATERIAL);
  refreshButtons();
  reportSelection();
}

void StoneBag::devourSelected()
{
  SoundController::PlaySoundWithType(kTapSound);
  // The ids are gathered from the icons before updateView removes them.
  AttributeStoneManager::getInstance()->devour(selectedUid, selectedUids());
  updateView(bagType, upgradeType);
  refreshButtons();
  reportSelection();
  // Comes last, so the listener finds the grid already rebuilt.
  if (devourCallback) devourCallback();
}

void StoneBag::showFilterNode()
{
  // A list already open is replaced; the grid stays as it is.
  if (filterListener) getEventDispatcher()->removeEventListener(filterListener);
  if (filterNode) filterNode->removeFromParent();
  const float W = back->getContentSize().width;
  const float H = back->getContentSize().height;
  filterNode = Node::create();
  back->addChild(filterNode, 30);
  filterBackground = Sprite::createWithSpriteFrameName("ui_race_training_filter_bg_2.png");
  filterBackground->setAnchorPoint(Vec2(0.5f, 1));
  filterBackground->setPosition(W / 2 - 160, H - 66);
  filterNode->addChild(filterBackground);
  const Size size = filterBackground->getContentSize();
  checkBoxes.clear();
  for (int r = 1; r <= kRarities; ++r) {
    // Rows are 37 points apart, counted from the top: rarity 1 lies 30 below the edge, rarity 6
    // lies 30 + 185 = 215 below it.
    const float y = size.height - 30 - 37 * static_cast<float>(r - 1);
    Sprite* quality = Sprite::createWithSpriteFrameName("ui_race_training_quality_" + std::to_string(r) + ".png");
    quality->setPosition(20, y);
    filterBackground->addChild(quality);
    Label* label = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(kFirstRarityText + r - 1)));
    label->setScale(0.6f);
    label->setColor(Color3B(57, 45, 23));
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(38, y);
    filterBackground->addChild(label);
    Sprite* check = Sprite::createWithSpriteFrameName("ui_race_training_check_bg.png");
    // The tag carries the rarity; refreshChecks and filterTapped read it back.
    check->setTag(r);
    check->setPosition(size.width - 35, y);
    filterBackground->addChild(check);
    checkBoxes.push_back(check);
  }
  refreshChecks();
  filterListener = EventListenerTouchOneByOne::create();
  // While the list is open it takes the touches that reach it from anywhere on the screen, so a
  // tap outside closes it without also hitting an icon.
  filterListener->setSwallowTouches(true);
  filterListener->onTouchBegan = [this](Touch* touch, Event*) {
    filterTapPending = true;
    filterTouchStart = touch->getLocation();
    return true;
  };
  filterListener->onTouchMoved = [this](Touch* touch, Event*) {
    // Never set back during the touch, so a drag that returns to its start is still no tap.
    if (touch->getLocation().distance(filterTouchStart) >= kTapSlop) filterTapPending = false;
  };
  filterListener->onTouchEnded = [this](Touch* touch, Event*) {
    if (!filterTapPending) return;
    filterTapped(filterBackground->convertToNodeSpace(touch->getLocation()));
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(filterListener, filterBackground);
}

void StoneBag::refreshChecks()
{
  const int saved = DataController::getStoneFilterQuality();
  for (Sprite* check : checkBoxes) {
    // At most one box is ticked; a saved 0 leaves all of them blank.
    check->setSpriteFrame(check->getTag() == saved ? "ui_race_training_check.png" : "ui_race_training_check_bg.png");
  }
}

void StoneBag::filterTapped(const Vec2& point)
{
  for (Sprite* check : checkBoxes) {
    const Size size = check->getContentSize();
    // The boxes are anchored at their centre, and the point is in the same space, that of the
    // list's background.
    const Rect area(check->getPositionX() - size.width / 2, check->getPositionY() - size.height / 2, size.width, size.height);
    if (!area.containsPoint(point)) continue;
    // Tapping the ticked box clears the filter: with 3 saved, a tap on 3 saves 0 and a tap on 5
    // saves 5.
    DataController::setStoneFilterQuality(check->getTag() == DataController::getStoneFilterQuality() ? 0 : check->getTag());
  }
  refreshChecks();
  const Size size = filterBackground->getContentSize();
  // Must stay last, because closing clears filterBackground and the boxes. A tap inside the list
  // keeps it open, and the grid follows the new filter only on closing.
  if (!Rect(0, 0, size.width, size.height).containsPoint(point)) hideFilterNode();
}

void StoneBag::hideFilterNode()
{
  if (filterListener) getEventDispatcher()->removeEventListener(filterListener);
  // The pointers are cleared because showFilterNode tests them to decide whether an old list has
  // to go.
  filterListener = nullptr;
  if (filterNode) filterNode->removeFromParent();
  filterNode = nullptr;
  filterBackground = nullptr;
  checkBoxes.clear();
  // In the material stage this marks icons anew by the saved filter, so marks set by hand are
  // lost.
  updateView(bagType, upgradeType);
  refreshButtons();
}

void StoneBag::setGold(int amount)
{
  if (shownGold != 0) {
    const Vec2 from(moneyPanel->getPositionX() + goldLabel->getPositionX(),
                    moneyPanel->getPositionY() + moneyPanel->getContentSize().height / 2);
    // Must run before shownGold is overwritten, as the change is counted from the old amount: 500
    // to 450 floats up as -50.
    animateForModified(amount - shownGold, from, from + Vec2(0, moneyPanel->getContentSize().height));
  }
  shownGold = amount;
  goldLabel->setString(MyUtil::getAdjustedNumberStringB(shownGold));
}

void StoneBag::animateForModified(int difference, const Vec2& from, const Vec2& to)
{
  // to_string writes the minus itself; only the plus has to be added.
  const std::string text = difference > 0 ? "+" + std::to_string(difference) : std::to_string(difference);
  Label* label = Label::createWithBMFont("font-gaming.fnt", text);
  label->setName("GoldChange");
  label->setColor(difference > 0 ? Color3B(172, 198, 53) : Color3B(206, 86, 86));
  label->setScale(0.75f);
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setAdditionalKerning(1);
  label->setPosition(from);
  addChild(label, 40);
  // Rises for 0.35 seconds, then fades for as long, then removes itself, so no pointer is kept and
  // several changes may float at once.
  label->runAction(Sequence::create(MoveTo::create(0.35f, to), FadeOut::create(0.35f), RemoveSelf::create(), nullptr));
}
