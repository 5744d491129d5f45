/*
 * Builds the paid face change window and carries the chosen face through to the save. The
 * selection lives in three indices into the part lists of the preview hero's race, and part ids
 * are looked up from them whenever they are needed. A selector step moves one index, redraws the
 * preview and rechecks the button. A tap on the button pays by token or by diamonds, and both ways
 * lead to applyAndClose, which reads the face back from HeroManager, so the new one has to be
 * there by then.
 */
#include "hero/PayFaceChange.h"

#include "data/HeaderStringConstants.h"
#include "data/SaveAction.h"
#include "hero/CreateCharacterCell.h"
#include "hero/HeroFigure.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "state/GameController.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <cstdlib>
#include <memory>
#include <new>

USING_NS_CC;

namespace {

constexpr int kTapSound = 140;

// Drops empty pieces, so "3;5;" gives two entries. An empty one would add a selector step and read
// as part 0 in partAt.
std::vector<std::string> partsOf(const std::string& text)
{
  std::vector<std::string> parts;
  for (const std::string& piece : GameController::split(text, ";")) {
    if (!piece.empty()) parts.push_back(piece);
  }
  return parts;
}

// One image of the change button with the price on it.
Sprite* priced(const std::string& frame, const std::string& icon, const std::string& price)
{
  Sprite* image = Sprite::createWithSpriteFrameName(frame);
  Sprite* mark = Sprite::createWithSpriteFrameName(icon);
  mark->setScale(0.6f);
  mark->setPosition(185, 35);
  image->addChild(mark);
  Label* word = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("912011"));
  word->setScale(0.7f);
  word->setPosition(90, 35);
  image->addChild(word);
  Label* text = Label::createWithBMFont("font_title.fnt", price);
  text->setScale(0.9f);
  text->setPosition(235, 35);
  image->addChild(text);
  return image;
}

}  // namespace

// The sheets are loaded here because init creates sprites by frame name and needs the frames in
// the cache by then.
PayFaceChange::PayFaceChange()
{
  setName("PayFaceChange");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_facechange.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_facechange_btn.plist");
  // The part selectors are the creation screen's.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_mainCreateCharacter.plist");
}

PayFaceChange* PayFaceChange::create()
{
  return autoreleaseIfInit(new (std::nothrow) PayFaceChange(), [](PayFaceChange* layer) { return layer->init(); });
}

// Turns a saved part id into a selector index: with "3", "5", "9", part 5 gives 1 and part 7 gives
// 0. An empty list also gives 0.
int PayFaceChange::indexOfPart(const std::vector<std::string>& list, int part)
{
  for (size_t i = 0; i < list.size(); ++i) {
    if (std::atoi(list[i].c_str()) == part) return static_cast<int>(i);
  }
  // A saved part the race does not offer shows as the first entry.
  return 0;
}

// The reverse of indexOfPart: with "3", "5", "9", index 1 gives 5. An index outside the list gives
// 0, which covers a race with an empty list.
int PayFaceChange::partAt(const std::vector<std::string>& list, int index)
{
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return 0;
  return std::atoi(list[static_cast<size_t>(index)].c_str());
}

bool PayFaceChange::paysWithToken() const
{
  ItemData* token = EquipmentManager::getInstance()->findItemData(GameController::getInstance()->getChooseVornMode(), kTokenId, false);
  return token && token->getHaveNum() > 0;
}

bool PayFaceChange::init()
{
  if (!BaseLayer::init()) return false;
  const Size win = Director::getInstance()->getWinSize();
  touchLayer = LayerColor::create(Color4B(0, 0, 0, 0), win.width, win.height);
  addChild(touchLayer);
  background = Sprite::createWithSpriteFrameName("ui_facechange_bg.png");
  background->setName("PayFaceChangeBackground");
  background->setPosition(win.width / 2, win.height / 2);
  addChild(background);
  const Vec2 b = background->getPosition();
  const float bh = background->getContentSize().height;

  previewHero = HeroFigure::createForDisplay(ZevuziDodOrazeru::getInstance()->getSetOffRace(), 1.3f);
  if (previewHero) {
    previewHero->initSide(false, true);
    previewHero->updateWeaponView(EquipmentManager::getInitialGoodsIds(1));
    HeroManager* heroes = HeroManager::getInstance();
    previewHero->setFaceParts(heroes->modelEye, heroes->modelMouth, heroes->modelHelm);
    Node* figure = previewHero->figureNode();
    figure->setAnchorPoint(Vec2(0.5f, 0.5f));
    figure->setPosition(b.x - 85, b.y - 35);
    figure->setName("FacePreview");
    addChild(figure, 111);
  }
  // Has to follow the creation of previewHero, whose race decides the lists, and come before the
  // selectors, which take their entry counts from them.
  loadRaceParts();

  // Bound to touchLayer, which lies beneath the button and the selectors, so those are offered a
  // touch first. This listener swallows the rest, keeping it from whatever is under the window,
  // and closes the window when the touch ends outside the background.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    if (!background->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) removeFromParent();
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchLayer);

  // Icon and price are chosen once, when the window opens; getStartCallTest looks the token up
  // again at the tap.
  const bool token = paysWithToken();
  const std::string icon = token ? "icon_9031_shape.png" : "icon_9027_diamond.png";
  const std::string iconOff = token ? "icon_9031_shape_disable.png" : "icon_9027_diamond_disable.png";
  const std::string price = token ? "1" : std::to_string(kDiamondPrice);
  Sprite* normal = priced("ui_facechange_btn_change.png", icon, price);
  Sprite* pressed = priced("ui_facechange_btn_change.png", icon, price);
  pressed->setScale(1.1f);
  // Menu item images are placed by their lower left corner, so the larger pressed image is shifted
  // to grow around the centre: a 200 wide button becomes 220 wide and moves by -10.
  pressed->setPosition((normal->getContentSize().width - pressed->getBoundingBox().size.width) / 2,
                       (normal->getContentSize().height - pressed->getBoundingBox().size.height) / 2);
  changeButton = MenuItemSprite::create(normal, pressed, priced("ui_facechange_btn_change_disable.png", iconOff, price),
                                        [this](Ref*) { getStartCallTest(); });
  changeButton->setName("FaceChangeButton");
  Menu* menu = Menu::create(changeButton, nullptr);
  menu->setPosition(b.x, b.y - bh / 2 + 100);
  addChild(menu, 2);

  // The order has to match the type numbers, as type - 1 picks the list: hair 1, eyes 2, mouth 3.
  // The same number sets the row, 75 lower for each type, so the mouth row sits 150 below the hair
  // row.
  const std::vector<std::string>* lists[] = {&hairs, &eyes, &mouths};
  for (int type = CreateCharacterCell::kHair; type <= CreateCharacterCell::kMouth; ++type) {
    CreateCharacterCell* cell = PayFaceChangeCell::create(static_cast<int>(lists[type - 1]->size()), type);
    if (!cell) continue;
    cell->setClickCallback([this](int part, int index) { onPartChanged(part, index); });
    cell->setPosition(b.x + 185, b.y + bh / 2 - 100 - 75 * static_cast<float>(type - 1));
    addChild(cell, 3);
    cells.push_back(cell);
  }
  // Comes last, because it sets the selectors and the button state, and both must exist by then.
  delayInit(0);
  return true;
}

// Without a preview hero or its race data, the default race supplies the parts. That record is
// owned by fallback and freed on return, which is fine because the lists keep their own strings.
void PayFaceChange::loadRaceParts()
{
  const RaceData* race = previewHero ? previewHero->getRaceData() : nullptr;
  std::unique_ptr<RaceData> fallback;
  if (!race) {
    fallback.reset(ZevuziDodOrazeru::getInstance()->initRaceData(ZevuziDodOrazeru::kDefaultRaceId, nullptr));
    race = fallback.get();
  }
  eyes = partsOf(race->eyes);
  mouths = partsOf(race->mouth);
  hairs = partsOf(race->hair);
}

void PayFaceChange::delayInit(float /*dt*/)
{
  Node::onEnterTransitionDidFinish();
  selectCurrentParts();
  refreshChangeButton();
}

// Sets indices, selectors and preview from the saved face. The preview gets its ids through
// partAt, so a saved part that the race lacks is drawn as the first entry, just as its selector
// shows it.
void PayFaceChange::selectCurrentParts()
{
  HeroManager* heroes = HeroManager::getInstance();
  hairIndex = indexOfPart(hairs, heroes->modelHelm);
  eyeIndex = indexOfPart(eyes, heroes->modelEye);
  mouthIndex = indexOfPart(mouths, heroes->modelMouth);
  // Same order as the cells: hair, eyes, mouth.
  const int indices[] = {hairIndex, eyeIndex, mouthIndex};
  for (size_t i = 0; i < cells.size() && i < 3; ++i) cells[i]->refreshWithIndex(indices[i]);
  if (previewHero) {
    previewHero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(1001));
    previewHero->setAppearance(partAt(eyes, eyeIndex), partAt(mouths, mouthIndex), partAt(hairs, hairIndex), false);
  }
}

// Compares part ids, not indices. If the saved hair is 7 and the race offers 3 and 5, index 0
// stands for 3, so the button is enabled before anything is picked. The hair is what HeroManager
// keeps in modelHelm.
void PayFaceChange::refreshChangeButton()
{
  HeroManager* heroes = HeroManager::getInstance();
  const bool same = heroes->modelEye == partAt(eyes, eyeIndex) && heroes->modelHelm == partAt(hairs, hairIndex) &&
                    heroes->modelMouth == partAt(mouths, mouthIndex);
  changeButton->setEnabled(!same);
}

// Only the index of the stepped type moves; the preview is redrawn from all three, so earlier
// choices in the other rows stay. Nothing is saved here.
void PayFaceChange::onPartChanged(int type, int index)
{
  if (type == CreateCharacterCell::kHair) hairIndex = index;
  if (type == CreateCharacterCell::kEyes) eyeIndex = index;
  if (type == CreateCharacterCell::kMouth) mouthIndex = index;
  if (previewHero) previewHero->setFaceParts(partAt(eyes, eyeIndex), partAt(mouths, mouthIndex), partAt(hairs, hairIndex));
  refreshChangeButton();
}

// Tries the token, then diamonds, then offers the shop. Exactly 300 diamonds are enough; with 299
// the tip appears and the window stays open with its selection.
void PayFaceChange::getStartCallTest()
{
  SoundController::PlaySoundWithType(kTapSound);
  GameController* game = GameController::getInstance();
  EquipmentManager* goods = EquipmentManager::getInstance();
  ItemData* token = goods->findItemData(game->getChooseVornMode(), kTokenId, false);
  // A token and the face are written in one transaction.
  if (token && token->getHaveNum() > 0) {
    HeroManager* heroes = HeroManager::getInstance();
    // The ids are read once, so the SQL and the adopted model carry the same face. The order here
    // is eye, hair, mouth, while the preview calls take eye, mouth, hair; swapped ints would
    // compile unnoticed.
    const int eye = partAt(eyes, eyeIndex);
    const int helm = partAt(hairs, hairIndex);
    const int mouth = partAt(mouths, mouthIndex);
    // On failure the window stays open and HeroManager is not given the new face.
    if (!goods->reduceItemWith(token, 1, heroes->getHeroModelSql(eye, helm, mouth))) return;
    heroes->adoptHeroModel(eye, helm, mouth);
    applyAndClose();
    return;
  }
  if (game->getDiamond(kSaveDatabaseName) >= kDiamondPrice) {
    saveAndClose([game] { game->addDiamond(-kDiamondPrice); });
    return;
  }
  TipsLayer* tips = TipsLayer::createNormal(LocalString::getLocalString("700028"), "", [] { IapShopPresenter::open(nullptr); },
                                            nullptr, "CENTER");
  if (tips) tips->show();
}

// The face goes first: if setHeroModel refuses it, pay is not run, so no diamonds are taken and
// the window stays open.
void PayFaceChange::saveAndClose(const std::function<void()>& pay)
{
  HeroManager* heroes = HeroManager::getInstance();
  SaveAction change;  // the face and its price: one commit
  if (!heroes->setHeroModel(partAt(eyes, eyeIndex), partAt(hairs, hairIndex), partAt(mouths, mouthIndex))) return;
  pay();
  if (!change.commit()) cocos2d::log("face change: the new face and its price were not saved");
  applyAndClose();
}

// Without a hero in play there is nothing to redress, and the window just closes. Removal can
// destroy this layer, so it is the last step, and callers must not touch members afterwards.
void PayFaceChange::applyAndClose()
{
  HeroManager* heroes = HeroManager::getInstance();
  if (HeroFigure* hero = HeroFigure::playHero()) {
    hero->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
  }
  removeFromParent();
}
