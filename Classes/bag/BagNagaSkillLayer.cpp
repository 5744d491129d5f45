/*
 * Draws the page of pearls and race skills: the owned pearls, the two carry slots and the
 * scrolling list of skills. createSkillsNode lays down the fixed parts once, and refreshView
 * rebuilds what depends on state inside _pearlContainer, reading it again from NagaSkillManager.
 * Buttons open dialogs on the running scene, above the page; the pearl upgrade and the pearl
 * chooser get a callback that redraws the page if it is still shown. The kUpdateEvent custom event
 * rebuilds the skill list alone.
 */
#include "bag/BagNagaSkillLayer.h"

#include "bag/BagNagaRunesLayer.h"
#include "bag/BagNagaSelectBallLayer.h"
#include "bag/BagNagaSkillCell.h"
#include "bag/BagNagaSkillIllustratedBook.h"
#include "bag/BagNagaSkillUpgradeLayer.h"
#include "bag/RaceSkillRules.h"
#include "bag/SkillLayerRules.h"
#include "hero/NagaSkillData.h"
#include "hero/NagaSkillManager.h"
#include "ui/HelperLayer.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SharedApi.h"
#include "ui/SoundController.h"

#include <algorithm>
#include <memory>

USING_NS_CC;

namespace {

const Color3B kDarkText(57, 42, 0);
const Color3B kButtonText(210, 198, 167);
constexpr int kOverlayZOrder = 999;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

Label* contentLabel(const std::string& value, float scale)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", value, TextHAlignment::CENTER);
  label->setScale(scale);
  label->setColor(kDarkText);
  return label;
}

void addToRunningScene(Node* node)
{
  // A create that failed gives null here, and then nothing opens.
  if (!node) return;
  if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(node, kOverlayZOrder);
}

}  // namespace

BagNagaSkillLayer::BagNagaSkillLayer()
{
  for (const char* sheet : {"race_skill.plist", "ui_tips.plist", "general_ui_unknownItemPanel.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

BagNagaSkillLayer::~BagNagaSkillLayer()
{
  // The listener's lambda captures this and is not tied to a node, so it must come off the
  // dispatcher before the page is gone. The pointer is null if init stopped before
  // createSkillsNode.
  if (_skillEventListener) {
    Director::getInstance()->getEventDispatcher()->removeEventListener(_skillEventListener);
    _skillEventListener->release();
  }
}

BagNagaSkillLayer* BagNagaSkillLayer::create()
{
  auto* layer = new (std::nothrow) BagNagaSkillLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool BagNagaSkillLayer::init()
{
  if (!Layer::init()) return false;
  setName("BagNagaSkillLayer");
  Director* director = Director::getInstance();
  const Size win = director->getWinSize();
  const Rect safe = director->getSafeAreaRect();
  // The height above the safe area: a window 1386 high with a safe area that starts at 34 and is
  // 1308 high gives 1386 - 1342 = 44.
  const float top = win.height - (safe.origin.y + safe.size.height);
  createSkillsNode();
  _skillsNode->setAnchorPoint(Vec2::ZERO);
  const float usable = win.height - top;
  // The page is centred across and sits 120 up; above a usable height of 1256 it is raised
  // further. With 1342 usable that is 120 + (1342 - 1136 + 60) / 2 = 253.
  _skillsNode->setPosition((getContentSize().width - kWidth) / 2, usable - 120.0f > 1136.0f ? 120.0f + (usable - 1136.0f + 60.0f) / 2 : 120.0f);
  // A tablet draws the page a little smaller, about its lower-left corner.
  if (SharedApi::IsIPad()) _skillsNode->setScale(0.9f);
  return true;
}

void BagNagaSkillLayer::onEnterTransitionDidFinish() { Layer::onEnterTransitionDidFinish(); }

Node* BagNagaSkillLayer::createSkillsNode()
{
  _skillsNode = Node::create();
  _skillsNode->setContentSize(Size(kWidth, kHeight));
  addChild(_skillsNode);

  // The background, stacked from the bottom.
  float y = 0.0f;
  const char* const pieces[] = {"ui_race_skill_bg_02.png", "ui_race_skill_bg_03.png", "ui_race_skill_bg_04.png", "ui_race_skill_line.png",
                                "ui_race_skill_bg_05.png"};
  for (int i = 0; i < 5; ++i) {
    auto* piece = Sprite::createWithSpriteFrameName(pieces[i]);
    piece->setAnchorPoint(Vec2(0.5f, 0.0f));
    piece->setPosition(kCentreX, y);
    _skillsNode->addChild(piece);
    const Size size = piece->getContentSize();
    if (i == 2) {
      Label* bar = contentLabel(text(kBarTextId), 0.6f);
      bar->setPosition(size.width / 2, size.height / 2);
      piece->addChild(bar);
    }
    if (i == 4) {
      Label* header = contentLabel(text(kHeaderTextId), 0.9f);
      header->setPosition(size.width / 2, size.height - 16.0f);
      piece->addChild(header);
    }
    // y is the top of the stack so far, with a gap of 2.5 after each of the first two pieces:
    // heights of 100 and 80 put the second at 102.5 and the third at 185.
    y += size.height + (i < 2 ? 2.5f : 0.0f);
  }

  // Kept apart from the background, buttons and captions, so that refreshView can empty it without
  // touching them.
  _pearlContainer = Node::create();
  _pearlContainer->setAnchorPoint(Vec2::ZERO);
  _pearlContainer->setContentSize(Size(kWidth, kHeight));
  _skillsNode->addChild(_pearlContainer, 1);
  refreshView();

  struct Button {
    const char* frame;
    float x;
    int textId;
    const char* name;
    const char* caption;
    void (BagNagaSkillLayer::*open)();
  };
  const Button buttons[] = {{"ui_race_skill_icon_illustratedbook.png", 67.0f, kBookTextId, "NagaBookButton", "NagaBookCaption",
                             &BagNagaSkillLayer::openBook},
                            {"ui_race_skill_icon_rune.png", kWidth - 67.0f, kRunesTextId, "NagaRunesButton", "NagaRunesCaption",
                             &BagNagaSkillLayer::openRunesPage}};
  for (const Button& button : buttons) {
    // The member pointer is copied because the lambda runs after buttons, a local array, is gone.
    auto open = button.open;
    auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(button.frame), Sprite::createWithSpriteFrameName(button.frame),
                                        [this, open](Ref*) { (this->*open)(); });
    item->setName(button.name);
    auto* menu = Menu::create(item, nullptr);
    menu->setPosition(button.x, kSlotY);
    _skillsNode->addChild(menu, 2);
    Label* label = Label::createWithBMFont("font_title.fnt", text(button.textId), TextHAlignment::CENTER);
    label->setName(button.caption);
    label->setScale(0.6f);
    label->setColor(kButtonText);
    label->setPosition(button.x, kSlotY - 22.0f);
    _skillsNode->addChild(label, 3);
  }

  // Only the skill list is rebuilt on the event; pearls, slots and the point count wait for
  // refreshView.
  _skillEventListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(kUpdateEvent, [this](EventCustom*) {
    createSkillList();
  });
  // Kept until the destructor has taken it off the dispatcher.
  _skillEventListener->retain();

  auto* normal = Sprite::createWithSpriteFrameName("ui_btn_help.png");
  auto* pressed = Sprite::createWithSpriteFrameName("ui_btn_help.png");
  pressed->setScale(1.1f);
  // A menu item draws its images from their lower-left corner, so the larger pressed image moves
  // back by half its growth to stay centred: 60 wide grows to 66 and shifts by -3.
  pressed->setPosition(-normal->getContentSize().width * 0.05f, -normal->getContentSize().height * 0.05f);
  auto* help = MenuItemSprite::create(normal, pressed, [this](Ref*) { openHelp(); });
  help->setName("NagaHelpButton");
  auto* helpMenu = Menu::create(help, nullptr);
  helpMenu->setPosition(kWidth - 23.0f, kHeight - 30.0f);
  _skillsNode->addChild(helpMenu, 10);
  return _skillsNode;
}

void BagNagaSkillLayer::refreshView()
{
  // The list is a child of the container emptied below. Its pointer is cleared here so that
  // createSkillList does not call a list that is already freed.
  if (_skillList) {
    _skillList->removeFromParent();
    _skillList = nullptr;
  }
  if (!_pearlContainer) return;
  _pearlContainer->removeAllChildren();
  _slotFrames.clear();
  createBottomNagaBall();
  createBottomCarryNagaBall();
  createSkillList();
}

void BagNagaSkillLayer::createBottomNagaBall()
{
  if (!_pearlContainer) return;
  NagaSkillManager* naga = NagaSkillManager::getInstance();
  // Read once for this build, so the buttons keep the value until the next redraw. A tap on a
  // locked pearl still plays the click but opens nothing.
  const bool locked = SkillLayerRules::heroBusy();
  int k = 0;
  for (const auto& owned : naga->getPearls()) {
    NagaBallData* pearl = owned.get();
    const Vec2 at(85.0f + 130.0f * k, 87.0f);
    auto* frame = Sprite::createWithSpriteFrameName("ui_race_skill_bg_10.png");
    frame->setPosition(at);
    _pearlContainer->addChild(frame);
    // The button keeps a plain pointer, so the manager's record has to outlive it.
    Node* cell = createNagaBallCell(pearl, [this, pearl, locked] {
      if (!locked) openUpgrade(pearl);
    });
    cell->setName("NagaPearl_" + std::to_string(pearl->type));
    cell->setPosition(at);
    _pearlContainer->addChild(cell, 1);
    ++k;
  }
  const std::string points = SafeFormat::fill(text(kPointsTextId), {std::to_string(naga->getSkillPoints())});
  Label* label = contentLabel(points, 0.6f);
  label->setName("NagaSkillPoints");
  label->setPosition(kCentreX, 181.0f);
  _pearlContainer->addChild(label, 1);
}

void BagNagaSkillLayer::createBottomCarryNagaBall()
{
  if (!_pearlContainer) return;
  NagaSkillManager* naga = NagaSkillManager::getInstance();
  NagaBallData* carried[2] = {naga->getLeftPearl(), naga->getRightPearl()};
  const bool locked = SkillLayerRules::heroBusy();
  for (int slot = 0; slot < 2; ++slot) {
    const Vec2 at(kCentreX + (slot == 0 ? -kSlotOffset : kSlotOffset), kSlotY);
    auto* frame = Sprite::createWithSpriteFrameName("ui_race_skill_bg_10.png");
    frame->setPosition(at);
    _pearlContainer->addChild(frame);
    // Added for an empty slot too, before the skip below, so that the index in the vector is the
    // slot number.
    _slotFrames.push_back(frame);
    if (!carried[slot]) continue;
    const std::string icon = RaceSkillRules::pearlFrame(carried[slot]);
    auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(icon), Sprite::createWithSpriteFrameName(icon),
                                        [this, slot](Ref*) { openBallSelection(slot); });
    item->setName("NagaCarrySlot_" + std::to_string(slot));
    item->setEnabled(!locked);
    auto* menu = Menu::create(item, nullptr);
    menu->setPosition(at);
    _pearlContainer->addChild(menu, 1);
  }
}

void BagNagaSkillLayer::createSkillList()
{
  _cells.clear();
  if (!_pearlContainer) return;
  // The update event calls this without refreshView, so it has to take the old list away itself.
  if (_skillList) _skillList->removeFromParent();
  auto* inner = Layer::create();
  inner->setContentSize(Size(kListWidth, kListHeight));
  inner->setAnchorPoint(Vec2(0.0f, 1.0f));
  _skillList = extension::ScrollView::create(Size(kListWidth, kListHeight));
  _skillList->setDirection(extension::ScrollView::Direction::VERTICAL);
  _skillList->addChild(inner);
  _skillList->setAnchorPoint(Vec2::ZERO);
  _skillList->setPosition(12.0f, 393.0f);
  _skillList->setDelegate(this);
  _skillList->setName("NagaSkillList");
  _pearlContainer->addChild(_skillList, 1);

  for (NagaSkillData* skill : NagaSkillManager::getInstance()->getOwnedNagaSkills()) {
    if (BagNagaSkillCell* cell = BagNagaSkillCell::create(skill, false)) {
      inner->addChild(cell);
      _cells.push_back(cell);
    }
  }
  if (_cells.size() >= 2) {
    std::sort(_cells.begin(), _cells.end(), [](BagNagaSkillCell* a, BagNagaSkillCell* b) {
      // Active skills come first, each group by number: active 7, inactive 2 and active 5 end up
      // as 5, 7, 2.
      if (a->getSkill()->active != b->getSkill()->active) return a->getSkill()->active;
      return a->getSkill()->skillNumber < b->getSkill()->skillNumber;
    });
  }
  const float rows = static_cast<float>(_cells.size());
  for (size_t k = 0; k < _cells.size(); ++k) _cells[k]->setPosition(0.0f, -(static_cast<float>(k) + 1) * kRowHeight);
  inner->setContentSize(Size(kListWidth, rows * kRowHeight));
  // At least the view's height, so that a few rows hang from the top of the view and not from
  // lower down.
  const float h = std::max(rows * kRowHeight, kListHeight);
  inner->setPosition(0.0f, h);
  _skillList->setContentSize(Size(inner->getBoundingBox().size.width, h));
  // Starts the list at its top: with 900 of rows in a view of 700 the offset is -200.
  _skillList->setContentOffset(Vec2(0.0f, h > kListHeight ? kListHeight - h : 0.0f), false);
}

// Places everything around the node's origin, so the caller sets the pearl's centre with the
// node's position. The level plate is centred on the icon's lower edge, and the arrow is added
// only if canUpgradeSkill accepts the pearl at this moment.
Node* BagNagaSkillLayer::createNagaBallCell(NagaBallData* pearl, std::function<void()> callback)
{
  auto* node = Node::create();
  const std::string icon = RaceSkillRules::pearlFrame(pearl);
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(icon), Sprite::createWithSpriteFrameName(icon),
                                      [callback](Ref*) {
                                        SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
                                        if (callback) callback();
                                      });
  item->setName("NagaPearlButton_" + std::to_string(pearl->type));
  auto* menu = Menu::create(item, nullptr);
  menu->setPosition(Vec2::ZERO);
  node->addChild(menu);
  const Size iconSize = item->getContentSize();
  if (NagaSkillManager::getInstance()->canUpgradeSkill(pearl)) {
    auto* arrow = Sprite::createWithSpriteFrameName("ui_race_skill_arrow.png");
    arrow->setName("NagaPearlArrow");
    arrow->setPosition(iconSize.width / 2 - 15.0f, iconSize.height / 2 - 12.0f);
    node->addChild(arrow, 1);
  }
  auto* plate = Sprite::createWithSpriteFrameName("ui_race_skill_bg_08.png");
  plate->setPosition(0.0f, -iconSize.height / 2);
  node->addChild(plate, 1);
  Label* level = contentLabel(RaceSkillRules::levelText(pearl->level), 0.7f);
  level->setName("NagaPearlLevel");
  level->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
  plate->addChild(level);
  return node;
}

void BagNagaSkillLayer::openBook()
{
  SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
  addToRunningScene(BagNagaSkillIllustratedBook::create());
}

void BagNagaSkillLayer::openRunesPage()
{
  SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
  // The click is played before the check, so a busy hero gives the sound and no page.
  if (SkillLayerRules::heroBusy()) return;
  addToRunningScene(BagNagaRunesLayer::create());
}

void BagNagaSkillLayer::openHelp()
{
  SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
  addToRunningScene(HelperLayer::create(HELPER_RACE_SKILL_BALL));
}

// One retain is paired with the release in the shared pointer's deleter. Copies of the returned
// function share that pointer, so the page is released once, when the last copy is destroyed.
std::function<void()> BagNagaSkillLayer::redrawWhileShown()
{
  // The dialogs outlive the page when the bag closes under them: they keep it until they go.
  retain();
  std::shared_ptr<BagNagaSkillLayer> kept(this, [](BagNagaSkillLayer* page) { page->release(); });
  return [kept] {
    // Without a parent the page is no longer on display, and the redraw is skipped.
    if (kept->getParent()) kept->refreshView();
  };
}

// Plays no click itself, as the pearl's button has already done so.
void BagNagaSkillLayer::openUpgrade(NagaBallData* pearl)
{
  addToRunningScene(BagNagaSkillUpgradeLayer::create(pearl, redrawWhileShown()));
}

void BagNagaSkillLayer::openBallSelection(int slot)
{
  SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
  if (slot < 0 || slot >= static_cast<int>(_slotFrames.size())) return;
  Node* frame = _slotFrames[static_cast<size_t>(slot)];
  // The chooser is a child of the scene, so it gets the slot in world coordinates, which take in
  // the page's offset and scale: with the skills node at (0, 120) and scale 0.9, (200, 300)
  // becomes (180, 390) if the page itself is at the origin.
  const Vec2 world = frame->getParent()->convertToWorldSpace(frame->getPosition());
  addToRunningScene(BagNagaSelectBallLayer::create(world, slot, redrawWhileShown()));
}
