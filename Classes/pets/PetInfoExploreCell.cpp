/*
 * Builds one row for choosing a pet to send exploring, with its status or a tick box on the right
 * and its expedition buffs in the middle. Init decides once whether the pet can be chosen, and the
 * touch handlers rely on that result. The visibility of the tick sprite is itself the chosen
 * state: each completed tap flips it and reports the new value through the callback. The row
 * changes no pet data of its own.
 */
#include "pets/PetInfoExploreCell.h"

#include "pets/PetExploreManager.h"
#include "pets/PetExploreUi.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

constexpr const char* kAtWarText = "731023";
constexpr const char* kExploringText = "731024";
constexpr const char* kNoTripsText = "731031";
constexpr const char* kNoBuffText = "734009";
const Color3B kStatus(54, 41, 10);
const Color3B kBuff(54, 41, 10);
const Color3B kBuffHere(116, 99, 61);
constexpr float kBuffLineHeight = 29;
constexpr float kStatusLineHeight = 30;

bool chinese(int language) { return language == 1 || language == 2; }

}  // namespace

PetInfoExploreCell* PetInfoExploreCell::create(int petId, const PetExploreData& record, Toggled onToggle)
{
  auto* cell = new (std::nothrow) PetInfoExploreCell();
  if (cell && cell->init(petId, record, std::move(onToggle))) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

float PetInfoExploreCell::buffScale(int language, int petId)
{
  // Pet 111's long lines are the smallest outside Chinese, Russian and German included.
  if (petId == kLongBuffPet && !chinese(language)) return 0.4f;
  // Pet 111 gets this far only in Chinese, codes 1 and 2, so it ends at 0.65; with code 8 it has
  // already returned 0.4.
  if (language == 8 || language == 5) return 0.5f;
  return 0.65f;
}

float PetInfoExploreCell::buffPointRise(int language, int petId) { return petId == kLongBuffPet && !chinese(language) ? 5.0f : 0.0f; }

// The exploration record is read only during this call, and no listener captures it, so it need
// not outlive the call.
bool PetInfoExploreCell::init(int petId, const PetExploreData& record, Toggled onToggle)
{
  if (!Node::init()) return false;
  _petId = petId;
  _onToggle = std::move(onToggle);
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setName("ExploreCell" + std::to_string(petId));
  PetExploreManager* explore = PetExploreManager::getInstance();
  Pet* pet = PetManager::getInstance()->getPetById(petId);
  const ValueMap* entry = PetManager::getInstance()->getPetEntry(petId);
  // A pet without a record or an entry makes create return null, so callers must be ready for no
  // row.
  if (!pet || !pet->getPetData() || !entry) return false;

  _stripSprite = Sprite::createWithSpriteFrameName("ui_prepare_strip.png");
  _stripSprite->setPosition(kWidth / 2, kHeight / 2);
  addChild(_stripSprite);
  _dimSprite = Sprite::createWithSpriteFrameName("ui_prepare_strip3.png");
  _dimSprite->setPosition(kWidth / 2, kHeight / 2);
  _dimSprite->setVisible(false);
  addChild(_dimSprite, 100);
  Sprite* box = Sprite::createWithSpriteFrameName("ui_prepare_box.png");
  box->setPosition(58, kHeight / 2);
  _stripSprite->addChild(box);
  if (SpriteFrame* icon = SpriteFrameCache::getInstance()->getSpriteFrameByName(PetExploreManager::valueOf(*entry, "icon"))) {
    Sprite* head = Sprite::createWithSpriteFrame(icon);
    head->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2 + 5);
    box->addChild(head);
  }

  const PetData* data = pet->getPetData();
  std::string status;
  if (data->actStatus == PetData::kAtWar) {
    status = kAtWarText;
  } else if (data->actStatus == PetData::kExploring) {
    status = kExploringText;
  } else {
    const int limit = explore->dailyLimitOf(petId);
    // Two things must hold for a pet at rest: it has trips left today and this exploration has no
    // team yet. With a limit of 3, a count of 2 passes and 3 does not.
    _selectable = data->exploreNumber < limit && record.team_ids.empty();
    if (_selectable) {
      _hookSprite = Sprite::createWithSpriteFrameName("ui_btn_hook_01.png");
      _hookSprite->setPosition(396, kHeight / 2);
      addChild(_hookSprite);
      _checkSprite = Sprite::createWithSpriteFrameName("ui_btn_hook_02.png");
      _checkSprite->setPosition(396, kHeight / 2);
      _checkSprite->setVisible(false);
      addChild(_checkSprite);
    } else {
      // When only the existing team stands in the way, the row is dimmed without a text; the
      // message below is for a used-up limit.
      _dimSprite->setVisible(true);
      if (data->exploreNumber >= limit) status = kNoTripsText;
    }
  }
  if (!status.empty()) {
    _status = exploreui::label(exploreui::text(status), 0.8f, kStatus, 100 / 0.8f);
    _status->setAlignment(TextHAlignment::CENTER);
    _status->setLineHeight(kStatusLineHeight);
    _status->setPosition(396, kHeight / 2);
    _status->setName("ExploreCellStatus");
    // One layer above the dimming sprite, which sits at 100, so the text is not darkened with the
    // rest of the row.
    addChild(_status, 101);
    _dimSprite->setVisible(true);
  }

  const std::vector<std::string> buffs = GameController::split(PetExploreManager::valueOf(*entry, "petExpeditionbuff"), ";");
  const int n = static_cast<int>(buffs.size());
  const int language = GameController::getLanguage();
  const float scale = buffScale(language, petId);
  for (int k = 0; k < n; ++k) {
    // An id of "0" and an id with no entry both end as null, and the row then shows the "no buff"
    // text without a point beside it.
    const ValueMap* buff = buffs[k] == "0" ? nullptr : explore->buffEntry(buffs[k]);
    const bool here = buff && PetExploreManager::intOf(PetExploreManager::valueOf(*buff, "mapLimit")) == record.id;
    // The width limit grows as the scale shrinks, 380 at 0.5 and 475 at 0.4, so that either comes
    // to 190 once scaled. A buff tied to this exploration's map gets its own colour.
    Label* line = exploreui::label(exploreui::text(buff ? PetExploreManager::valueOf(*buff, "description") : kNoBuffText), scale, here ? kBuffHere : kBuff,
                                   190 / scale);
    line->setAnchorPoint(Vec2(0, 1));
    line->setLineHeight(kBuffLineHeight);
    // Centres the block of lines, 26 units each, with y as the top of line k. Two lines start at
    // half the height plus 26 and at half the height, and the block ends 26 below the middle.
    const float y = 26.0f * (n - k) + (kHeight - 26.0f * n) / 2;
    line->setPosition(122, y);
    line->setName("ExploreCellBuff" + std::to_string(k));
    _stripSprite->addChild(line);
    if (buff) {
      Sprite* point = Sprite::createWithSpriteFrameName("ui_iteminfo_icon_point.png");
      point->setAnchorPoint(Vec2(1, 0.5f));
      // The line hangs from its top edge, so the point drops 12 to sit beside the first row of
      // text; for pet 111's smaller text the rise of 5 leaves a drop of 7.
      point->setPosition(120, y - 12 + buffPointRise(language, petId));
      point->setName("ExploreCellPoint" + std::to_string(k));
      _stripSprite->addChild(point);
    }
  }

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(false);
  touches->onTouchBegan = [this](Touch* touch, Event*) { return tapBegan(touch->getLocation()); };
  touches->onTouchMoved = [this](Touch* touch, Event*) {
    if (touch->getLocation().distance(_touchStartPoint) >= 10.0f) _pressed = false;
  };
  touches->onTouchEnded = [this](Touch*, Event*) { tapEnded(); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, _stripSprite);
  return true;
}

// Returning false gives up the touch, so no move or end follows for it. The strip is tested in the
// row's space, but the optional tap area in world space; when no area is set, the whole strip can
// be tapped.
bool PetInfoExploreCell::tapBegan(const Vec2& world)
{
  _touchStartPoint = world;
  _pressed = false;
  if (!hasHook() || !_selectable) return false;
  if (!_stripSprite->getBoundingBox().containsPoint(convertToNodeSpace(world))) return false;
  if (_tapArea && !_tapArea().containsPoint(world)) return false;
  _pressed = true;
  return true;
}

void PetInfoExploreCell::tapEnded()
{
  if (!_pressed) return;
  // Cleared before anything else happens, so one press can flip the tick only once.
  _pressed = false;
  SoundController::PlaySoundWithType(exploreui::kOpenSound);
  if (!_checkSprite) return;
  _checkSprite->setVisible(!_checkSprite->isVisible());
  // The callback comes last and nothing of the row is used after it.
  if (_onToggle) _onToggle(_checkSprite->isVisible());
}
