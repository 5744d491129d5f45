/*
 * Drives the screen that puts a loose stone into a slot. A stone picked in the bag reaches
 * updateTopView, which rebuilds the top panel around it; the training button then goes through
 * trainPressed to trainStoneInSlot, which sets the stone, takes the gold and redraws bag and panel
 * with nothing chosen. Each rebuild refills noFreeSlot and slotItems, and rowTapped and
 * trainPressed read them to decide whether the player has to pick a slot. The top panel has to be
 * created first, since updateTopView returns at once without it.
 */
#include "hero/RaceAttributeTrainLayer.h"

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "data/SaveAction.h"
#include "hero/AttributeStoneData.h"
#include "hero/AttributeStoneManager.h"
#include "hero/StoneBag.h"
#include "hero/StoneDetailBox.h"
#include "hero/StoneTrainingPanels.h"
#include "hero/StoneView.h"
#include "hero/ZevuziDodOrazeru.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <cstdlib>
#include <new>

USING_NS_CC;

namespace {

void showTips(const std::string& textId)
{
  if (TipsLayer* tips = TipsLayer::createSingle(LocalString::getLocalString(textId), "", nullptr, "CENTER")) tips->show();
}

// Null when the key is missing or its value is no list, so callers never read another type as a
// vector. The pointer leads into row and is valid only as long as row is.
const ValueVector* listOf(const ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found != row.end() && found->second.getType() == Value::Type::VECTOR ? &found->second.asValueVector() : nullptr;
}

}  // namespace

RaceAttributeTrainLayer::RaceAttributeTrainLayer()
{
  setName("RaceAttributeTrainLayer");
  for (const char* sheet : {"ui_racetrain.plist", "ui_btn_racetrain.plist", "general_icon_item.plist", "ui_tips.plist",
                            "general_ui_symbol.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  // Set in the constructor so the lift is in place before SlideInUILayer::init runs.
  _panelOffset[UIDirection::TOP].y += StoneTrainingPanels::topPanelLift();
}

RaceAttributeTrainLayer::~RaceAttributeTrainLayer()
{
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_racetrain.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_btn_racetrain.plist");
}

RaceAttributeTrainLayer* RaceAttributeTrainLayer::create()
{
  return autoreleaseIfInit(new (std::nothrow) RaceAttributeTrainLayer(), [](RaceAttributeTrainLayer* layer) { return layer->init(); });
}

std::string RaceAttributeTrainLayer::costText(int rare)
{
  const ValueMap& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
  const auto found = config.find("attributeStoneConsume");
  // Rarity counts from 1: with "100;200;300", rarity 2 reads pieces[1], "200". Rarity 4 or an
  // empty piece gives "0". Values below 1 must leave here, before the cast to size_t and the index
  // rare - 1.
  if (found == config.end() || rare < 1) return "0";
  const auto pieces = GameController::split(found->second.asString(), ";");
  return static_cast<size_t>(rare) <= pieces.size() && !pieces[rare - 1].empty() ? pieces[rare - 1] : "0";
}

// abs drops a sign in the table, so "-200" and "200" both cost 200; trainStoneInSlot does the
// negating when it charges. Text that is no number counts as 0.
int RaceAttributeTrainLayer::costOf(int rare) { return std::abs(std::atoi(costText(rare).c_str())); }

std::string RaceAttributeTrainLayer::slotText(const RaceData& race, int slotKey, bool open)
{
  AttributeStoneManager* stones = AttributeStoneManager::getInstance();
  // A stone in the slot decides the text, whatever open says. An empty result tells the caller to
  // draw no label.
  if (const AttributeStoneData* stone = stones->getStoneInSlot(slotKey)) {
    if (!stone->buff) return {};
    const ValueMap* row = BuffTables::findRow(stone->buff->id);
    const ValueVector* descriptions = row ? listOf(*row, "target_des") : nullptr;
    const ValueVector* kinds = row ? listOf(*row, "des_type") : nullptr;
    if (!descriptions || descriptions->empty() || !kinds) return {};
    // The wording comes from the table row but the numbers from the stone's own buff, so two
    // stones with the same buff id can read differently.
    ValueVector values, values2;
    for (int v : stone->buff->target_value) values.emplace_back(v);
    for (int v : stone->buff->target_value2) values2.emplace_back(v);
    return VornBuffManager::getInstance()->makeAttributeText(*stone->buff, descriptions->front().asString(), values, values2,
                                                             *kinds, 0);
  }
  if (open) return {};
  return SafeFormat::fill(LocalString::getLocalString("5192465"),
                          {StoneTrainingPanels::levelText(stones->getSlotUnlockLevel(race, slotKey))});
}

bool RaceAttributeTrainLayer::init()
{
  if (!SlideInUILayer::init()) return false;
  setCascadeOpacityEnabled(true);
  // A tap outside starts the hiding first and then reports the close, if a callback is set.
  StoneTrainingPanels::listenForOutsideTap(this, [this] {
    hide();
    if (_closeCallback) _closeCallback();
  });
  return true;
}

void RaceAttributeTrainLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  SlideInUILayer::onKeyReleased(keyCode, event);
}

Node* RaceAttributeTrainLayer::createNodeAtDirection(UIDirection direction)
{
  if (direction == UIDirection::TOP) {
    Node* node = StoneTrainingPanels::makeTop(&topBackground, &titleLabel, "5192467", kHelpType);
    // Has to follow makeTop, which fills topBackground. The null stone draws the panel with
    // nothing chosen.
    updateTopView(nullptr);
    return node;
  }
  if (direction == UIDirection::BOTTOM) {
    stoneBag = StoneBag::create(STONE_BAG_TRAIN);
    // detailBox is checked when a stone is tapped, not when the bag is built, so the right panel
    // may be created later than the bottom one.
    stoneBag->setDetailCallback([this](AttributeStoneData* stone) {
      if (detailBox) detailBox->updateView(stone);
    });
    stoneBag->setSelectCallback([this](AttributeStoneData* stone, std::vector<StoneView*>) { updateTopView(stone); });
    return StoneTrainingPanels::makeBottom(stoneBag);
  }
  if (direction == UIDirection::RIGHT) {
    detailBox = StoneDetailBox::create(nullptr);
    return StoneTrainingPanels::makeRight(detailBox);
  }
  return nullptr;
}

void RaceAttributeTrainLayer::updateTopView(AttributeStoneData* stone)
{
  if (!topBackground) return;
  // This destroys the old rows and button, so slotItems and trainButton must be refilled before
  // this call ends; otherwise they would point at freed nodes.
  topBackground->removeAllChildren();
  const Size T = topBackground->getContentSize();
  Sprite* target = Sprite::createWithSpriteFrameName("ui_race_training_banner_target.png");
  target->setPosition(T.width / 2 - 136, 134.5f);
  topBackground->addChild(target);
  Sprite* costBox = Sprite::createWithSpriteFrameName("ui_race_training_filter_bg_3.png");
  costBox->setPosition(T.width / 2 - 136, 198);
  topBackground->addChild(costBox);
  // The button keeps the raw stone pointer until the next rebuild, so the panel must be redrawn
  // before that record goes away.
  Menu* train = StoneTrainingPanels::button("ui_race_training_btn_training.png", "ui_race_training_btn_training_grey.png",
                                            Vec2(T.width * 0.5f - 136, 60), [this, stone] { trainPressed(stone); }, &trainButton);
  trainButton->setName("StoneTrain");
  topBackground->addChild(train, 2);

  const RaceData race = AttributeStoneManager::raceInUse();
  const auto slots = AttributeStoneManager::getInstance()->getRaceSlotMap(race, AttributeStoneManager::kSlotGroup);
  // Starts true and is cleared by the first open slot without a stone. Closed slots do not count:
  // one filled, one closed and one open empty slot give false, the first two alone give true.
  noFreeSlot = true;
  slotItems.clear();
  int i = 0;
  for (const auto& [key, open] : slots) {
    Sprite* normal = Sprite::createWithSpriteFrameName("ui_race_training_attribute_bg_normal.png");
    Sprite* selected = Sprite::createWithSpriteFrameName("ui_race_training_attribute_bg_select.png");
    // Both images start at the item's corner, so the selected one is shifted by half the size
    // difference to sit centred: 200 wide against 210 gives x = -5.
    selected->setPosition((normal->getContentSize().width - selected->getContentSize().width) / 2,
                          (normal->getContentSize().height - selected->getContentSize().height) / 2);
    MenuItemSprite* row = MenuItemSprite::create(normal, selected, Sprite::createWithSpriteFrameName("ui_race_training_attribute_bg_normal.png"));
    // A lambda cannot capture a structured binding before C++20, so the flag goes into a plain
    // variable.
    const bool isOpen = open;
    row->setCallback([this, row, isOpen](Ref*) { rowTapped(row, isOpen); });
    // The tag carries the slot key to trainPressed. Keys must be above 0, because 0 there means
    // that no row is selected.
    row->setTag(key);
    // Rows go down in steps of 34.5: y is 192, then 157.5, then 123.
    const Vec2 at(T.width * 0.5f + 114, 192 - 34.5f * static_cast<float>(i));
    row->setPosition(at);
    Menu* menu = Menu::create(row, nullptr);
    menu->setPosition(Vec2::ZERO);
    topBackground->addChild(menu, 1);
    slotItems.push_back(row);
    if (open && !AttributeStoneManager::getInstance()->getStoneInSlot(key)) noFreeSlot = false;
    const std::string text = slotText(race, key, open);
    if (!text.empty()) {
      Label* label = Label::createWithBMFont("font_text_content.fnt", text);
      label->setScale(0.67f);
      label->setColor(Color3B(191, 173, 141));
      label->setPosition(at);
      topBackground->addChild(label, 3);
    }
    ++i;
  }

  // With a stone the box shows its price, and a tap on the stone view gives it back; without one
  // it shows a hint and the button is disabled. Both labels have the name "CostLabel", so a search
  // by name finds whichever is there.
  if (stone) {
    const Size box = costBox->getContentSize();
    Sprite* gold = Sprite::createWithSpriteFrameName("symbol_gaming_money.png");
    gold->setPosition(0, box.height / 2);
    costBox->addChild(gold);
    Label* cost = Label::createWithBMFont("font-gaming.fnt", costText(stone->rare), TextHAlignment::LEFT);
    cost->setName("CostLabel");
    cost->setScale(0.65f);
    cost->setAdditionalKerning(1);
    cost->setAnchorPoint(Vec2(0, 0.5f));
    cost->setPosition(22, box.height / 2);
    costBox->addChild(cost);
    StoneView* view = StoneView::create(stone, [this](StoneView*) { returnStone(); }, nullptr);
    view->setName("ChosenStone");
    view->setLabelVisible(false);
    view->setPosition(target->getPosition() + Vec2(44, 44));
    topBackground->addChild(view, 2);
  } else {
    trainButton->setEnabled(false);
    Label* hint = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("5192466"));
    hint->setName("CostLabel");
    hint->setScale(0.6f);
    hint->setColor(Color3B(227, 227, 227));
    hint->setPosition(Vec2(costBox->getContentSize() / 2));
    costBox->addChild(hint);
  }
}

void RaceAttributeTrainLayer::returnStone()
{
  updateTopView(nullptr);
  if (!stoneBag) return;
  // Reset ahead of updateView, so the bag is refreshed with no stone chosen.
  stoneBag->selectedUid = -1;
  stoneBag->updateView(STONE_BAG_TRAIN, StoneBag::UPGRADE_MAIN);
  stoneBag->refreshButtons();
  stoneBag->collectSelectedViews();
}

void RaceAttributeTrainLayer::rowTapped(MenuItemSprite* row, bool open)
{
  // Rows can be picked only when all open slots are filled; while one is free, trainPressed finds
  // it by itself.
  if (!open || !noFreeSlot) return;
  SoundController::PlaySoundWithType(StoneTrainingPanels::kTapSound);
  for (MenuItemSprite* item : slotItems) {
    if (item == row) {
      // The menu unselects an item on release, just before its callback, so the highlight has to
      // be set again here to last. The loop leaves one row selected, the one trainPressed will
      // use.
      item->selected();
    } else {
      item->unselected();
    }
  }
}

void RaceAttributeTrainLayer::trainPressed(AttributeStoneData* stone)
{
  SoundController::PlaySoundWithType(StoneTrainingPanels::kTapSound);
  if (!stone) return;
  const RaceData race = AttributeStoneManager::raceInUse();
  // Read again at the press rather than taken from the last drawing. If no open empty slot is
  // found after all, the loop ends and nothing is trained.
  const auto slots = AttributeStoneManager::getInstance()->getRaceSlotMap(race, AttributeStoneManager::kSlotGroup);
  if (!noFreeSlot) {
    for (const auto& [key, open] : slots) {
      if (open && !AttributeStoneManager::getInstance()->getStoneInSlot(key)) {
        (void)trainStoneInSlot(stone, key);
        return;
      }
    }
    return;
  }
  // Reached only with every open slot filled, so the chosen row already holds a stone. That is why
  // this path needs a selected row and a confirmation, while a free slot is filled at once.
  int chosen = 0;
  for (MenuItemSprite* item : slotItems) {
    if (item->isSelected()) chosen = item->getTag();
  }
  if (chosen <= 0) {
    showTips("5192463");
    return;
  }
  // The confirmation is answered later, so it keeps the id and looks the stone up again; a stone
  // no longer found then trains nothing.
  const int haveId = stone->haveId;
  TipsLayer* confirm = TipsLayer::createNormal(LocalString::getLocalString("5192464"), "", [this, haveId, chosen] {
    if (AttributeStoneData* still = AttributeStoneManager::getInstance()->getStoneByUid(haveId)) (void)trainStoneInSlot(still, chosen);
  }, nullptr, "CENTER");
  if (confirm) confirm->show();
}

bool RaceAttributeTrainLayer::trainStoneInSlot(AttributeStoneData* stone, int slotKey)
{
  // The price is fixed before the stone is moved, so it does not depend on what setStoneInSlot
  // does to the record.
  const int cost = costOf(stone->rare);
  GameController* game = GameController::getInstance();
  // No balance check: short gold still trains and leaves the purse at 0.
  {
    SaveAction training;  // the stone in its slot and the price: one commit
    // The slot comes before the gold: a refused slot returns here with nothing charged and the
    // views unchanged.
    if (!AttributeStoneManager::getInstance()->setStoneInSlot(stone->haveId, slotKey)) return false;
    game->addGold(1, -cost);
  }
  // The save scope has ended by now, so bag and panel are redrawn from the finished state, and
  // _actionCallback runs last of all.
  if (stoneBag) {
    stoneBag->selectedUid = -1;
    stoneBag->updateView(STONE_BAG_TRAIN, StoneBag::UPGRADE_MAIN);
    stoneBag->refreshButtons();
    stoneBag->collectSelectedViews();
  }
  updateTopView(nullptr);
  if (_actionCallback) _actionCallback();
  return true;
}
