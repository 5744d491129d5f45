/*
 * Builds the page where a cherub is levelled up or raised a star, and pays for it in gold. Three
 * parts hang under one root and are rebuilt rather than updated: the select node, the grow node
 * and the box of materials. They share _current and _materials; a new choice or a finished change
 * resets both and rebuilds the three parts, while a pick in the box rebuilds the grow node alone.
 * The store decides which grow view fits and carries out the change, which reaches it as a
 * callback through the cost row's button.
 */
#include "pets/CherubUpgradeLayer.h"

#include "data/SaveAction.h"
#include "pets/CherubAttributeCell.h"
#include "pets/CherubBoxLayer.h"
#include "pets/CherubDataManager.h"
#include "pets/CherubHeadCell.h"
#include "pets/CherubSelectLayer.h"
#include "pets/CherubUi.h"
#include "state/GameController.h"
#include "ui/GuideHooks.h"
#include "ui/HelperLayer.h"

#include "cocos2d/effects/ProgressTimer.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr const char* kNotEnoughGold = "700019";
constexpr const char* kNotSaved = "909010";
const Size kAttributeCellSize(200, 134);

// A bar of the level-up view, filled from the left.
ProgressTimer* bar(const char* frame, float percentage)
{
  ProgressTimer* timer = ProgressTimer::create(cherubui::sprite(frame));
  timer->setType(ProgressTimer::Type::BAR);
  // The midpoint at x 0 pins the left edge, and the rate (1, 0) lets only the width change, so a
  // percentage of 25 shows the left quarter at full height.
  timer->setMidpoint(Vec2::ZERO);
  timer->setBarChangeRate(Vec2(1, 0));
  timer->setAnchorPoint(Vec2::ZERO);
  timer->setPercentage(percentage);
  return timer;
}

}  // namespace

CherubUpgradeLayer* CherubUpgradeLayer::create()
{
  return autoreleaseIfInit(new (std::nothrow) CherubUpgradeLayer(), [](CherubUpgradeLayer* page) { return page->init(); });
}

CherubUpgradeLayer::~CherubUpgradeLayer() = default;

bool CherubUpgradeLayer::init()
{
  if (!Node::init()) return false;
  setName("CherubUpgradeLayer");
  // The sheets come before createView because the views ask for their sprites by frame name.
  cherubui::loadSheets({"race.plist", "turntable.plist", "game_ui_angel.plist", "game_ui_angel_btn.plist", "ui_angel_icon.plist", "ui_tips.plist",
                        "general_ui_symbol.plist", "game_ui_package_reward.plist"});
  createView();
  return true;
}

void CherubUpgradeLayer::createView()
{
  _root = Node::create();
  _root->setContentSize(Size(kWidth, kHeight));
  setContentSize(_root->getContentSize());
  addChild(_root);
  Menu* help = cherubui::button("ui_btn_help.png", "HelpButton", [] {
    cherubui::playSound(cherubui::kTapSound);
    cherubui::addToRunningScene(HelperLayer::create(HELPER_CHERUB));
  });
  help->setPosition(kWidth - 113, kHeight - 92);
  _root->addChild(help, 100);
  // No cherub is chosen yet on the first build, so the select node shows the add sign, the grow
  // node an empty panel and the box gets no pick callback.
  createSelectNode();
  refreshGrowNode();
  createCherubBoxNode();
  // The guide needs the select node's world position, so it waits until shortly after the page has
  // been built instead of running inside init.
  scheduleOnce([this](float dt) { showGuide(dt); }, 0.01f, "guide");
}

void CherubUpgradeLayer::choose(CherubData* cherub)
{
  _current = cherub;
  // The old picks must go before refreshGrowNode, which computes experience, slots and cost from
  // _materials; createCherubBoxNode clears them again, but only after the grow node is built.
  _materials.clear();
  createSelectNode();
  refreshGrowNode();
  createCherubBoxNode();
}

void CherubUpgradeLayer::createSelectNode()
{
  if (_selectNode) _selectNode->removeFromParent();
  _selectNode = Node::create();
  _selectNode->setName("select");
  _selectNode->setPosition(kWidth / 2, kHeight - 246);
  _root->addChild(_selectNode);
  // The callback reads _current when tapped, so the dialog opens with the cherub chosen at that
  // moment, and its pick comes back through choose().
  Menu* seal = cherubui::button("ui_angel_seal_bg.png", "ChooseCherubButton", [this] {
    cherubui::playSound(cherubui::kTapSound);
    cherubui::addToRunningScene(CherubSelectLayer::create(_current, [this](CherubData* picked) { choose(picked); }));
  }, false);
  seal->setPosition(Vec2::ZERO);
  _selectNode->addChild(seal);
  if (_current) {
    CherubHeadCell* cell = CherubHeadCell::create(_current, nullptr, nullptr);
    cell->setName("head");
    cell->setPosition(-4, -5);
    _selectNode->addChild(cell);
    Sprite* nameBack = cherubui::sprite("ui_angel_name_bg.png");
    nameBack->setPosition(cell->getPositionX(), cell->getPositionY() - 50);
    _selectNode->addChild(nameBack);
    Label* name = cherubui::label("font_text_content.fnt", _current->name, 0.6f, cherubui::kBrightWhite);
    name->setName("name");
    name->setPosition(nameBack->getContentSize().width / 2, nameBack->getContentSize().height / 2);
    nameBack->addChild(name);
  } else {
    Sprite* add = cherubui::sprite("ui_angel_btn_add.png");
    add->setName("add");
    add->setPosition(-5, -6);
    _selectNode->addChild(add);
  }
}

void CherubUpgradeLayer::refreshGrowNode()
{
  // A cherub that cannot rise a star yet gets the level view, even when it is fully levelled. No
  // cherub at all goes to createAdvancedNode, which handles null; createUpgradeNode reads _current
  // without a check.
  if (_current && !CherubDataManager::getInstance()->canRiseStar(_current)) {
    createUpgradeNode();
  } else {
    createAdvancedNode();
  }
}

void CherubUpgradeLayer::createCherubBoxNode()
{
  if (_boxHolder) _boxHolder->removeFromParent();
  // _box was a child of the holder just removed, so the pointer is dropped here; it stays null on
  // the path below that builds no box.
  _box = nullptr;
  // A new box starts without picks, so the list that mirrors them starts empty too.
  _materials.clear();
  _boxHolder = Node::create();
  _boxHolder->setName("boxHolder");
  _boxHolder->setPosition(kWidth / 2, 178);
  _root->addChild(_boxHolder);
  CherubDataManager* store = CherubDataManager::getInstance();
  // A pick copies the box's whole selection and rebuilds only the grow node. Rebuilding the box
  // here would discard the selection and remove the very box that is calling.
  auto onPick = [this](CherubHeadCell*) {
    _materials = _box->getChosenCherubs();
    refreshGrowNode();
  };
  if (!_current) {
    _box = CherubBoxLayer::create(CherubBoxKind::RiseStar, nullptr, nullptr);
  } else if (store->canRiseStar(_current)) {
    _box = CherubBoxLayer::create(CherubBoxKind::RiseStar, onPick, _current);
  } else if (_current->isFullyLevelled()) {
    // Neither a star nor a level is possible now, so the holder stays empty and _box null;
    // pickMaterial then does nothing.
    return;
  } else {
    _box = CherubBoxLayer::create(CherubBoxKind::LevelUp, onPick, _current);
  }
  if (_box) _boxHolder->addChild(_box);
}

void CherubUpgradeLayer::pickMaterial(int haveId)
{
  if (!_box) return;
  const auto& cells = _box->getCells();
  // Cells are matched by haveId, which names one owned cherub; an id that is not in the box, or a
  // cell that cannot be selected, leaves the selection as it was.
  const auto cell = std::find_if(cells.begin(), cells.end(), [haveId](const CherubHeadCell* c) {
    return c->getCherubData()->haveId == haveId;
  });
  if (cell == cells.end() || !(*cell)->isSelectable()) return;
  _box->clickCell(haveId);
  _materials = _box->getChosenCherubs();
  refreshGrowNode();
}

// Sums what the store says each picked cherub gives, so an empty selection yields 0, which the
// level view takes as "no preview and no button".
int CherubUpgradeLayer::getMaterialExp() const
{
  int sum = 0;
  for (const CherubData* food : _materials) sum += CherubDataManager::getInstance()->getGiveExp(food);
  return sum;
}

void CherubUpgradeLayer::removeGrowNodes()
{
  // Both views go, whichever is being built next, so the two never stand on top of each other. The
  // pointers are cleared because removal can free the nodes.
  if (_upgradeNode) _upgradeNode->removeFromParent();
  if (_advancedNode) _advancedNode->removeFromParent();
  _upgradeNode = nullptr;
  _advancedNode = nullptr;
}

void CherubUpgradeLayer::createUpgradeNode()
{
  removeGrowNodes();
  CherubDataManager* store = CherubDataManager::getInstance();
  _upgradeNode = Node::create();
  _upgradeNode->setName("levelUp");
  _upgradeNode->setPosition(kWidth / 2, kHeight - 478);
  _root->addChild(_upgradeNode);
  const int exp = _current->exp;
  const int need = store->getExpToNextLevel(_current);
  const int gain = getMaterialExp();
  // The store works out the level reached with the picked experience; nothing is changed in
  // _current until the button is pressed.
  const int predicted = store->getLevelAfterExp(_current, gain);
  const bool full = _current->isFullyLevelled();

  Sprite* back = cherubui::sprite("ui_tavern_splitline_03.png");
  back->setName("barBack");
  back->setAnchorPoint(Vec2::ZERO);
  const Size barSize = back->getContentSize();
  back->setPosition(42 - barSize.width / 2, 92);
  _upgradeNode->addChild(back);
  const Vec2 centre = back->getPosition() + Vec2(barSize.width / 2, barSize.height / 2);
  // A need of 0 would divide by zero in the two percentages, so it counts as 1.
  const float needed = need > 0 ? static_cast<float>(need) : 1.0f;
  // With 30 experience, a need of 100 and a gain of 50, this bar shows 80 and the current bar 30.
  // A gain of 120 would make 150, which is cut to 100. The current bar is added later and so
  // covers the left part of this one.
  ProgressTimer* preview = bar("ui_tavern_splitline_04.png", std::min(100.0f, (exp + gain) / needed * 100.0f));
  preview->setName("previewBar");
  preview->setPosition(back->getPosition());
  _upgradeNode->addChild(preview);
  ProgressTimer* current = bar("ui_tavern_splitline_05.png", full ? 100.0f : exp / needed * 100.0f);
  current->setName("currentBar");
  current->setPosition(back->getPosition());
  _upgradeNode->addChild(current);

  Label* needLabel = cherubui::label("font_title.fnt", "/" + std::to_string(need), 0.6f, cherubui::kPlainText);
  needLabel->setName("need");
  needLabel->setAnchorPoint(Vec2(0, 0.5f));
  // This label starts at the centre and the sum ends there, so together they read as one text such
  // as "80/100" whatever the number of digits.
  needLabel->setPosition(centre - Vec2(1, 0));
  _upgradeNode->addChild(needLabel, 1);
  Label* sum = cherubui::label("font_title.fnt", std::to_string(exp + gain), 0.6f,
                               gain < 1 ? cherubui::kPlainText : cherubui::kGreen);
  sum->setName("sum");
  sum->setAnchorPoint(Vec2(1, 0.5f));
  sum->setPosition(centre);
  _upgradeNode->addChild(sum, 1);
  if (full) {
    needLabel->setVisible(false);
    sum->setVisible(false);
    Label* max = cherubui::label("font_title.fnt", cherubui::isChinese() ? "达到上限" : "Max", 0.6f, cherubui::kPlainText);
    max->setName("max");
    max->setPosition(centre);
    _upgradeNode->addChild(max, 1);
  }

  Sprite* badge = cherubui::sprite("ui_angel_grade_bg.png");
  badge->setAnchorPoint(Vec2(1, 0.5f));
  badge->setPosition(back->getPositionX() - 3, back->getPositionY() + barSize.height / 2);
  _upgradeNode->addChild(badge);
  Label* level = cherubui::label("font_title.fnt", cherubui::levelText(predicted), 0.6f,
                                 _current->level < predicted ? cherubui::kGreen : cherubui::kWhite);
  level->setName("level");
  level->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
  badge->addChild(level);

  Sprite* panel = cherubui::sprite("ui_angel_attributes_bg.png");
  panel->setName("attributePanel");
  _upgradeNode->addChild(panel);
  const Size panelSize = panel->getContentSize();
  // Only a gain that reaches a new level gets the before and after cells with the arrow; otherwise
  // a single cell stands in the middle of the panel.
  if (predicted > _current->level) {
    Sprite* arrow = cherubui::sprite("ui_reward_icon_itemlist_arrow.png");
    arrow->setRotation(-90);
    arrow->setPosition(panelSize.width / 2, panelSize.height / 2);
    panel->addChild(arrow);
    CherubAttributeCell* now = CherubAttributeCell::create(_current, kAttributeCellSize, false);
    now->setName("attributesNow");
    now->setPosition(33, 7);
    panel->addChild(now);
    // The cell needs a record at the predicted level, so a separate one is filled with the
    // cherub's own values and the store's template. The layer owns it, and it is replaced only
    // after removeGrowNodes has detached the cell built from the last one.
    _preview = std::make_unique<CherubData>();
    _preview->initData(_current->id, _current->haveId, _current->gotoWar, predicted, _current->exp, _current->star);
    _preview->initWithTemplate(store->getTemplate(_current->id));
    CherubAttributeCell* then = CherubAttributeCell::create(_preview.get(), kAttributeCellSize, false);
    then->setName("attributesThen");
    then->setPosition(panelSize.width / 2 + 28, 7);
    panel->addChild(then);
  } else {
    CherubAttributeCell* now = CherubAttributeCell::create(_current, kAttributeCellSize, false);
    now->setName("attributesNow");
    now->setPosition(panelSize.width / 2 - kAttributeCellSize.width / 2, 7);
    panel->addChild(now);
  }

  if (gain > 0) {
    const int haveId = _current->haveId;
    // The id and the list are copied into the callback, so the tap pays for and consumes the
    // selection this view was built from. A gain of 50 costs 50 * 1000 = 50000 gold.
    const std::vector<CherubData*> eaten = _materials;
    addCostRow(_upgradeNode, gain * kGoldPerExp, "ui_btn_angel_upgrade.png", "UpgradeButton",
               [haveId, eaten] { return CherubDataManager::getInstance()->upgradeCherub(haveId, eaten); });
  }
}

void CherubUpgradeLayer::createAdvancedNode()
{
  removeGrowNodes();
  CherubDataManager* store = CherubDataManager::getInstance();
  _advancedNode = Node::create();
  _advancedNode->setName("riseStar");
  _advancedNode->setPosition(kWidth / 2, kHeight - 478);
  _root->addChild(_advancedNode);
  // Without a cherub there is nothing to compare or feed, so only the bare panel is shown.
  if (!_current) {
    _advancedNode->addChild(cherubui::sprite("ui_angel_attributes_bg.png"));
    return;
  }
  Sprite* starPanel = cherubui::sprite("ui_angel_star_bg.png");
  starPanel->setPosition(0, 92);
  _advancedNode->addChild(starPanel);
  const Size starSize = starPanel->getContentSize();
  Sprite* arrow = cherubui::sprite("ui_turntable_arrow.png");
  arrow->setPosition(starSize.width / 2, starSize.height / 2);
  starPanel->addChild(arrow);
  Node* now = createStarNode(_current, false);
  now->setName("starsNow");
  now->setPosition(starSize.width / 2 - 98, starSize.height / 2);
  starPanel->addChild(now);
  Node* then = createStarNode(_current, true);
  then->setName("starsThen");
  then->setPosition(starSize.width / 2 + 98, starSize.height / 2);
  starPanel->addChild(then);
  _advancedNode->addChild(cherubui::sprite("ui_angel_attributes_bg.png"));

  const int slots = store->getRiseStarConsume(_current);
  for (int i = 0; i < slots; ++i) {
    Node* slot = nullptr;
    // Picked cherubs fill the slots from the left, and the remaining ones show an icon made from
    // the current cherub. With 3 slots and 1 pick, slot 0 holds the pick and slots 1 and 2 the
    // icon.
    if (i < static_cast<int>(_materials.size())) {
      slot = CherubHeadCell::create(_materials[i], nullptr, nullptr);
    } else {
      slot = store->createCherubIcon(_current);
    }
    slot->setName("slot" + std::to_string(i));
    slot->setScale(0.9f);
    // Slots stand 100 apart and centred on x 0: three lie at -100, 0 and 100, two at -50 and 50.
    slot->setPosition(i * 100.0f - 100.0f * (slots - 1) / 2, 0);
    _advancedNode->addChild(slot);
  }
  // The cost row appears from the first pick on; whether the picks suffice is left to riseStar,
  // whose null result ends in the not-saved tip.
  if (_materials.empty()) return;
  const int haveId = _current->haveId;
  const std::vector<CherubData*> eaten = _materials;
  addCostRow(_advancedNode, store->getRiseStarCost(_current), "ui_btn_angel_risingstar.png", "RiseStarButton",
             [haveId, eaten] { return CherubDataManager::getInstance()->riseStar(haveId, eaten); });
}

void CherubUpgradeLayer::addCostRow(Node* node, int cost, const char* buttonFrame, const char* buttonName,
                                    const std::function<CherubData*()>& change)
{
  const int have = GameController::getInstance()->getGold(kGoldMode);
  Node* row = Node::create();
  row->setName("cost");
  row->setPosition(0, -95);
  node->addChild(row);
  Sprite* coin = cherubui::sprite("symbol_gaming_money.png");
  // Red marks a cost above the gold at hand, the same comparison that makes the button refuse.
  Label* costLabel = cherubui::label("font_title.fnt", std::to_string(cost), 0.6f,
                                     have < cost ? cherubui::kRed : cherubui::kBrightWhite);
  costLabel->setName("costValue");
  costLabel->setAnchorPoint(Vec2(0, 0.5f));
  Label* haveLabel = cherubui::label("font_title.fnt", "/" + std::to_string(have), 0.6f, cherubui::kBrightWhite);
  haveLabel->setName("haveValue");
  haveLabel->setAnchorPoint(Vec2(0, 0.5f));
  // One line centred on x = 0: coin, 1 point, cost, have.
  const float coinWidth = coin->getContentSize().width;
  // The content size ignores the label's scale, so it is multiplied in to get the width seen on
  // screen.
  const float costWidth = costLabel->getContentSize().width * costLabel->getScaleX();
  const float haveWidth = haveLabel->getContentSize().width * haveLabel->getScaleX();
  // With a coin of 30, a cost of 50 and a have of 60 the row is 141 wide and starts at -70.5; the
  // coin's centre lies at -55.5, the cost starts at -39.5 and the have at 10.5.
  const float left = -(coinWidth + 1 + costWidth + haveWidth) / 2;
  coin->setPosition(left + coinWidth / 2, 0);
  costLabel->setPosition(left + coinWidth + 1, 0);
  haveLabel->setPosition(costLabel->getPositionX() + costWidth, 0);
  row->addChild(coin);
  row->addChild(costLabel);
  row->addChild(haveLabel);

  Menu* button = cherubui::button(buttonFrame, buttonName, [this, cost, have, change] {
    cherubui::playSound(cherubui::kPaySound);
    // A cost below 1 is refused with the same tip, so a free change cannot be made through this
    // button.
    if (cost < 1 || have < cost) {
      cherubui::showTip(kNotEnoughGold);
      return;
    }
    // The cherubs and the gold are one commit; the gold goes only once the cherubs are saved.
    SaveAction action;
    CherubData* grown = change();
    // Null means the change did not go through: the gold stays untouched and the page keeps its
    // selection.
    if (!grown) {
      cherubui::showTip(kNotSaved);
      return;
    }
    GameController::getInstance()->addGold(kGoldMode, -cost);
    rebuildAfterChange(grown);
  }, false);
  button->setPosition(0, -136);
  node->addChild(button);
}

void CherubUpgradeLayer::rebuildAfterChange(CherubData* grown)
{
  // The store hands back the record to show from now on. The materials were consumed, so their
  // pointers are dropped before any part is rebuilt from them.
  _current = grown;
  _materials.clear();
  createSelectNode();
  refreshGrowNode();
  createCherubBoxNode();
}

Node* CherubUpgradeLayer::createStarNode(const CherubData* cherub, bool plusOne)
{
  Node* node = Node::create();
  if (!cherub) return node;
  const int n = cherub->star + (plusOne ? 1 : 0);
  // Above five stars the second image takes over and counts from one again: a cherub with 5 stars
  // and plusOne gives n = 6, drawn as a single star of that image.
  const int drawn = n > 5 ? n - 5 : n;
  for (int i = 0; i < drawn; ++i) {
    Sprite* star = cherubui::sprite(n > 5 ? "ui_angel_star_2.png" : "ui_angel_star_1.png");
    star->setName("star");
    // Three stars lie at -21, 0 and 21, centred on the node. Their z-orders 4, 3 and 2 let each
    // star overlap the one to its right.
    star->setPosition(i * kStarGap - (n - 1) * kStarGap / 2, 0);
    node->addChild(star, n - i + 1);
  }
  return node;
}

void CherubUpgradeLayer::showGuide(float)
{
  if (!_selectNode || !_selectNode->getParent()) return;
  // The position is in the parent's space, so the parent converts it. The (5, 6) offset is the one
  // the add sign has inside the select node, so the guide points at that sign.
  GuideHooks::showNoviceGuide(kGuideStep, _selectNode->getParent()->convertToWorldSpace(_selectNode->getPosition() - Vec2(5, 6)));
}
