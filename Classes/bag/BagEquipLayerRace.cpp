/*
 * Builds the race part of the page from the display hero: sign, name, scrolling talents and the
 * buttons of the race's screens. createRaceView is the entry; at its end it adds the exclusive row
 * for a goblin and the rune-block button once that is unlocked. Both take their height from the
 * bag grid, so the grid has to exist first. The row starts hidden, its button toggles it, and its
 * goods views are rebuilt from the equipment manager's exclusive list. The puzzle behind the
 * rune-block button comes from one opener shared by all pages.
 */
#include "bag/BagEquipLayer.h"
#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "items/BagBox.h"
#include "ui/BagUnavailable.h"
#include "hero/PicturealbumManager.h"
#include "hero/SealDetailedAttributesLayer.h"
#include "hero/HeroDetailedAttributesLayer.h"
#include "hero/RaceAttributesDetailsLayer.h"
#include "items/EquipmentManager.h"
#include "items/GoodsDetailBox.h"
#include "items/GoodsView.h"
#include "hero/ZevuziDodOrazeru.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/extension/ScrollView.h"

USING_NS_CC;

namespace {

const Color3B kRaceColour(57, 42, 4);
const Color3B kTalentColour(105, 84, 49);
const Color3B kTalentNameColour(57, 41, 4);
const Color3B kCaptionColour(246, 223, 206);
constexpr int kHumanity = 1;
constexpr int kGoblin = 3;
constexpr int kInDungeon = 2;
constexpr int kRuneBlockInDungeonText = 5192191;
constexpr const char* kRaceLine = "%s:%s";
constexpr float kRowButtonRise = 206.0f;  // the exclusive and rune-block buttons over the grid's centre
constexpr float kPanelBelowButton = 52.0f;
constexpr int kExclusiveZOrder = 1;
constexpr int kExclusiveHighlightZOrder = 10;
constexpr int kTrainingFloor = 31;
constexpr float kListWidth = 254.0f;
constexpr float kListHeight = 150.0f;
constexpr float kTalentIconScale = 0.65f;
constexpr float kTalentTextWidth = 180.0f;
constexpr float kTalentItemWidth = 244.0f;

struct RaceLook {
  const char* sign;
  const char* nameId;
};

// Races 1 to 7; any other id looks like race 2.
RaceLook lookOf(int race)
{
  static const RaceLook looks[] = {{"ui_race_sign_humanity.png", "530001"}, {"ui_race_sign_raccoon.png", "530002"},
                                   {"ui_race_sign_goblin.png", "530003"},   {"ui_race_sign_werewolf.png", "530004"},
                                   {"ui_race_sign_elves.png", "530005"},    {"ui_race_sign_naga.png", "530006"},
                                   {"ui_race_sign_wukong.png", "530007"}};
  // Id 3 reads looks[2], the goblin, while 0 or 8 would fall outside the table and read looks[1],
  // the raccoon.
  return race >= 1 && race <= 7 ? looks[race - 1] : looks[1];
}

// Text is wrapped before it is scaled: the talent width of 180 at a scale of 0.7 gives lines at
// most 126 wide on the panel. A width of 0 leaves the text unwrapped.
Label* makeLabel(const std::string& text, const Color3B& colour, float scale, int width = 0)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::LEFT, width);
  label->setColor(colour);
  label->setScale(scale);
  return label;
}

}  // namespace

void BagEquipLayer::createRaceView()
{
  const Size size = Director::getInstance()->getWinSize();
  // Returning here also skips the exclusive row and the rune-block button made at the end, which
  // is why the methods that use the row check _exclusivePanel for null.
  if (!_displayHero) {
    log("bag: the race view's display hero not found");
    return;
  }
  const RaceData* race = _displayHero->getRaceData();
  // A figure without a race counts as humanity.
  const int raceId = race ? race->race : kHumanity;
  auto* panel = Sprite::createWithSpriteFrameName("ui_race_bg_02.png");
  panel->setAnchorPoint(Vec2(0, 1));
  panel->setPosition(size.width / 2 + 18, size.height - 41 - Director::getInstance()->getSafeAreaRect().origin.y);
  panel->setName("BagRacePanel");
  addChild(panel);
  const Size box = panel->getContentSize();
  const RaceLook look = lookOf(raceId);
  auto* sign = Sprite::createWithSpriteFrameName(look.sign);
  sign->setPosition(62, box.height - 22);
  panel->addChild(sign);
  Label* name = makeLabel(SafeFormat::fill(kRaceLine, {LocalString::getLocalString("530000"), LocalString::getLocalString(look.nameId)}),
                          kRaceColour, 0.9f);
  name->setAnchorPoint(Vec2(0, 0.5f));
  name->setPosition(106, sign->getPositionY());
  name->setName("BagRaceName");
  panel->addChild(name);

  // The talent field is a list of keys joined by semicolons. Humanity shows a fixed text whatever
  // the list holds, and another race with no keys gets neither text nor list.
  const std::vector<std::string> talents = race ? GameController::split(race->talent, ";") : std::vector<std::string>();
  if (raceId == kHumanity) {
    Label* none = makeLabel(LocalString::getLocalString("540004"), kRaceColour, 1.2f);
    none->setPosition(box.width / 2, box.height / 2 - 22);
    none->setName("BagRaceHumanity");
    panel->addChild(none);
  } else if (!talents.empty()) {
    auto* list = Layer::create();
    list->setContentSize(Size(kListWidth, kListHeight));
    list->setAnchorPoint(Vec2(0, 1));
    auto* scroll = extension::ScrollView::create(Size(kListWidth, kListHeight));
    scroll->setDirection(extension::ScrollView::Direction::VERTICAL);
    scroll->getContainer()->addChild(list);
    scroll->setAnchorPoint(Vec2::ZERO);
    scroll->setPosition(18, 6);
    // The delegate is a plain back pointer. The scroll view sits below the page in the node tree,
    // so it normally goes away together with the page.
    scroll->setDelegate(this);
    scroll->setName("BagRaceTalents");
    panel->addChild(scroll);
    // The 14 is a margin of 7 above the first row and 7 below the last. With rows 60 and 50 high,
    // total becomes 74 and then 124, so the rows stand at y -67 and -117: the first reaches up to
    // -7, the second touches it at -67, and 7 remain under the second.
    float total = 14;
    ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
    for (const std::string& key : talents) {
      const ValueMap* row = races->getTalentRow(key);
      // A key without a table row is skipped before anything is added to total, so it leaves no
      // gap in the list.
      if (!row) continue;
      // The row is const, so a column is looked up with find; operator[] would have to insert the
      // missing ones.
      const auto field = [row](const char* name) {
        const auto found = row->find(name);
        return found == row->end() ? std::string() : found->second.asString();
      };
      auto* item = Node::create();
      auto* icon = Sprite::createWithSpriteFrameName(field("icon"));
      icon->setScale(kTalentIconScale);
      Label* title = makeLabel(LocalString::getLocalString(field("name")), kTalentNameColour, 0.7f);
      title->setAnchorPoint(Vec2(0, 1));
      Label* words = makeLabel(races->getTalentDescription(key, true), kTalentColour, 0.7f, kTalentTextWidth);
      words->setAnchorPoint(Vec2(0, 1));
      const float iconWidth = icon->getContentSize().width * icon->getScaleX();
      // A row is as tall as the higher of its two columns. Words 40 high and a title 20 high make
      // 65 with the gap of 5, which wins over an icon 60 high.
      const float height = std::max(words->getContentSize().height * words->getScale() +
                                        title->getContentSize().height * title->getScale() + 5,
                                    icon->getContentSize().height * kTalentIconScale);
      item->setContentSize(Size(kTalentItemWidth, height));
      icon->setPosition(iconWidth / 2, height / 2);
      title->setPosition(iconWidth + 8, height);
      words->setPosition(title->getPositionX(), title->getPositionY() - 25);
      item->addChild(icon);
      item->addChild(title);
      item->addChild(words);
      item->setName("BagRaceTalent_" + key);
      list->addChild(item);
      total += height;
      item->setPosition(0, 7 - total);
    }
    total = std::max(total, kListHeight);
    // A Layer ignores its anchor point when it is positioned, so this puts its origin at the top
    // edge of the content. The rows hang below it at negative y and so land between 0 and total.
    list->setPosition(0, total);
    scroll->setContentSize(Size(list->getBoundingBox().size.width, total));
    // Offset 0 shows the bottom of the content, so a long list is moved down to start at its first
    // talent: a total of 210 gives an offset of -60. A list that fits was raised to exactly 150
    // above and needs no offset.
    if (total > kListHeight) scroll->setContentOffset(Vec2(0, kListHeight - total), false);
  }

  // The race's other screens belong to features that are not there yet.
  struct Button {
    const char* frame;
    const char* captionId;
    const char* what;
    bool shown;
  };
  GameController* state = GameController::getInstance();
  const bool trained = state->getCompleteMaxVornLevel() >= kTrainingFloor;
  const Button buttons[] = {{"ui_tavern_more.png", "521260", "detailed attributes", true},
                            {"ui_tavern_seal.png", "522002", "seals", PicturealbumManager::getInstance()->hasUnlockedSeal()},
                            {"ui_tavern_train.png", "5192467", "race training", trained}};
  const float top = panel->getPositionY();
  for (size_t i = 0; i < std::size(buttons); ++i) {
    const Button& button = buttons[i];
    if (!button.shown) continue;
    // Captured by value, because the click comes long after the local button table is gone.
    const std::string what = button.what;
    auto* item = FrameButton::create(button.frame, [this, what](Ref*) {
      SoundController::PlaySoundWithType(kClickSound);
      if (what == "race training") {
        (void)RaceAttributesDetailsLayer::openForRaceInUse();
        return;
      }
      if (what == "detailed attributes") {
        Scene* running = Director::getInstance()->getRunningScene();
        // The record the panel shows (a preview while one is shown) while the rules object holds a
        // hero; without one the sheet shows no record.
        HeroData* shown = GameLogic::getInstance()->getHero() ? getShownData() : nullptr;
        auto* sheet = HeroDetailedAttributesLayer::create(shown);
        if (running && sheet) running->addChild(sheet, HeroDetailedAttributesLayer::kZOrder);
        return;
      }
      if (what == "seals") {
        Scene* running = Director::getInstance()->getRunningScene();
        auto* seals = SealDetailedAttributesLayer::create();
        if (running && seals) running->addChild(seals, SealDetailedAttributesLayer::kZOrder);
        return;
      }
      BagUnavailable::tell(what);
    });
    item->setName(std::string("BagRace_") + button.what);
    auto* menu = Menu::create(item, nullptr);
    const float height = item->getContentSize().height;
    // The step depends on the index in the table, not on how many buttons are shown. Without the
    // seals button, race training still stands 148 below the first place and the middle place
    // stays empty.
    menu->setPosition(size.width / 2 - 30, top - height / 2 + 14 - 74 * static_cast<float>(i));
    addChild(menu, 2);
    Label* caption = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(button.captionId),
                                             TextHAlignment::CENTER);
    caption->setName(std::string("BagRaceCaption_") + button.what);
    caption->setColor(kCaptionColour);
    caption->setScale(0.55f);
    caption->setPosition(menu->getPositionX(), menu->getPositionY() - 26);
    addChild(caption, 2);
  }
  if (raceId == kGoblin) createExclusivePanel();
  if (state->getUnlockTetris()) createRuneBlockButton();
}

void BagEquipLayer::createExclusivePanel()
{
  const Size size = Director::getInstance()->getWinSize();
  if (_exclusivePanel) _exclusivePanel->removeFromParent();
  _exclusivePanel = Node::create();
  _exclusivePanel->setName("BagExclusivePanel");
  _exclusivePanel->setVisible(false);
  auto* back = Sprite::createWithSpriteFrameName("ui_race_bg.png");
  // With the art and the node both anchored at the lower left corner, the panel's position and
  // content size describe its area directly. exclusiveRect relies on that.
  back->setAnchorPoint(Vec2::ZERO);
  _exclusivePanel->setContentSize(back->getContentSize());
  _exclusivePanel->addChild(back);
  addChild(_exclusivePanel, kExclusiveZOrder);

  auto* toggle = FrameButton::create("ui_race_btn_exclusive.png", [this](Ref*) {
    SoundController::PlaySoundWithType(kClickSound);
    toggleExclusivePanel();
  });
  toggle->setName("BagExclusiveButton");
  auto* menu = Menu::create(toggle, nullptr);
  menu->setPosition(size.width / 2 - 39, getBagBox()->getPositionY() + kRowButtonRise);
  addChild(menu, 2);
  // The row lies under its button, 154 above the grid's position: 206 up to the button and 52 back
  // down.
  _exclusivePanel->setPosition(size.width / 2 + 8, menu->getPositionY() - kPanelBelowButton);

  _exclusiveHighlight = Sprite::createWithSpriteFrameName("ui_banner_equipment_highlight_02.png");
  _exclusiveHighlight->setAnchorPoint(Vec2::ZERO);
  const Size panel = _exclusivePanel->getContentSize();
  const Size frame = _exclusiveHighlight->getContentSize();
  // The highlight is a child of the page rather than of the row, so the centring adds the row's
  // own position. A frame 20 narrower than the row starts 10 to the right of the row's left edge.
  _exclusiveHighlight->setPosition(_exclusivePanel->getPositionX() + (panel.width - frame.width) / 2,
                                   _exclusivePanel->getPositionY() + (panel.height - frame.height) / 2);
  _exclusiveHighlight->setVisible(false);
  addChild(_exclusiveHighlight, kExclusiveHighlightZOrder);

  const Size inside = back->getContentSize();
  auto* sign = Sprite::createWithSpriteFrameName("ui_race_sign_goblin.png");
  sign->setPosition(50, inside.height / 2 + 8);
  back->addChild(sign);
  Label* caption = makeLabel(LocalString::getLocalString("521261"), kRaceColour, 0.6f);
  caption->setPosition(sign->getPositionX(), sign->getPositionY() - 30);
  back->addChild(caption);
  // Comes last because the slots take their height from the panel's content size and are added to
  // the panel.
  refreshExclusiveSlots();
}

// Throws away the old views and makes new ones from the exclusive list. Pointers to the old views
// must not be kept across this call, since clearing the vector drops its hold on them.
void BagEquipLayer::refreshExclusiveSlots()
{
  if (!_exclusivePanel) return;
  for (GoodsView* view : _exclusiveViews) view->removeFromParent();
  _exclusiveViews.clear();
  const float y = _exclusivePanel->getContentSize().height / 2;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(kExclusiveList)) {
    GoodsView* view = GoodsView::create(goods, nullptr);
    if (!view) continue;
    view->setLocked(false);
    // Amulets (part 7) take the second place, rings the first.
    view->setPosition(130 + 87 * (goods->getPart() == 7 ? 1 : 0), y);
    // New views start without the page's lock, so the grey state has to be applied again at each
    // rebuild.
    view->setDisable(locked());
    _exclusivePanel->addChild(view);
    _exclusiveViews.pushBack(view);
  }
}

void BagEquipLayer::toggleExclusivePanel()
{
  if (!_exclusivePanel) return;
  if (_exclusivePanel->isVisible()) {
    _exclusivePanel->setVisible(false);
    // Closing the row may hide the goods being inspected, so the preview returns to the hero's own
    // values and the detail box and selection are cleared. Opening changes nothing but the
    // visibility.
    showHeroAttributes(nullptr);
    if (detailBox()) detailBox()->showGoods(nullptr, 0);
    removeSelectEffect();
  } else {
    _exclusivePanel->setVisible(true);
  }
}


Rect BagEquipLayer::exclusiveRect() const
{
  // A missing or hidden row gives an empty rectangle at the origin. decideDrop also hands over the
  // visibility itself, so its rule does not have to read it from the rectangle.
  if (!_exclusivePanel || !_exclusivePanel->isVisible()) return Rect::ZERO;
  return Rect(_exclusivePanel->getPosition(), _exclusivePanel->getContentSize());
}

static BagEquipLayer::RuneBlockOpener& runeBlockOpener()
{
  // Created on first use, so the opener can be set before a page exists. It belongs to no page and
  // stays in place when one closes.
  static BagEquipLayer::RuneBlockOpener opener;
  return opener;
}

void BagEquipLayer::setRuneBlockOpener(RuneBlockOpener opener) { runeBlockOpener() = std::move(opener); }

void BagEquipLayer::createRuneBlockButton()
{
  const Size size = Director::getInstance()->getWinSize();
  auto* button = FrameButton::create("ui_runeblock_btn_exclusive.png", [this](Ref*) {
    SoundController::PlaySoundWithType(kClickSound);
    if (GameController::getInstance()->getLocation() == kInDungeon) {
      TipsLayer::createSingle(LocalString::getLocalString(std::to_string(kRuneBlockInDungeonText)), "", nullptr, "CENTER")
          ->show();
      return;
    }
    // Calling an empty std::function throws, so a missing opener has to be caught before the page
    // is retained.
    if (!runeBlockOpener()) {
      BagUnavailable::tell("rune-block puzzle");
      return;
    }
    // The page refreshes when the puzzle closes; it is kept alive until then.
    BagEquipLayer* page = this;
    // This retain is paired with the release in the closing callback, so an opener has to run its
    // argument exactly once. Without a run the page would stay in memory, and a second run would
    // release it once too often.
    page->retain();
    runeBlockOpener()([page] {
      // A page closed during the puzzle is still alive through the retain but has no parent, and
      // is then only released. The release comes last because it may destroy the page.
      if (page->getParent()) page->refreshHeroEquipment();
      page->release();
    });
  });
  button->setName("BagRuneBlockButton");
  _runeBlockMenu = Menu::create(button, nullptr);
  _runeBlockMenu->setPosition(size.width / 2 - 239, getBagBox()->getPositionY() + kRowButtonRise);
  addChild(_runeBlockMenu, 2);
}
