/*
 * Shows one expedition site and lets the player choose pets and send them, or counts down for a
 * team already out. init draws the frame and asks for the server time; the answer builds the fixed
 * site part once and then the pet list. Each tick on a row changes _selectedPetCount and
 * dispatches the selection event, whose listener dims rows, sets the badges and enables the
 * button. Pressing the button asks for the time again, and _startPending makes that answer send
 * the team.
 */
#include "pets/PetExploreDetailsLayer.h"

#include "data/DataController.h"
#include "pets/PetExploreBoxLayer.h"
#include "pets/PetExploreManager.h"
#include "pets/PetInfoExploreCell.h"
#include "pets/PetManager.h"
#include "monsters/cards/CardUi.h"
#include "state/GameController.h"
#include "ui/LabelFit.h"
#include "ui/SoundController.h"
#include "web/WebRequestController.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr const char* kRewardTitle = "731027";
constexpr const char* kDropTitle = "731028";
constexpr const char* kUnderway = "731036";
constexpr const char* kNoBox = "731045";
constexpr const char* kDouble = "×2";  // drawn on the badge picture
constexpr const char* kPairSuffix = " x2";
constexpr float kDescriptionLineHeight = 30;
constexpr int kDropBadge = 100;
constexpr int kGoldBadge = 101;
constexpr int kBookBadge = 102;
constexpr float kBadgeTextScale = 0.48f;
const Color3B kHeading(40, 27, 0);
const Color3B kAmount(77, 60, 22);
const Color3B kDescription(90, 72, 42);


}  // namespace

PetExploreDetailsLayer* PetExploreDetailsLayer::create(int siteId)
{
  auto* layer = new (std::nothrow) PetExploreDetailsLayer();
  if (layer && layer->init(siteId)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

PetExploreDetailsLayer::~PetExploreDetailsLayer()
{
  // This listener is not bound to a node, so it is not removed with the layer. Its lambda captures
  // this layer and would run on a destroyed object if it stayed.
  if (_selectionListener) Director::getInstance()->getEventDispatcher()->removeEventListener(_selectionListener);
  // The screen can be closed before the time answer arrives, so the request must forget this
  // layer.
  WebRequestController::getInstance()->removeTimeServerListener(this);
  // Balances the retain that refeshView makes for each row in the list.
  for (PetInfoExploreCell* cell : _cellList) cell->release();
  // "pet_prepare.plist" stays cached: the board under this screen draws its sites from it.
}

void PetExploreDetailsLayer::loadSheets()
{
  // The board that opens it holds the expedition sheets; they are added again so the screen also stands alone.
  for (const char* sheet : {"general_ui_symbol.plist", "pet_prepare.plist", "pet_icon.plist", "general_equip_detail.plist",
                            "pet_explorer_details.plist", "pet_explorer_btn.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

bool PetExploreDetailsLayer::init(int siteId)
{
  if (!Layer::init()) return false;
  _siteId = siteId;
  setName("PetExploreDetailsLayer");
  loadSheets();
  SoundController::PlaySoundWithType(exploreui::kOpenSound);
  const Size window = Director::getInstance()->getWinSize();
  _bgSprite = Sprite::createWithSpriteFrameName("ui_checkpoint_bg.png");
  _bgSprite->setPosition(window.width / 2, window.height / 2);
  addChild(_bgSprite);
  Sprite* frame = _bgSprite;
  exploreui::closeOutside(this, frame, Color4B(0, 0, 0, 150),
                          [frame] { return exploreui::centredArea(frame->getContentSize(), 30, Size(557, 950)); },
                          nullptr, false);
  // Holds what refeshView rebuilds, so clearing it leaves the texts and pictures of buildSite on
  // the frame untouched.
  _contentNode = Node::create();
  _contentNode->setContentSize(frame->getContentSize());
  frame->addChild(_contentNode, 2);
  _selectionListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(kSelectionEvent, [this](EventCustom*) {
    selectionChanged();
  });
  // Nothing of the site is drawn yet: the countdown needs the server's time, so the building waits
  // for the answer.
  WebRequestController::getInstance()->httpRequestTimeServer(this);
  exploreui::popIn(frame, 0.2f);
  return true;
}

// Sends the refresh event each time the screen goes away, whether or not a team was sent. The
// address of a local can be passed because the dispatch calls its listeners before it returns.
void PetExploreDetailsLayer::onExit()
{
  bool accept = true;
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PetExploreManager::kRefreshEvent, &accept);
  Layer::onExit();
}

void PetExploreDetailsLayer::httpRequestTimeServerCallback(bool succeeded)
{
  if (!succeeded) {
    exploreui::showTimeFailure();
    return;
  }
  // The same callback serves the opening and the start; a pending start sends the team and leaves
  // the list as it is, since a rebuild would lose the ticks.
  if (_startPending) {
    sendPets();
    return;
  }
  if (!_siteBuilt) buildSite();
  refeshView();
}

void PetExploreDetailsLayer::buildSite()
{
  PetExploreManager* explore = PetExploreManager::getInstance();
  const PetExploreData* record = explore->findRecord(_siteId);
  const ValueMap* site = explore->expeditionEntry(std::to_string(_siteId));
  // _siteBuilt stays false here, so a later time answer tries again.
  if (!record || !site) return;
  _siteBuilt = true;
  // A copy, because the box button's callback keeps it and may run long after this method has
  // returned.
  const PetExploreData siteRecord = *record;
  Sprite* frame = _bgSprite;
  const float w = frame->getContentSize().width;
  const float h = frame->getContentSize().height;
  Label* name = exploreui::label(exploreui::text(PetExploreManager::valueOf(*site, "name")), 0.9f, kHeading);
  name->setPosition(w / 2 + 5, h - 72);
  name->setName("SiteName");
  frame->addChild(name);
  Label* description = exploreui::label(exploreui::text(PetExploreManager::valueOf(*site, "description")), 0.65f, kDescription, 400 / 0.65f);
  description->setAnchorPoint(Vec2(0.5f, 1));
  description->setLineHeight(kDescriptionLineHeight);
  description->setPosition(w / 2 + 5, h - 115);
  frame->addChild(description);
  // Two or more ids joined by an underscore make a pair: "3_7" adds the suffix to the title, "3"
  // does not.
  const bool pair = GameController::split(siteRecord.team_ids, "_").size() > 1;
  _rewardTitleLabel = exploreui::label(exploreui::text(kRewardTitle) + (pair ? kPairSuffix : ""), 0.9f, kHeading);
  _rewardTitleLabel->setPosition(w / 2 + 5, h - 197);
  _rewardTitleLabel->setName("SiteRewardTitle");
  LabelFit::shrinkInto(_rewardTitleLabel, cocos2d::Size(230, 25), 0.9f);
  frame->addChild(_rewardTitleLabel);
  float x = 286;
  for (const auto& [key, icon] : {std::pair<const char*, const char*>{"gold", "symbol_gaming_money.png"},
                                  std::pair<const char*, const char*>{"petSkillBook", "symbol_gaming_upgrade.png"}}) {
    const long long amount = PetExploreManager::intOf(PetExploreManager::valueOf(*site, key));
    // An amount of zero or less gets no label, takes no room and leaves its member null, which
    // setBadges checks for. With both amounts the books stand at 286 + 133 = 419, otherwise at
    // 286.
    if (amount <= 0) continue;
    Sprite* symbol = Sprite::createWithSpriteFrameName(icon);
    symbol->setPosition(x, h - 242);
    frame->addChild(symbol);
    Label* count = exploreui::label(std::to_string(amount), 0.7f, kAmount);
    count->setAnchorPoint(Vec2(0, 0.5f));
    count->setPosition(x + symbol->getContentSize().width / 2 + 5, h - 242);
    frame->addChild(count);
    (std::string(key) == "gold" ? _goldLabel : _skillBookLabel) = count;
    x += 133;
  }
  _dropTitleLabel = exploreui::label(exploreui::text(kDropTitle), 1.0f, kHeading);
  const float width = _dropTitleLabel->getContentSize().width;
  // Titles up to 140 points wide are drawn at 0.8. Wider ones shrink to 0.8 times 140, that is 112
  // points: a width of 280 gives a scale of 0.4.
  _dropTitleLabel->setScale(0.8f * (width / 140 <= 1 ? 1.0f : 140 / width));
  _dropTitleLabel->setPosition(391, h - 278);
  _dropTitleLabel->setName("SiteDropTitle");
  frame->addChild(_dropTitleLabel, 10);
  Sprite* rule = Sprite::createWithSpriteFrameName("ui_checkpoint_up_01.png");
  rule->setAnchorPoint(Vec2(0.5f, 1));
  rule->setPosition(391, h - 278 - 13);
  frame->addChild(rule, 1);

  const ValueMap* box = siteRecord.box_id.empty() ? nullptr : explore->expeditionEntry(siteRecord.box_id);
  Label* boxName = nullptr;
  // No box id, no entry and no picture all end in a null frame, and each of them shows the ash
  // picture with the no-box text.
  SpriteFrame* boxArt = box ? SpriteFrameCache::getInstance()->getSpriteFrameByName(PetExploreManager::valueOf(*box, "resource") + "_01.png") : nullptr;
  if (boxArt) {
    // The box does not grow when pressed: both states are the same picture.
    auto* boxItem = MenuItemSprite::create(Sprite::createWithSpriteFrame(boxArt), Sprite::createWithSpriteFrame(boxArt), [siteRecord](Ref*) {
      // The preview goes on the running scene and not on this layer, so it is not tied to this
      // frame.
      if (auto* preview = PetExploreBoxLayer::create(siteRecord)) Director::getInstance()->getRunningScene()->addChild(preview, exploreui::kScreenZ);
    });
    boxItem->setName("SiteBox");
    boxItem->setScale(0.65f);  // about its own centre, which stands on the menu's origin
    Menu* boxButton = Menu::create(boxItem, nullptr);
    boxButton->setName("SiteBoxMenu");
    boxButton->setPosition(165, 660);
    frame->addChild(boxButton);
    boxName = exploreui::label(exploreui::text(PetExploreManager::valueOf(*box, "name")), 0.7f, kAmount);
  } else {
    Sprite* ash = Sprite::createWithSpriteFrameName("ui_checkpoint_ash.png");
    ash->setPosition(165, 660);
    frame->addChild(ash);
    boxName = exploreui::label(exploreui::text(kNoBox), 0.7f, kAmount);
  }
  boxName->setPosition(165, h - 242);
  boxName->setName("SiteBoxName");
  LabelFit::shrinkInto(boxName, cocos2d::Size(140, 36), 0.7f);
  frame->addChild(boxName);

  exploreui::List drops = exploreui::makeList(Size(252, 114), this);
  drops.view->setPosition(267, 588);
  drops.view->setName("SiteDrops");
  frame->addChild(drops.view);
  exploreui::fillDrops(this, drops, PetExploreManager::valueOf(*site, "dropList"), 3);
}

// Rebuilds all that changes with the record: the pet rows, then either the countdown or the
// adventure button. It may remove the screen, so a caller should do nothing with the layer
// afterwards.
void PetExploreDetailsLayer::refeshView()
{
  PetExploreManager* explore = PetExploreManager::getInstance();
  const PetExploreData* found = explore->findRecord(_siteId);
  if (!found) return;
  const PetExploreData record = *found;
  // The new rows start a new selection, so the count starts again with them.
  _selectedPetCount = 0;
  // This also ends an earlier countdown, whose action runs on a label inside the node.
  _contentNode->removeAllChildren();
  for (PetInfoExploreCell* cell : _cellList) cell->release();
  _cellList.clear();
  // The old button went with the node's children, and selectionChanged would otherwise use a
  // dangling pointer.
  _adventureButton = nullptr;
  const float w = _bgSprite->getContentSize().width;
  Sprite* rule = Sprite::createWithSpriteFrameName("ui_checkpoint_up_02.png");
  rule->setAnchorPoint(Vec2(0.5f, 0));
  rule->setPosition(w / 2 + 5, 130);
  _contentNode->addChild(rule, 1);
  exploreui::List list = exploreui::makeList(Size(486, 415), this);
  const float listX = rule->getPositionX() - rule->getContentSize().width / 2 + 2;
  list.view->setPosition(listX, 132);
  list.view->setName("PetList");
  _contentNode->addChild(list.view);
  Node* frame = _bgSprite;
  // Gives the list's window in world coordinates, worked out at each call so that it follows the
  // frame when that moves or scales.
  const auto visible = [frame, listX] { return RectApplyTransform(Rect(listX, 132, 486, 415), frame->getNodeToWorldTransform()); };
  for (Pet* pet : PetManager::getInstance()->getPets()) {
    PetInfoExploreCell* cell = PetInfoExploreCell::create(pet->getPetId(), record);
    if (!cell) continue;
    // The row has no parent until the list has been sorted, and the plain vector holds no
    // reference of its own.
    cell->retain();
    cell->setTapArea(visible);
    _cellList.push_back(cell);
  }
  std::stable_sort(_cellList.begin(), _cellList.end(), [](const PetInfoExploreCell* a, const PetInfoExploreCell* b) {
    // Selectable pets come first, each group by rising id: selectable 9 and 5 with unselectable 2
    // are shown as 5, 9, 2.
    if (a->isSelectable() != b->isSelectable()) return a->isSelectable();
    return a->getPetId() < b->getPetId();
  });
  float total = 0;
  // Each row brings a gap of 10, so three rows 100 high need 330.
  for (PetInfoExploreCell* cell : _cellList) total += cell->getContentSize().height + 10;
  exploreui::setListHeight(list, total);
  // Rows are laid out from the top of the content downwards by their centres. With a content
  // height of 415 and rows 100 high, the first centre is at 410 - 50 = 360 and the next at 250.
  float top = list.content->getContentSize().height - 5;
  for (PetInfoExploreCell* cell : _cellList) {
    cell->setPosition(486 / 2.0f, top - cell->getContentSize().height / 2);
    list.content->addChild(cell);
    top -= cell->getContentSize().height + 10;
  }
  // The rows tell the screen of each tick through the selection event.
  for (PetInfoExploreCell* cell : _cellList) {
    cell->setOnToggle([this](bool ticked) {
      // The count must change before the event goes out, because selectionChanged reads it during
      // the dispatch.
      _selectedPetCount += ticked ? 1 : -1;
      Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kSelectionEvent);
    });
  }

  // A start time means a team is already out, so this branch shows the countdown and returns
  // before the button is made.
  if (!record.start_time.empty()) {
    Label* underway = exploreui::label(exploreui::text(kUnderway), 0.75f, Color3B::BLACK);
    underway->setPosition(w / 2 + 5, 101);
    _contentNode->addChild(underway);
    const long long now = DataController::getNetworkTime();
    const long long end = PetExploreManager::intOf(record.end_time);
    // The end time has passed and there is nothing left to count, so the screen closes; onExit
    // then sends the refresh event.
    if (end < now) {
      removeFromParent();
      return;
    }
    _remainingSeconds = static_cast<int>(end - now);
    Label* left = exploreui::label(GameController::formatClock(_remainingSeconds), 0.7f, Color3B::BLACK);
    left->setPosition(w / 2 + 5, 74);
    left->setName("TeamCountdown");
    _contentNode->addChild(left);
    // The server time is read once and then counted down locally, one per second: an end 60
    // seconds ahead closes the screen at the sixtieth step. The action runs on the label itself,
    // so it ends with the label whose pointer it captured.
    left->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1), CallFunc::create([this, left] {
      _remainingSeconds -= 1;
      if (_remainingSeconds < 1) {
        left->stopAllActions();
        // The layer goes by an action of its own and not by removeFromParent, which would tear
        // down the label while its callback is still running.
        runAction(RemoveSelf::create());
        return;
      }
      left->setString(GameController::formatClock(_remainingSeconds));
    }), nullptr)));
    return;
  }
  Sprite* normal = Sprite::createWithSpriteFrameName("ui_btn_checkpoint_adventure.png");
  Sprite* pressed = Sprite::createWithSpriteFrameName("ui_btn_checkpoint_adventure.png");
  pressed->setScale(1.1f);
  // The images of a menu item are placed by their lower left corner, so the enlarged one is moved
  // back by half its growth: at 200 wide it grows to 220 and shifts by -10, keeping its centre.
  pressed->setPosition(-normal->getContentSize().width * 0.05f, -normal->getContentSize().height * 0.05f);
  auto* item = MenuItemSprite::create(normal, pressed, Sprite::createWithSpriteFrameName("ui_btn_checkpoint_adventure_disable.png"),
                                      [this](Ref*) { pressAdventure(); });
  item->setName("AdventureButton");
  // Starts disabled because no pet is ticked yet; selectionChanged enables it from the first tick
  // on.
  item->setEnabled(false);
  _adventureButton = item;
  Menu* menu = Menu::create(item, nullptr);
  menu->setPosition(w / 2 + 5, 88);
  _contentNode->addChild(menu);
}

void PetExploreDetailsLayer::pressAdventure()
{
  if (_selectedPetCount <= 0) return;
  // The team is sent with a fresh server time, not the one from the opening, so the work is left
  // to sendPets when the answer comes.
  _startPending = true;
  WebRequestController::getInstance()->httpRequestTimeServer(this);
}

// Sets or clears the doubling badge beside the drop title and the two amounts. It can be called
// repeatedly with the same value, since old badges are found by tag and removed first.
void PetExploreDetailsLayer::setBadges(bool on)
{
  const std::pair<Label*, int> labels[] = {{_dropTitleLabel, kDropBadge}, {_goldLabel, kGoldBadge}, {_skillBookLabel, kBookBadge}};
  for (const auto& [label, tag] : labels) {
    if (!label) continue;
    if (Node* old = label->getParent()->getChildByTag(tag)) old->removeFromParent();
    // The title makes room for its badge below, so it first returns to its own place; without this
    // it could not move back when the badges go.
    if (tag == kDropBadge) label->setPositionX(391);
    if (!on) continue;
    Sprite* badge = Sprite::createWithSpriteFrameName("ui_checkpoint_x2.png");
    badge->setTag(tag);
    badge->setName("DoubleBadge" + std::to_string(tag));
    const float badgeScale = tag == kDropBadge ? 0.8f : 0.65f;
    Label* times = Label::createWithBMFont("font_text_content.fnt", kDouble);
    // The text inherits the badge's scale, so that is divided out: 0.48 / 0.8 = 0.6 on the title's
    // badge, drawn at 0.6 times 0.8 = 0.48 again.
    times->setScale(kBadgeTextScale / badgeScale);  // drawn alike, and readable, on every badge
    times->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
    badge->addChild(times);
    badge->setScale(badgeScale);
    if (tag == kDropBadge) {
      label->setPositionX(391 - badge->getContentSize().width / 2);
      badge->setPosition(label->getPositionX() + label->getContentSize().width / 2 + 20, label->getPositionY());
    } else {
      // The amounts are anchored at their left edge, so the full drawn width is added: x 300,
      // width 50 and scale 0.7 give 300 + 35 + 20 = 355.
      badge->setPosition(label->getPositionX() + label->getContentSize().width * label->getScale() + 20, label->getPositionY());
    }
    label->getParent()->addChild(badge, 11);
  }
}

// Brings the rows, badges and button in line with the count. A full team dims the selectable rows
// that are not ticked; ticked ones stay usable so that a pet can be taken out again, which frees
// the dimmed rows that have a hook.
void PetExploreDetailsLayer::selectionChanged()
{
  const bool full = _selectedPetCount >= kMaxTeam;
  for (PetInfoExploreCell* cell : _cellList) {
    if (!full && cell->isDimmed() && !cell->isSelectable() && cell->hasHook()) {
      cell->setDimmed(false);
      cell->setSelectable(true);
    } else if (full && !cell->isDimmed() && cell->isSelectable() && !cell->isTicked()) {
      cell->setDimmed(true);
      cell->setSelectable(false);
    }
  }
  setBadges(full);
  if (_adventureButton) _adventureButton->setEnabled(_selectedPetCount > 0);
}

void PetExploreDetailsLayer::sendPets()
{
  // Cleared before anything can fail, so a later time answer refreshes the screen and does not
  // send again.
  _startPending = false;
  std::vector<int> team;
  for (PetInfoExploreCell* cell : _cellList) {
    if (!cell->isDimmed() && cell->isTicked()) team.push_back(cell->getPetId());
  }
  // A refused team leaves the screen open with its ticks, so the player can press the button
  // again.
  if (!PetExploreManager::getInstance()->sendTeam(_siteId, team, DataController::getNetworkTime())) {
    cocos2d::log("explore: the team for site %d was not sent", _siteId);
    return;
  }
  // Comes last, as the layer may be destroyed by it.
  removeFromParent();
}
