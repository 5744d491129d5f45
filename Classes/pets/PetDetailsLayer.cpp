/*
 * Builds the modal card for one pet. The constructor loads the sprite sheets, then initWithPetId
 * takes the pet's texts from its pet-list entry and its level and skin from its record, and lays
 * everything out as children of one card sprite. The description goes into a scroll view, with the
 * bonus lines joined on by descriptionText, and buildSkills then adds one panel for each skill the
 * pet can supply. Every sprite made by frame name depends on those sheets, so they must be in the
 * cache before initialisation starts. Closing removes the layer from its parent.
 */
#include "pets/PetDetailsLayer.h"

#include "data/ValueLookup.h"
#include "pets/Pet.h"
#include "pets/PetFigures.h"
#include "pets/PetManager.h"
#include "pets/PetSkillRules.h"
#include "ui/BackKey.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;
using cocos2d::extension::ScrollView;

namespace {

const Color3B kDark(57, 42, 0);
const Color3B kDescription(105, 84, 49);
const Color3B kSkillText(82, 68, 35);
// A skill's short description: wrapped and fitted into this box, then drawn at most at this scale.
const Size kSimpleBox(288, 65);
constexpr float kSimpleScale = 0.7f;
// The no-cost words stand centred on the icon's column, 61 from the panel's left edge: wider than
// twice that they would run off the panel, so only there are they shrunk.
constexpr float kNoCostColumn = 61;
constexpr float kNoCostWidth = 2 * kNoCostColumn;
constexpr const char* kDescriptionFrame = "ui_details_up.png";
// Both texts of the card keep 30 points between their lines.
constexpr float kLineHeight = 30.0f;
// Read by the pet exploration area once it exists; a missing table lists no bonus.
constexpr const char* kBonusTable = "petExpeditionBuff.plist";

// Looks the key up with find, so a missing key gives an empty string and the const row is never
// added to. Callers can therefore read an entry that was not found, passed in as an empty map,
// without checking first.
std::string textOf(const ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? std::string() : found->second.asString();
}

Label* darkText(const std::string& words, float scale)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", words);
  label->setScale(scale);
  label->setColor(kDark);
  return label;
}

}  // namespace

// Runs before initWithPetId, whose createWithSpriteFrameName calls need these frames in the cache
// already.
PetDetailsLayer::PetDetailsLayer()
{
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"ui_pets_details.plist", "ui_pets_skill.plist", "general_icon_skill.plist", "pet_icon.plist", "game_ui_battle.plist",
                            "game_ui_ItemMonsterInfo.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

// Drops only two of the six sheets loaded by the constructor. The other four stay cached;
// pet_icon.plist, for one, is also loaded by PetEquipLayer.
PetDetailsLayer::~PetDetailsLayer()
{
  auto* frames = SpriteFrameCache::getInstance();
  frames->removeSpriteFramesFromFile("ui_pets_details.plist");
  frames->removeSpriteFramesFromFile("ui_pets_skill.plist");
}

// Returns null if initialisation fails, after deleting the half-built layer. On success the layer
// is autoreleased, so the caller has to add it to a parent or retain it to keep it.
PetDetailsLayer* PetDetailsLayer::create(int petId)
{
  auto* layer = new (std::nothrow) PetDetailsLayer();
  if (layer && layer->initWithPetId(petId)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Bonus ids come as a list separated by semicolons; an empty list or "0" means no bonus and
// returns the description unchanged. The line break is added even for an id without a row: with
// "3;9" and only row 3 present, the result is the description, a blank line, the text of row 3 and
// then an empty line.
std::string PetDetailsLayer::descriptionText(const std::string& description, const std::string& bonusIds, const ValueMap& bonusTable)
{
  std::string text = description;
  if (bonusIds.empty() || bonusIds == "0") return text;
  std::vector<std::string> ids;
  for (const std::string& id : ValueLookup::fields(bonusIds, ';')) {
    if (!id.empty()) ids.push_back(id);
  }
  // A list holding only separators, such as ";;", ends up here with no ids and must not add the
  // blank line.
  if (ids.empty()) return text;
  text += "\n\n";
  for (const std::string& id : ids) {
    const auto row = bonusTable.find(id);
    if (row != bonusTable.end() && row->second.getType() == Value::Type::MAP) {
      text += LocalString::getLocalString(textOf(row->second.asValueMap(), "description"));
    }
    text += "\n";
  }
  return text;
}

// The card's place and unscaled size: the same while it bounces in.
Rect PetDetailsLayer::cardRect() const
{
  const Size size = _card->getContentSize();
  return Rect(_card->getPosition() - Vec2(size.width / 2, size.height / 2), size);
}

// Works with partial data: without a list entry the texts are empty, and without a pet the level
// shows 1, the skin is passed as empty and no skill panels are built.
bool PetDetailsLayer::initWithPetId(int petId)
{
  if (!Layer::init()) return false;
  setName("PetDetailsLayer");
  // A tap that ends off the card closes it once a touch began off it (one begun on the card leaves
  // that as it was); the card is made below. The back key
  // stops here: nothing under the card sees it.
  ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150))
      ->closeOnTapOutside([this](const Vec2& point) { return _card && cardRect().containsPoint(convertToNodeSpace(point)); },
                          [this] { removeFromParent(); }, ModalFrameLayer::OnPanel::KeepArmed);
  BackKey::bind(this, nullptr);

  PetManager* pets = PetManager::getInstance();
  Pet* pet = pets->getPetById(petId);
  // A pet that getPetById does not find is created here, so the card can still show its record and
  // skills.
  if (!pet) pet = pets->createPet(petId);
  const ValueMap* listed = pets->getPetEntry(petId);
  const ValueMap entry = listed ? *listed : ValueMap();
  const PetData* record = pet ? pet->getPetData() : nullptr;

  const Size size = Director::getInstance()->getWinSize();
  _card = Sprite::createWithSpriteFrameName("ui_details_bg.png");
  _card->setPosition(size.width / 2, size.height / 2);
  addChild(_card);
  const float top = _card->getContentSize().height;
  if (auto* figure = petfigure::createSide(textOf(entry, "spine"), petId, record ? record->usingSkin : std::string())) {
    figure->setPosition(147, top - 220);
    figure->setName("PetDetailsFigure");
    _card->addChild(figure);
  }
  auto* plate = Sprite::createWithSpriteFrameName("ui_details_article_02.png");
  plate->setAnchorPoint(Vec2(0.0f, 1.0f));
  plate->setPosition(238, top - 33);
  _card->addChild(plate);
  const Size plateSize = plate->getContentSize();
  const float plateTop = plateSize.height;
  Label* name = darkText(LocalString::getLocalString(textOf(entry, "name")), 1.0f);
  name->setPosition(plateSize.width / 2, plateTop - 28);
  petfigure::fitWidth(name, 220.0f);
  name->setName("PetDetailsName");
  plate->addChild(name);
  Label* level = darkText(LocalString::getLocalString("731002") + " " + std::to_string(record ? record->nowLevel : 1), 0.75f);
  level->setAnchorPoint(Vec2::ZERO);
  level->setPosition(30, plateTop - 77);
  level->setName("PetDetailsLevel");
  plate->addChild(level);
  auto* rank = Sprite::createWithSpriteFrameName("symbol_rank_equipmentlevel.png");
  rank->setPosition(182, plateTop - 63);
  plate->addChild(rank);
  // Asks the manager again instead of testing pet, because pet may have come from createPet above;
  // the power is worked out only for an id that getPetById finds.
  Label* power = darkText(std::to_string(pets->getPetById(petId) ? petfigure::powerOf(petId) : 0), 0.75f);
  power->setAnchorPoint(Vec2::ZERO);
  power->setPosition(196, plateTop - 78);
  power->setName("PetDetailsPower");
  plate->addChild(power);
  auto* frame = Sprite::create(kDescriptionFrame);
  if (!frame) {
    log("PetDetailsLayer: %s not found", kDescriptionFrame);
    frame = Sprite::create();
  }
  frame->setName("PetDetailsFrame");
  frame->setAnchorPoint(Vec2(0.0f, 1.0f));
  frame->setPosition(20, plateTop - 90);
  plate->addChild(frame, 1);

  const std::string text = descriptionText(LocalString::getLocalString(textOf(entry, "description")), textOf(entry, "petExpeditionbuff"),
                                           FileUtils::getInstance()->getValueMapFromFile(kBonusTable));
  const Size frameSize = frame->getContentSize();
  Label* description = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::LEFT,
                                               static_cast<int>(frameSize.width - 20));
  description->setLineHeight(kLineHeight);
  description->setScale(0.7f);
  description->setColor(kDescription);
  description->setAnchorPoint(Vec2::ZERO);
  description->setName("PetDetailsDescription");
  const Size view(frameSize.width - 6, frameSize.height - 4);
  // Never lower than the view, so a short text still starts at the top. With a view 100 high, a
  // label 200 high gives 200 * 0.7 + 10 = 150, while one 60 high would give 52 and is raised to
  // 100.
  const float contentHeight = std::max(view.height, description->getContentSize().height * 0.7f + 10.0f);
  auto* container = Node::create();
  container->setContentSize(Size(view.width, contentHeight));
  // From the view's left edge, 5 points under the content's top, so no line is ever clipped.
  description->setPosition(0, contentHeight - description->getContentSize().height * 0.7f - 5);
  container->addChild(description);
  auto* scroll = ScrollView::create(view, container);
  scroll->setDirection(ScrollView::Direction::VERTICAL);
  scroll->setDelegate(this);
  // ScrollView hands this size on to its container; the visible window stays at the view size
  // given to create.
  scroll->setContentSize(Size(view.width, contentHeight));
  // Centred on the plate, just above its bottom edge.
  scroll->setPosition((plateSize.width - view.width) / 2, 5);
  scroll->setName("PetDetailsScroll");
  plate->addChild(scroll, 2);
  // Offset zero would show the bottom of the content. For content 150 high in a view of 100 the
  // offset is -50, which brings the first line into sight.
  if (contentHeight > view.height) scroll->setContentOffset(Vec2(0, view.height - contentHeight), false);

  if (pet) buildSkills(pet, entry);
  _card->setScale(0.01f);
  // The card overshoots, dips and settles at full size within 0.4 seconds. The closing nullptr
  // ends the argument list and must stay.
  _card->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f), ScaleTo::create(0.1f, 0.95f), ScaleTo::create(0.1f, 1.0f), nullptr));
  return true;
}

// Adds one panel per skill id, in the order of the entry's list. An entry whose skills value is
// missing or not a list adds none. The card must exist already, since the panels hang from its top
// edge.
void PetDetailsLayer::buildSkills(Pet* pet, const ValueMap& entry)
{
  const auto skills = entry.find("skills");
  if (skills == entry.end() || skills->second.getType() != Value::Type::VECTOR) return;
  const float top = _card->getContentSize().height;
  int i = 0;
  for (const Value& id : skills->second.asValueVector()) {
    // A skill the pet lacks is logged and skipped before i moves on, so it leaves no gap: if the
    // first of three is missing, the second takes position 0 and the name PetDetailsSkill0.
    PetSkillData* skill = pet->getPetSkillData(id.asInt());
    if (!skill) {
      log("PetDetailsLayer: skill %d of pet %d not found", id.asInt(), pet->getPetId());
      continue;
    }
    auto* panel = Sprite::createWithSpriteFrameName("ui_details_article_01.png");
    panel->setAnchorPoint(Vec2(0.0f, 1.0f));
    // Panels are 132 apart, so their top edges lie 261, 393 and 525 below the card's top for i =
    // 0, 1 and 2.
    panel->setPosition(66, top - 261 - 132.0f * static_cast<float>(i));
    panel->setName("PetDetailsSkill" + std::to_string(i));
    _card->addChild(panel);
    ++i;
    const float panelTop = panel->getContentSize().height;
    auto* slot = Sprite::createWithSpriteFrameName("ui_skill_blue_01.png");
    slot->setPosition(61, panelTop - 51);
    panel->addChild(slot);
    auto* icon = Sprite::createWithSpriteFrameName(skill->getIconName());
    icon->setPosition(61, panelTop - 51);
    panel->addChild(icon);
    const int cost = skill->getValues().skillCost;
    if (cost != 0) {
      auto* bean = Sprite::createWithSpriteFrameName("ui_pets_bean_01.png");
      bean->setPosition(49, 22);
      panel->addChild(bean);
      Label* number = darkText(std::to_string(cost), 0.7f);
      number->setAnchorPoint(Vec2(0.0f, 0.5f));
      number->setPosition(67, 22);
      panel->addChild(number);
    } else {
      Label* free = darkText(LocalString::getLocalString("513044"), 0.7f);
      free->setPosition(kNoCostColumn, 22);
      petfigure::fitWidth(free, kNoCostWidth);
      free->setName("PetDetailsNoCost");
      panel->addChild(free);
    }
    Label* name = darkText(skill->getSkillName(), 0.8f);
    name->setPosition(298, panelTop - 24);
    petfigure::fitWidth(name, 220.0f);
    // Caps the name at the 0.8 it was created with, whatever scale fitWidth leaves, so short names
    // are not drawn larger than the rest.
    name->setScale(std::min(name->getScale(), 0.8f));
    name->setName("PetDetailsSkillName");
    panel->addChild(name);
    const ValueMap* row = PetManager::getInstance()->getSkillRow(skill->getSkillId());
    // A missing row costs only the text: the panel keeps its icon, cost and name, and the
    // description label is created empty.
    if (!row) log("PetDetailsLayer: row %d of the pet skill table not found", skill->getSkillId());
    Label* simple = Label::createWithBMFont("font_text_content.fnt",
                                            row ? petskill::fillDescription(LocalString::getLocalString(textOf(*row, "simpledescription")), *skill) : std::string(),
                                            TextHAlignment::LEFT, static_cast<int>(kSimpleBox.width));
    simple->setLineHeight(kLineHeight);
    simple->setScale(kSimpleScale);
    simple->setColor(kSkillText);
    simple->setAnchorPoint(Vec2(0.0f, 1.0f));
    simple->setPosition(152, panelTop - 48);
    simple->setName("PetDetailsSkillText");
    LabelFit::fitInSize(simple, kSimpleBox);
    // Fitting may also enlarge a short text, so a result above the normal scale is brought back to
    // it.
    if (simple->getScale() > kSimpleScale) {
      simple->setScale(kSimpleScale);
    } else {
      // Shrunk further: the lines grow wider by half of what the scale lost.
      const float width = simple->getMaxLineWidth();
      // Lets a shrunken text use some of the width it gave up. With a line width of 288 and a
      // fitted scale of 0.5, the gain is 288 * 0.2 / 2 = 28.8, making 316.8; at exactly 0.7
      // nothing is added.
      simple->setMaxLineWidth(width + width * (kSimpleScale - simple->getScale()) / 2);
    }
    panel->addChild(simple);
  }
}
