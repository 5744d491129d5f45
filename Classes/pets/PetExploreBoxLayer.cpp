/*
 * Builds a popup that previews the box named in a site's record, laying out the texts, picture,
 * amounts and drop icons of its expedition entry on one background sprite. create runs init and
 * deletes the layer if that fails. init stops early and leaves the bare frame when the record
 * names no box or no entry is found. Positions are in the frame's own coordinates, with h minus a
 * distance for what hangs from the top edge.
 */
#include "pets/PetExploreBoxLayer.h"

#include "pets/PetExploreManager.h"
#include "pets/PetExploreUi.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

constexpr const char* kDropHeading = "731028";
const Color3B kName(40, 27, 0);
const Color3B kAmount(77, 60, 22);
const Color3B kDescription(105, 84, 49);


}  // namespace

PetExploreBoxLayer* PetExploreBoxLayer::create(const PetExploreData& record)
{
  auto* layer = new (std::nothrow) PetExploreBoxLayer();
  if (layer && layer->init(record)) {
    // The pool takes over the reference from new, so the caller must add or retain the layer to
    // keep it.
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Takes the unscaled width: 192 points stay at 0.9, while 350 points give 0.5 and so are drawn 175
// wide.
float PetExploreBoxLayer::headingScale(float width) { return width / 175 <= 1.1f ? 0.9f : 175 / width; }

// Only the reward sheet is dropped; the symbol and button sheets that init also adds stay cached.
PetExploreBoxLayer::~PetExploreBoxLayer() { SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("pet_explorer_reward.plist"); }

bool PetExploreBoxLayer::init(const PetExploreData& record)
{
  if (!Layer::init()) return false;
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("general_ui_symbol.plist");
  frames->addSpriteFramesWithFile("pet_explorer_reward.plist");
  frames->addSpriteFramesWithFile("pet_explorer_btn.plist");
  setName("PetExploreBoxLayer");
  SoundController::PlaySoundWithType(exploreui::kOpenSound);
  const Size window = Director::getInstance()->getWinSize();
  _bgSprite = Sprite::createWithSpriteFrameName("ui_reward_bg.png");
  _bgSprite->setPosition(window.width / 2, window.height / 2);
  addChild(_bgSprite);
  Sprite* frame = _bgSprite;
  // The lambda holds a bare pointer to the frame, which stays valid because the frame is a child
  // of this layer.
  exploreui::closeOutside(this, frame, Color4B(0, 0, 0, 150),
                          [frame] { return exploreui::centredArea(frame->getContentSize(), 0, frame->getContentSize()); },
                          nullptr, false);
  const ValueMap* box = record.box_id.empty() ? nullptr : PetExploreManager::getInstance()->expeditionEntry(record.box_id);
  // A missing box is not a failure: returning false here would make create delete the layer.
  if (!box) return true;
  const float w = frame->getContentSize().width;
  const float h = frame->getContentSize().height;

  Label* name = exploreui::label(exploreui::text(PetExploreManager::valueOf(*box, "name")), 0.9f, kName);
  name->setPosition(w / 2 + 5, h - 52);
  name->setName("BoxName");
  frame->addChild(name);
  // Without a frame of that name the picture is left out and the rest is still drawn.
  if (SpriteFrame* art = frames->getSpriteFrameByName(PetExploreManager::valueOf(*box, "resource") + "_01.png")) {
    Sprite* picture = Sprite::createWithSpriteFrame(art);
    picture->setScale(0.75f);
    picture->setPosition(140, 365);
    frame->addChild(picture);
  }
  // x advances only after an amount is drawn. With both amounts the books stand at 267 + 133 =
  // 400; without gold they take the first place at 267.
  float x = 267;
  for (const auto& [key, icon] : {std::pair<const char*, const char*>{"gold", "symbol_gaming_money.png"},
                                  std::pair<const char*, const char*>{"petSkillBook", "symbol_gaming_upgrade.png"}}) {
    const long long amount = PetExploreManager::intOf(PetExploreManager::valueOf(*box, key));
    if (amount <= 0) continue;
    Sprite* symbol = Sprite::createWithSpriteFrameName(icon);
    symbol->setPosition(x, h - 110);
    symbol->setName(std::string("BoxAmountIcon_") + key);
    frame->addChild(symbol);
    Label* count = exploreui::label(std::to_string(amount), 0.7f, kAmount);
    count->setAnchorPoint(Vec2(0, 0.5f));
    count->setPosition(x + symbol->getContentSize().width / 2 + 5, h - 110);
    frame->addChild(count);
    x += 133;
  }
  // The wrap width is given before scaling: 248 / 0.65 is about 381 points, which the scale brings
  // back to 248 in the frame.
  Label* description = exploreui::label(exploreui::text(PetExploreManager::valueOf(*box, "description")), 0.65f, kDescription, 248 / 0.65f);
  description->setAnchorPoint(Vec2(0, 1));
  description->setLineHeight(30);
  description->setPosition(247, h - 146);
  frame->addChild(description);
  Label* heading = exploreui::label(exploreui::text(kDropHeading), 1.0f, kAmount);
  // The content size ignores the node's scale, so this is the natural width that headingScale
  // expects.
  const float width = heading->getContentSize().width;
  heading->setScale(headingScale(width));
  heading->setPosition(w / 2 + 5, 277);
  heading->setName("BoxDropHeading");
  frame->addChild(heading);
  Sprite* over = Sprite::createWithSpriteFrameName("ui_reward_up.png");
  over->setPosition(w / 2 + 8, 137.5f);
  // Z order 10 keeps this strip above the drop list, which is added later at the default order.
  frame->addChild(over, 10);
  exploreui::List drops = exploreui::makeList(Size(388, 207), this);
  drops.view->setPosition(85, 35);
  drops.view->setName("BoxDrops");
  frame->addChild(drops.view);
  exploreui::fillDrops(this, drops, PetExploreManager::valueOf(*box, "dropList"), 5);
  exploreui::popIn(frame, 0.2f);
  return true;
}
