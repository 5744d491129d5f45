/*
 * Runs the screen on which a new player chooses a face and a name and starts the game. init()
 * loads the part and word lists, builds the widgets and rolls a first name; the hero figure
 * follows shortly after through the scheduled showHero(). The dice and the part selectors change
 * indices, which showFace() turns into part numbers for the figure. The start button leads through
 * getStartCallTest(), which waits for the publisher's answer in simplified Chinese, to
 * createCharacter(), which stores the choices and replaces the scene.
 */
#include "hero/CreateCharacter.h"

#include "ui/BlurSnapshot.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/TableRange.h"
#include "hero/CreateCharacterCell.h"
#include "hero/HeroFigure.h"
#include "hero/HeroManager.h"
#include "hero/NewGameTables.h"
#include "items/EquipmentManager.h"
#include "services/EventAnalytics.h"
#include "services/PublisherPlayerCheck.h"
#include "services/PublisherReports.h"
#include "services/RAVazuDedozav.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/effects/RenderTexture.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/ui/Scale9Sprite.h"

#include <cstdio>

USING_NS_CC;

namespace {

constexpr int kTapSound = 140;
constexpr int kSimplifiedChinese = 1;
constexpr int kTraditionalChinese = 2;
constexpr float kFieldWidth = 350;
constexpr float kFieldHeight = 54;
constexpr float kHeroScale = 1.6f;
constexpr int kHeroZ = 111;
constexpr int kButtonZ = 2;
constexpr const char* kRejectedNameText = "角色名中含有敏感词汇，请重新取名！";

bool inSimplifiedChinese() { return GameController::getLanguage() == kSimplifiedChinese; }

// A button alone in its menu.
Menu* frameButton(const std::string& frame, const std::string& name, const std::function<void()>& onPress)
{
  MenuItemSprite* item = FrameButton::create(frame, [onPress](Ref*) { onPress(); });
  item->setName(name);
  return Menu::create(item, nullptr);
}

// The factory stays empty until setTownLoading() is called, and createCharacter() tests for that
// before using it.
std::function<Scene*()>& townLoading()
{
  static std::function<Scene*()> loading;
  return loading;
}

}  // namespace

void CreateCharacter::setTownLoading(std::function<Scene*()> loading) { townLoading() = std::move(loading); }

bool CreateCharacter::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "CreateCharacter";
  setName("CreateCharacter");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_mainCreateCharacter.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_mainCreateCharacter_startBtn.plist");
  const Size win = Director::getInstance()->getWinSize();

  if (RenderTexture* snapshot = createBlurBackground()) {
    // Shown opaque: what lies beneath the screen is only seen in the snapshot.
    snapshot->setVisible(false);
    addChild(snapshot);
    Sprite* shown = Sprite::createWithTexture(snapshot->getSprite()->getTexture());
    // A render texture's picture is upside down when drawn through a plain sprite.
    shown->setFlippedY(true);
    shown->setBlendFunc(BlendFunc::DISABLE);
    shown->setPosition(win.width / 2, win.height / 2);
    shown->setName("BlurredSnapshot");
    addChild(shown);
  }
  // An invisible layer over the whole window that carries the swallowing listener. Controls added
  // after it are drawn above it and get their touches first; the rest stop here instead of
  // reaching the screen below.
  _touchLayer = LayerColor::create(Color4B(0, 0, 0, 0), win.width, win.height);
  addChild(_touchLayer);

  // The results come in the order of the keys: eyes, mouth, hair. The selectors further down use
  // hair, eyes, mouth.
  const auto faces = loadPartLists({"eyes", "mouth", "hair"}, "face.plist", kPartRange);
  _eyes = faces[0];
  _mouths = faces[1];
  _hairs = faces[2];
  // In language 0 the word lists stay empty, and randomName() then makes a name from digits.
  if (GameController::getLanguage() != 0) {
    const auto words = loadPartLists({"adj1", "adj2", "name"}, "playerNames.plist", kWordRange);
    _firstWords = words[0];
    _secondWords = words[1];
    _nouns = words[2];
  }

  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  swallow->onTouchEnded = [](Touch*, Event*) {};
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, _touchLayer);

  _banner = Sprite::createWithSpriteFrameName("ui_main_banner_herocreat.png");
  _banner->setPosition(win.width / 2, win.height / 2);
  addChild(_banner);
  const float bx = _banner->getPositionX();
  const float by = _banner->getPositionY();
  const float bh = _banner->getContentSize().height;

  auto* title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("521030"), TextHAlignment::CENTER);
  title->setColor(Color3B(221, 205, 152));
  title->setScale(0.7f);
  title->setPosition(bx, by + bh / 2 - 68);
  addChild(title);

  auto* fieldBackground = ui::Scale9Sprite::createWithSpriteFrameName("ui_main_banner_herocreat_name.png");
  _nameField = ui::EditBox::create(Size(kFieldWidth, kFieldHeight), fieldBackground);
  _nameField->setName("NameField");
  _nameField->setPosition(Vec2(bx - 10, by + bh / 2 - 120));
  _nameField->setFont("Paint Boy", 29);
  _nameField->setFontColor(Color3B::WHITE);
  _nameField->setInputMode(ui::EditBox::InputMode::SINGLE_LINE);
  _nameField->setPlaceHolder(inSimplifiedChinese() ? "" : "Name:");
  _nameField->setDelegate(this);
  addChild(_nameField);
  if (inSimplifiedChinese()) {
    // The field is hidden and its background with it: the label gets a backing of its own.
    auto* backing = ui::Scale9Sprite::createWithSpriteFrameName("ui_main_banner_herocreat_name.png");
    backing->setName("NameBacking");
    backing->setContentSize(Size(kFieldWidth, kFieldHeight));
    backing->setPosition(_nameField->getPosition());
    addChild(backing);
    _nameLabel = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::CENTER);
    _nameLabel->setName("HeroName");
    _nameLabel->setColor(Color3B::WHITE);
    _nameLabel->setPosition(_nameField->getPosition());
    addChild(_nameLabel);
    // Hidden but still in use: randomName() writes the name here as well, and the start button's
    // checks read the text from this field, not from the label.
    _nameField->setVisible(false);
  }

  Menu* nameDice = frameButton("ui_main_btn_random.png", "RandomNameButton", [this] { randomName(true); });
  nameDice->setPosition(bx + kFieldWidth / 2 + 9, by + bh / 2 - 117);
  addChild(nameDice, kButtonZ);
  Menu* faceDice = frameButton("ui_main_btn_random.png", "RandomFaceButton", [this] { randomFace(); });
  faceDice->setPosition(bx - 105, by - bh / 2 + 165);
  addChild(faceDice, kButtonZ);
  Menu* start = frameButton("ui_herocreat_btn_continue.png", "ConfirmButton", [this] { getStartCallTest(); });
  start->setPosition(bx, by - bh / 2 + 35);
  addChild(start, kButtonZ);

  // This order has to match the part types from kHair to kMouth, as type - 1 is the index. The
  // selectors are stored in the same order, and randomFace() relies on that.
  const std::vector<std::string>* lists[] = {&_hairs, &_eyes, &_mouths};
  for (int type = CreateCharacterCell::kHair; type <= CreateCharacterCell::kMouth; ++type) {
    CreateCharacterCell* cell = CreateCharacterCell::create(static_cast<int>(lists[type - 1]->size()), type);
    cell->setClickCallback([this](int part, int index) { onPartChanged(part, index); });
    cell->setPosition(bx + kFieldWidth / 2, by + bh / 2 - 200 - 75 * static_cast<float>(type - 1));
    cell->setName("PartSelector" + std::to_string(type));
    addChild(cell);
    _cells.push_back(cell);
  }
  // Runs after init() has returned, so the banner and the selectors that showHero() and
  // randomFace() use are in place.
  scheduleOnce([this](float dt) { showHero(dt); }, 0.001f, "showHero");
  randomName(true);
  return true;
}

RenderTexture* CreateCharacter::createBlurBackground() { return BlurSnapshot::create(7.0f, 3.0f); }

// Listed part numbers start at 1, which leaves 0 free for partAt() to mean that there is no part.
const TableRange CreateCharacter::kPartRange{1, 9999, 0};
const TableRange CreateCharacter::kWordRange{1, 99999999, 0};

std::vector<std::vector<std::string>> CreateCharacter::loadPartLists(const std::vector<std::string>& keys, const std::string& plist,
                                                                     const TableRange& range)
{
  // Gives one list for each key, empty if the key is missing, so callers may index the result
  // without checking its size.
  const ValueMap root = FileUtils::getInstance()->getValueMapFromFile(plist);
  std::vector<std::vector<std::string>> lists;
  for (const std::string& key : keys) {
    std::vector<std::string> list;
    const auto found = root.find(key);
    if (found != root.end() && found->second.getType() == Value::Type::MAP) {
      const ValueMap& items = found->second.asValueMap();
      for (size_t i = 0; i < items.size(); ++i) {
        const std::string name = "item" + std::to_string(i);
        const auto item = items.find(name);
        // Reading ends at the first gap: with item0, item1 and item3 only the first two are taken.
        if (item == items.end()) break;
        // A refused cell is skipped without leaving a hole, so an index in the list can be lower
        // than the item's number.
        if (range.admitsCell(items, name, plist, key)) list.push_back(item->second.asString());
      }
    }
    if (list.empty()) log("CreateCharacter: %s has no \"%s\" list", plist.c_str(), key.c_str());
    lists.push_back(std::move(list));
  }
  return lists;
}

int CreateCharacter::drawIndex(size_t size)
{
  // Avoids a division by zero. For an empty list partAt() then turns index 0 into part 0.
  if (size == 0) return 0;
  // The remainder keeps the index inside the list: a draw of 17 from 5 entries gives 2.
  return static_cast<int>(RandomSource::getInstance()->nextUInt32() % size);
}

int CreateCharacter::partAt(const std::vector<std::string>& list, int index)
{
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return 0;
  return std::atoi(list[static_cast<size_t>(index)].c_str());
}

void CreateCharacter::showHero(float /*dt*/)
{
  Node::onEnterTransitionDidFinish();
  _hero = HeroFigure::createForDisplay(nullptr, kHeroScale);
  // The screen goes on without a figure; showFace() and createCharacter() both test for it.
  if (!_hero) return;
  Node* figure = _hero->figureNode();
  figure->setName("CreationHero");
  _hero->initSide(false, true);
  _hero->updateWeaponView(EquipmentManager::getInitialGoodsIds(1));
  // The first entry of each list dresses the figure until randomFace() below replaces it.
  _hero->setFaceParts(partAt(_eyes, 0), partAt(_mouths, 0), partAt(_hairs, 0));
  figure->setAnchorPoint(Vec2(0.5f, 0.5f));
  figure->setPosition(_banner->getPositionX() - 105, _banner->getPositionY() - 75);
  addChild(figure, kHeroZ);
  randomFace();
}

void CreateCharacter::showFace()
{
  if (_hero) _hero->setFaceParts(eyePart(), mouthPart(), hairPart());
}

void CreateCharacter::randomFace()
{
  // The first roll comes from showHero() and not from a tap, so it makes no sound.
  if (_faceRolled) SoundController::PlaySoundWithType(kTapSound);
  _faceRolled = true;
  _eyeIndex = drawIndex(_eyes.size());
  _mouthIndex = drawIndex(_mouths.size());
  _hairIndex = drawIndex(_hairs.size());
  // The selectors have to follow the roll, or their next step would start from the old index.
  _cells[0]->refreshWithIndex(_hairIndex);
  _cells[1]->refreshWithIndex(_eyeIndex);
  _cells[2]->refreshWithIndex(_mouthIndex);
  showFace();
}

void CreateCharacter::onPartChanged(int type, int index)
{
  // The selector has already moved on by itself, so only the matching index is taken over here.
  if (type == CreateCharacterCell::kHair) _hairIndex = index;
  else if (type == CreateCharacterCell::kEyes) _eyeIndex = index;
  else if (type == CreateCharacterCell::kMouth) _mouthIndex = index;
  showFace();
}

void CreateCharacter::randomName(bool withSound)
{
  if (_nameRolled && withSound) SoundController::PlaySoundWithType(kTapSound);
  _nameRolled = true;
  const int language = GameController::getLanguage();
  // All three lists must have entries, because drawIndex() answers 0 for an empty list and the
  // look-ups below would read past its end.
  if ((language == kSimplifiedChinese || language == kTraditionalChinese) && !_firstWords.empty() &&
      !_secondWords.empty() && !_nouns.empty()) {
    // Marks the name as generated, so that editing starts from an empty field.
    _typedName.clear();
    _generatedName = LocalString::getLocalString(_firstWords[static_cast<size_t>(drawIndex(_firstWords.size()))]) +
                     LocalString::getLocalString(_secondWords[static_cast<size_t>(drawIndex(_secondWords.size()))]) +
                     LocalString::getLocalString(_nouns[static_cast<size_t>(drawIndex(_nouns.size()))]);
  } else {
    char digits[16];
    // The last eight digits of the time, padded with zeros: 1700000012345 gives 00012345 and the
    // name ID00012345.
    std::snprintf(digits, sizeof digits, "%08lld", MyUtil::getCurrentTimeLong() % 100000000LL);
    _generatedName = std::string("ID") + digits;
  }
  _nameField->setText(_generatedName.c_str());
  if (_nameLabel) _nameLabel->setString(_generatedName);
}

void CreateCharacter::editBoxEditingDidBegin(ui::EditBox* editBox)
{
  // A generated name is cleared away for typing. A typed one stays and is kept as the accepted
  // text, so leaving without a change loses nothing.
  if (_typedName.empty()) editBox->setText("");
  else _acceptedName = editBox->getText();
}

void CreateCharacter::editBoxTextChanged(ui::EditBox* /*editBox*/, const std::string& text)
{
  _typedName = text;
  // A text that is too wide leaves the accepted name at the last one that fitted; the field itself
  // is only corrected in editBoxReturn().
  if (getNameWidth(_typedName) <= kMaxNameWidth) _acceptedName = _typedName;
}

void CreateCharacter::editBoxReturn(ui::EditBox* editBox)
{
  _typedName = _acceptedName;
  // When nothing was typed the generated name comes back.
  editBox->setText(_typedName.empty() ? _generatedName.c_str() : _typedName.c_str());
  // Cleared because editBoxEditingDidBegin() leaves it alone for an untyped name; an old value
  // would otherwise become the result of the next edit.
  _acceptedName.clear();
}

int CreateCharacter::getNameWidth(const std::string& name)
{
  int width = 0;
  for (size_t i = 0; i < name.size();) {
    // A byte with its high bit set is taken as the start of a three-byte UTF-8 character, as the
    // usual Chinese ones are, and counts 3. ASCII counts 2, so two letters and one such character
    // make 7.
    if (static_cast<unsigned char>(name[i]) & 0x80) {
      i += 3;
      width += 3;
    } else {
      i += 1;
      width += 2;
    }
  }
  return width;
}

bool CreateCharacter::isAllSpaces(const std::string& name)
{
  // Also true for an empty name.
  return name.find_first_not_of(' ') == std::string::npos;
}

std::string CreateCharacter::getNameText() const
{
  return _nameLabel ? _nameLabel->getString() : std::string(_nameField->getText());
}

void CreateCharacter::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* /*event*/)
{
  // No way back from creation.
  log("CreateCharacter Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
}

void CreateCharacter::getStartCallTest()
{
  SoundController::PlaySoundWithType(kTapSound);
  if (!inSimplifiedChinese()) {
    createCharacter();
    return;
  }
  // The publisher decides in simplified Chinese; its reply may come later, on this screen.
  retain();
  // The retain() before this call keeps the screen alive until the reply and is paired with the
  // release() in the callback, so the callback has to run exactly once.
  PublisherPlayerCheck::pelmoraReportPlayer(_nameField->getText(), [this](int status, const std::string& /*name*/) {
    if (status == PublisherPlayerCheck::kAccepted) {
      createCharacter();
    } else if (TipsLayer* tip = TipsLayer::createSingle(kRejectedNameText, "", nullptr, "CENTER")) {
      tip->show();
    }
    // May destroy the screen, so it stays the last statement and no member may be used after it.
    release();
  });
}

void CreateCharacter::createCharacter()
{
  const std::string typed = _nameField->getText();
  // Nothing has been stored yet at this point, so a refused name leaves the player on the screen
  // with the choices as they were.
  if (typed.empty() || isAllSpaces(typed)) {
    if (TipsLayer* tip = TipsLayer::createSingle(LocalString::getLocalString("700063"), "", nullptr, "CENTER")) tip->show();
    return;
  }
  log("CreateCharacter Init DB tables");
  // Comes before the face and the name are stored, so that they are written after the tables have
  // been set up.
  NewGameTables::runAll();
  PublisherReports::pelmoraSetNewRole(true);
  // The figure saves the parts it shows. Without one they go straight to HeroManager, whose order
  // is eyes, hair, mouth, while setFaceParts() takes eyes, mouth, hair.
  if (_hero) {
    _hero->saveFaceParts();
  } else {
    (void)HeroManager::getInstance()->setHeroModel(eyePart(), hairPart(), mouthPart());
  }
  const std::string name = getNameText();
  RAVazuDedozav::getInstance()->setPlayerName(name);
  DataController::setKTPlayUserNickName(name);
  logUserName(name);
  GameController::getInstance()->setIsCreateCharacter(true);
  DataController::setNeedShowBlackText(true);
  // Covers both a factory that was not installed and one that returns null. The scene change takes
  // effect later, so the lines below still run on this screen.
  if (Scene* loading = townLoading() ? townLoading()() : nullptr) {
    Director::getInstance()->replaceScene(loading);
  } else {
    log("CreateCharacter: no town loading screen installed");
  }
  // The start button's callback is still running: the screen lives to the end of the frame.
  retain();
  removeFromParent();
  // Gives back the retain() above only when the pool is drained. A release() here could destroy
  // the button and its callback while that callback is running.
  autorelease();
}
