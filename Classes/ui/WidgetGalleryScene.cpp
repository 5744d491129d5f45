/*
 * Steps through sample pages, one widget or screen at a time, with made-up data in place of the
 * player's. showPage clears what the last page left, and buildPage makes the node for the next
 * one, which is found again by its name. While the scene is on stage, onEnter has swapped the
 * global goods source for the samples, and onExit puts the earlier one back. init already shows a
 * page before that swap, which suits the tip page because it builds no node and looks up no goods.
 */
#include "ui/WidgetGalleryScene.h"

#include "app/FilterSprite.h"
#include "ui/BillhintLayer.h"
#include "ui/GalleryPanelLayer.h"
#include "ui/GetGoodsLayer.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TotalLayer.h"
#include "ui/WealthStatusBar.h"

USING_NS_CC;

namespace {

// Text ids of the page titles, then of "Next".
const char* const kPageTitles[WidgetGalleryScene::PAGE_COUNT] = {"740101", "740102", "740103", "740104",
                                                                 "740105", "740106", "740107"};
const char* const kNextText = "740108";

// Indexed by Page like the titles, so both lists have to follow the enum's order; pageForName
// matches against these names.
const char* const kPageNames[WidgetGalleryScene::PAGE_COUNT] = {"tip",        "panel",  "wealth", "bill_hint",
                                                                "goods_card", "reward", "filter"};

// Fills the fields common to all samples; the rest keep the defaults of GoodsInfo until the caller
// sets them.
GoodsInfo sample(int id, const std::string& name, const char* icon, int type, int part, int rarity)
{
  GoodsInfo goods;
  goods.goodsId = id;
  goods.name = name;
  goods.iconFrame = icon;
  goods.goodsType = type;
  goods.equipmentPart = part;
  goods.rarity = rarity;
  return goods;
}

RunRewardInfo sampleRun()
{
  RunRewardInfo run;
  run.inDungeon = true;
  run.experienceGained = 340;
  run.levelsGained = 2;
  run.goldGained = 1250;
  run.attack = 3;
  run.life = 12;
  run.mana = 1;
  // Even steps add the sword and odd ones the armour, four of each; with the potion below, the run
  // brings nine goods.
  for (int i = 0; i < 8; ++i) run.goodsIds.push_back(i % 2 ? WidgetGalleryScene::kArmour : WidgetGalleryScene::kSword);
  run.goodsIds.push_back(WidgetGalleryScene::kPotion);
  return run;
}

}  // namespace

StandInGoodsSource& WidgetGalleryScene::sampleGoods()
{
  // One source lives until the program ends, so the address that onEnter installs stays valid. The
  // potion count of 3 is set only when the source is first made, not at each use.
  static StandInGoodsSource goods = [] {
    StandInGoodsSource source;
    source.setCount(kPotion, 3);
    return source;
  }();
  // The records are made again at each use, so their names follow the player's language.
  GoodsInfo sword = sample(kSword, LocalString::getLocalString("740109"), "icon_item_sword.png", 0, 1, 3);
  sword.atkMin = 3;
  sword.atkMax = 7;
  sword.speed = 1.0f;
  sword.score = 120;
  GoodsInfo armour = sample(kArmour, LocalString::getLocalString("740110"), "icon_item_scroll.png", 0, 2, 4);
  armour.defence = 8;
  armour.hp = 40;
  armour.score = 95;
  GoodsInfo potion = sample(kPotion, LocalString::getLocalString("740111"), "icon_item_potion_hp.png", 1, 0, 2);
  potion.description = LocalString::getLocalString("740112");
  for (const GoodsInfo& record : {sword, armour, potion}) goods.addGoods(record);
  return goods;
}

bool WidgetGalleryScene::init()
{
  if (!Scene::init()) return false;
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(40, 44, 52, 255)), -10);
  _title = Label::createWithBMFont("font_title.fnt", "");
  _title->setPosition(win.width / 2, win.height - 40);
  addChild(_title, 2000);
  auto* next = MenuItemLabel::create(Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(kNextText)), [this](Ref*) { nextPage(); });
  auto* menu = Menu::create(next, nullptr);
  menu->setPosition(win.width - 70, 40);
  menu->setName("GalleryMenu");
  addChild(menu, 2000);
  showPage(TIPS);
  return true;
}

void WidgetGalleryScene::onEnter()
{
  Scene::onEnter();
  // Remembered without taking ownership; the earlier source has to stay alive until onExit
  // restores it.
  _previousGoods = GoodsInfoSource::getInstance();
  GoodsInfoSource::setInstance(&sampleGoods());
}

void WidgetGalleryScene::onExit()
{
  GoodsInfoSource::setInstance(_previousGoods);
  Scene::onExit();
}

// Accepts a page's exact name or its number counted from 1: both "wealth" and "3" give index 2.
// Anything else gives -1, which callers have to check before casting to Page.
int WidgetGalleryScene::pageForName(const std::string& name)
{
  for (int page = 0; page < PAGE_COUNT; ++page) {
    if (name == kPageNames[page] || name == std::to_string(page + 1)) return page;
  }
  return -1;
}

Node* WidgetGalleryScene::getPageNode() const { return getChildByName(kPageName); }

void WidgetGalleryScene::showPage(Page page)
{
  if (Node* old = getPageNode()) old->removeFromParentAndCleanup(true);
  // The tip is a direct child of the scene, not of the page node, so removing the page does not
  // take it away.
  if (Node* tip = getChildByName(TipsFlutterManager::kNodeName)) tip->removeFromParentAndCleanup(true);
  // Cancels a tip that has not fired yet; otherwise leaving the tip page at once would let it
  // appear over the next page.
  unschedule("galleryTip");
  _page = page;
  _title->setString(LocalString::getLocalString(kPageTitles[page]));
  // The tip page yields null here, so getPageNode finds nothing while it is shown.
  if (Node* node = buildPage(page)) {
    node->setName(kPageName);
    // The panel goes above ordinary pages but stays under the title and the "Next" menu at 2000,
    // so the gallery can still be paged.
    addChild(node, page == PANEL ? 999 : 1);
  }
  // The tip floats over the running scene, so it waits for the gallery to run.
  if (page == TIPS) {
    scheduleOnce([](float) { TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::GOLD, 0, 250, ""); }, 0.f,
                 "galleryTip");
  }
}

Node* WidgetGalleryScene::buildPage(Page page)
{
  const Size win = Director::getInstance()->getWinSize();
  switch (page) {
    case PANEL: return GalleryPanelLayer::create();
    case WEALTH: {
      auto* node = Node::create();
      const WealthStatusBar::Type types[] = {WealthStatusBar::Type::MODE_1, WealthStatusBar::Type::ORDINARY_SENIOR,
                                             WealthStatusBar::Type::SOUL_CURRENCY};
      // Stacks the bars downwards, 80 points apart: on a window 1136 high they sit at 936, 856 and
      // 776.
      float y = win.height - 200;
      for (WealthStatusBar::Type type : types) {
        auto* bar = WealthStatusBar::create(type);
        bar->setPosition(20, y);
        node->addChild(bar);
        y -= 80;
      }
      return node;
    }
    case BILL_HINT: return BillhintLayer::create(nullptr);
    case GOODS_CARD: {
      auto* screen = Node::create();
      GetGoodsLayer::showInScreen(screen, kSword, false);
      return screen;
    }
    // With no leave callback, the return button skips that step; it still uses up one potion, from
    // whichever goods source is installed at the press.
    case REWARD: return TotalLayer::create(kPotion, sampleRun(), nullptr);
    case FILTER: {
      auto* node = Node::create();
      SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_icon_item.plist");
      const FilterSprite::Matrix filters[] = {FilterSprite::identityMatrix(), FilterSprite::greyMatrix()};
      for (int i = 0; i < 2; ++i) {
        auto* sprite = FilterSprite::createWithSpriteFrameName("icon_item_potion_hp.png");
        sprite->setFilterMat(filters[i]);
        sprite->setScale(2);
        // Places the two sprites at one and two thirds of the width, about 213 and 427 on a window
        // 640 wide, the unchanged one left of the grey one.
        sprite->setPosition(win.width * (i + 1) / 3, win.height / 2);
        node->addChild(sprite);
      }
      return node;
    }
    default: return nullptr;
  }
}

// The remainder wraps the page after the last one back to index 0.
void WidgetGalleryScene::nextPage() { showPage(static_cast<Page>((_page + 1) % PAGE_COUNT)); }
