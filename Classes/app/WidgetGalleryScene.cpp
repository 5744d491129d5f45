/*
 * Builds demo pages and swaps them one by one in a scene with a fixed title and a button that
 * moves on. showPage takes out the previous page, a tip on show and a tip still pending, then has
 * buildPage make the next node and adds it under kPageName, by which getPageNode finds it again.
 * init sets up the display heroes and the basic game sources before the first page, because the
 * widgets read from them. The order of the Page enum ties the parts together: it indexes the title
 * and name tables and gives the offsets into the card and cherub galleries.
 */
#include "app/WidgetGalleryScene.h"

#include "app/GameWiring.h"

#include "actors/BattleGalleryPage.h"
#include "actors/Hero.h"
#include "ui/FilterSprite.h"
#include "battle/SkillData.h"
#include "dungeon/views/GameItemLayer.h"
#include "hero/CompetenceLayer.h"
#include "hero/CompetenceManager.h"
#include "hero/UnlockHeroesLayer.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsGalleryPage.h"
#include "items/GoodsGrant.h"
#include "items/ItemData.h"
#include "items/ItemsGoodsSource.h"
#include "monsters/cards/CardGallery.h"
#include "pets/CherubGallery.h"
#include "pets/PetGalleryPage.h"
#include "ui/BillhintLayer.h"
#include "ui/GalleryPanelLayer.h"
#include "ui/GetGoodsLayer.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TotalLayer.h"
#include "ui/WealthStatusBar.h"

#include <cmath>

USING_NS_CC;

namespace {

// Text ids of the page titles, then of "Next".
const char* const kPageTitles[WidgetGalleryScene::PAGE_COUNT] = {"740101", "740102", "740103", "740104",
                                                                 "740105", "740106", "740107", "740113",
                                                                 "740150", "740151", "740152", "740154",
                                                                 "740155", "740156", "560001", "560011",
                                                                 "560104", "560021", "560113", "909020",
                                                                 "909021", "909022", "909023", "910009"};
const char* const kNextText = "740108";

// Same order as Page. An entry left out would be a null pointer, and comparing a std::string with
// that in pageForName is undefined.
const char* const kPageNames[WidgetGalleryScene::PAGE_COUNT] = {"tip",        "panel",  "wealth", "bill_hint",
                                                                "goods_card", "reward", "filter", "item_bar",
                                                                "battle",     "buffs",  "damage", "goods",
                                                                "hero_unlock", "competence", "cards", "card_picker",
                                                                "card_refine", "card_obtained", "codex",
                                                                "cherubs", "cherub_growth", "cherub_choice", "cherub_box", "pets"};

// Declared ahead because sampleRun needs it before its definition.
ItemData* sampleItem(int goodsId, int count);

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
  // The goods as the bag would hold them: a strengthened, locked armour and a stack of potions.
  auto* manager = EquipmentManager::getInstance();
  // Even i gives the sword and odd i the armour, four of each; i = 1 is the one piece that is
  // strengthened and marked. A piece that cannot be created is left out, so the list can be
  // shorter than eight.
  for (int i = 0; i < 8; ++i) {
    GoodsData* gear = manager->createGoodsData(1, i % 2 ? WidgetGalleryScene::kArmour : WidgetGalleryScene::kSword, false, false);
    if (!gear) continue;
    if (i == 1) {
      gear->setStrengthenLevel(3);
      gear->setStoredMarks(false, false, true, false);
    }
    run.goods.push_back(goodsgrant::rewardGoods(gear));
  }
  if (ItemData* potions = sampleItem(WidgetGalleryScene::kPotion, 5)) run.goods.push_back(goodsgrant::rewardGoods(potions));
  return run;
}

// Null when the item cannot be created, so callers check the result before using it.
ItemData* sampleItem(int goodsId, int count)
{
  ItemData* item = ItemData::create(1, goodsId);
  if (item) item->setHaveNumRaw(count);
  return item;
}

SkillData* sampleSkill(int skillId)
{
  SkillData* skill = SkillData::create(skillId);
  if (skill) skill->setLevel(1);
  return skill;
}

// The bar with two items, a skill and an empty slot; its list with every kind of entry.
GameItemLayer* sampleItemBar()
{
  GameItemLayer::Preview preview;
  ItemData* potion = sampleItem(WidgetGalleryScene::kPotion, 5);
  ItemData* breaker = sampleItem(90022, 2);
  SkillData* jump = sampleSkill(2023);
  // The number beside each pointer is 2 for an item, 3 for a skill and 0 for an empty slot. The
  // potion, breaker and jump objects also go into the entries below, so slot and list share one
  // object.
  preview.slots = {{potion, 2}, {jump, 3}, {nullptr, 0}, {breaker, 2}};
  preview.entries = {{potion, 2}, {sampleItem(90002, 3), 2}, {sampleItem(90003, 1), 2}, {sampleItem(90004, 12), 2}, {breaker, 2}};
  for (int id : {2019, 2020, 2022}) preview.entries.push_back({sampleSkill(id), 3});
  preview.entries.push_back({jump, 3});
  // An entry whose item or skill could not be created is marked 0, like the empty slot.
  for (auto& entry : preview.entries) {
    if (!entry.first) entry.second = 0;
  }
  return GameItemLayer::createPreview(preview);
}

}  // namespace

bool WidgetGalleryScene::init()
{
  // The pages show display heroes without the game's wiring.
  Hero::installAsDisplayFigures();
  if (!Scene::init()) return false;
  // The widgets read the game state and the goods through the sources the game installs.
  GameWiring::installBasics();
  const Size win = Director::getInstance()->getWinSize();
  // The background lies at -10, pages at 1 or 999, title and button at 2000, so the page node
  // stays below the button that leads on.
  addChild(LayerColor::create(Color4B(40, 44, 52, 255)), -10);
  _title = Label::createWithBMFont("font_title.fnt", "");
  _title->setPosition(win.width / 2, win.height - 40);
  addChild(_title, 2000);
  auto* next = MenuItemLabel::create(Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(kNextText)), [this](Ref*) { nextPage(); });
  auto* menu = Menu::create(next, nullptr);
  menu->setPosition(win.width - 70, 40);
  menu->setName("GalleryMenu");
  addChild(menu, 2000);
  // Comes last because showPage writes to _title, which must exist by then.
  showPage(TIPS);
  return true;
}

// The number in the text counts from 1 but the result counts from 0: "3" and "wealth" both return
// 2, while "0" and "25" return -1.
int WidgetGalleryScene::pageForName(const std::string& name)
{
  for (int page = 0; page < PAGE_COUNT; ++page) {
    if (name == kPageNames[page] || name == std::to_string(page + 1)) return page;
  }
  return -1;
}

// Null while the tips page is up, since that page adds no node of its own.
Node* WidgetGalleryScene::getPageNode() const { return getChildByName(kPageName); }

void WidgetGalleryScene::showPage(Page page)
{
  if (Node* old = getPageNode()) old->removeFromParentAndCleanup(true);
  if (Node* tip = getChildByName(TipsFlutterManager::kNodeName)) tip->removeFromParentAndCleanup(true);
  // Cancels a tip that has not fired yet; otherwise turning the page quickly would let it appear
  // over the next one.
  unschedule("galleryTip");
  _page = page;
  _title->setString(LocalString::getLocalString(kPageTitles[page]));
  // A null node is allowed: the title still changes and the page area stays empty.
  if (Node* node = buildPage(page)) {
    node->setName(kPageName);
    addChild(node, page == PANEL ? 999 : 1);
  }
  // The tip floats over the running scene, so it waits for the gallery to run.
  if (page == TIPS) {
    scheduleOnce([](float) { TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::GOLD, 0, 250, ""); }, 0.f,
                 "galleryTip");
  }
}

// Returns a node that is not yet in the scene; showPage names and adds it. Null means there is
// nothing to add.
Node* WidgetGalleryScene::buildPage(Page page)
{
  const Size win = Director::getInstance()->getWinSize();
  switch (page) {
    case PANEL: return GalleryPanelLayer::create();
    case WEALTH: {
      auto* node = Node::create();
      const WealthStatusBar::Type types[] = {WealthStatusBar::Type::MODE_1, WealthStatusBar::Type::ORDINARY_SENIOR,
                                             WealthStatusBar::Type::SOUL_CURRENCY};
      // Bars are stacked downwards in steps of 80: with a height of 640 they stand at 440, 360 and
      // 280.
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
      // When the goods source does not know the sword, the page is an empty node rather than null.
      if (auto sword = ItemsGoodsSource::getInstance()->findGoods(kSword)) GetGoodsLayer::showInScreen(screen, *sword, false);
      return screen;
    }
    case REWARD: return TotalLayer::create(kPotion, sampleRun(), nullptr);
    case FILTER: {
      auto* node = Node::create();
      // The frames must be in the cache before the sprites below are created by frame name.
      SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_icon_item.plist");
      const FilterSprite::Matrix filters[] = {FilterSprite::identityMatrix(), FilterSprite::greyMatrix()};
      // The sprites stand at one and two thirds of the width: for 1136 that is 378.67 and 757.33,
      // rounded to 379 and 757.
      for (int i = 0; i < 2; ++i) {
        auto* sprite = FilterSprite::createWithSpriteFrameName("icon_item_potion_hp.png");
        sprite->setFilterMat(filters[i]);
        sprite->setScale(2);
        // Whole points, so both sprites sample their picture alike.
        sprite->setPosition(std::round(win.width * (i + 1) / 3), std::round(win.height / 2));
        node->addChild(sprite);
      }
      return node;
    }
    case ITEM_BAR: {
      // Raised clear of the gallery's own button.
      GameItemLayer* itemBar = sampleItemBar();
      if (itemBar) itemBar->setPositionY(90);
      return itemBar;
    }
    case BATTLE: return BattleGalleryPage::createBattle();
    case BUFFS: return BattleGalleryPage::createBuffs();
    case DAMAGE: return BattleGalleryPage::createDamage();
    case GOODS: return GoodsGalleryPage::create();
    case HERO_UNLOCK: {
      // The record is a local, so its address is valid only during the create call below.
      RaceData werewolf;
      werewolf.race = ZevuziDodOrazeru::kWerewolfRace;
      werewolf.spine = "werewolf";
      return UnlockHeroesLayer::create(&werewolf, false);
    }
    case COMPETENCE:
      CompetenceManager::getInstance()->refreshPrivileges();
      return CompetenceLayer::create();
    case CARDS: case CARD_PICKER: case CARD_REFINE: case CARD_OBTAINED: case CODEX:
      // The offset from CARDS becomes the gallery's own page number: CARD_REFINE is 16 and CARDS
      // 14, which gives 2. These five pages must stay together and in the order of
      // CardGallery::Page.
      return CardGallery::buildPage(static_cast<CardGallery::Page>(page - CARDS));
    case CHERUBS: case CHERUB_GROWTH: case CHERUB_CHOICE: case CHERUB_BOX:
      // Same mapping from CHERUBS: CHERUB_BOX is 22 and CHERUBS 19, which gives 3.
      return CherubGallery::buildPage(static_cast<CherubGallery::Page>(page - CHERUBS));
    case PETS: return PetGalleryPage::create();
    // TIPS ends here; showPage schedules its tip instead.
    default: return nullptr;
  }
}

// Wraps round after the last page: PETS is 23, and 24 % 24 is 0, the tips page.
void WidgetGalleryScene::nextPage() { showPage(static_cast<Page>((_page + 1) % PAGE_COUNT)); }
