/*
 * Shows the pet warehouse as a modal board: the battle pet on a stand above, and below it either
 * the list of pets or the grid of the battle pet's skins. init builds the fixed parts once, while
 * refreshView empties _content and builds it anew on a mode switch and on both custom events.
 * Pointers into _content are therefore valid just until the next refresh, whereas _skinMode and
 * _previewedSkin outlive it and decide what is drawn. The constructor loads the sprite sheets that
 * init needs, and the destructor takes out the event listeners.
 */
#include "pets/PetWarehouseLayer.h"

#include "data/GameSettings.h"
#include "pets/Pet.h"
#include "pets/PetFigures.h"
#include "pets/PetInfoCell.h"
#include "pets/PetManager.h"
#include "pets/PetScreens.h"
#include "pets/PetSkinCell.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "ui/BackKey.h"

#include <algorithm>

USING_NS_CC;
using cocos2d::extension::ScrollView;

namespace {

const Color3B kDark(57, 42, 0);
constexpr float kListWidth = 474.0f;
constexpr float kListHeight = 445.0f;
constexpr float kGridHeight = 472.0f;

Label* darkText(const std::string& words, float scale)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", words);
  label->setScale(scale);
  label->setColor(kDark);
  return label;
}

// Makes a button whose pressed look is the same picture at 1.1 times the size. For a frame of 100
// by 60 the pressed picture is 110 by 66 and is moved by (-5, -3), so it grows evenly on all
// sides.
MenuItemSprite* scaledButton(const std::string& frame, const ccMenuCallback& action)
{
  auto* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setScale(1.1f);
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), pressed, action);
  const Size normal = item->getContentSize();
  pressed->setPosition((normal.width - pressed->getBoundingBox().size.width) / 2,
                       (normal.height - pressed->getBoundingBox().size.height) / 2);
  return item;
}

// A missing entry, a missing "skin" key and a value that is no array all give an empty list, which
// refreshView takes to mean that the pet has no skins to offer.
std::vector<std::string> skinIdsOf(const ValueMap* entry)
{
  std::vector<std::string> out;
  if (!entry) return out;
  const auto found = entry->find("skin");
  if (found == entry->end() || found->second.getType() != Value::Type::VECTOR) return out;
  for (const Value& id : found->second.asValueVector()) out.push_back(id.asString());
  return out;
}

}  // namespace

// Sorts owned pets before the rest; among owned ones the pet at war leads and the others follow by
// falling power, so a pet at war with power 50 stands before an idle one with 900. Pets not owned
// are split just by availability.
bool PetWarehouseLayer::listsBefore(const ListKey& a, const ListKey& b)
{
  if (a.owned != b.owned) return a.owned;
  if (a.owned) {
    if (a.atWar != b.atWar) return a.atWar;
    // The comparison must stay strict: std::sort requires that two equal keys give false both
    // ways, and >= would break that.
    return a.power > b.power;
  }
  return a.available && !b.available;
}

PetWarehouseLayer::PetWarehouseLayer()
{
  auto* frames = SpriteFrameCache::getInstance();
  // Loaded before init runs, because the sprites there are created by frame name.
  for (const char* sheet : {"pet_prepare.plist", "pet_icon.plist", "pet_prepare_btn.plist", "general_ui_symbol.plist",
                            "game_ui_ItemMonsterInfo.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

PetWarehouseLayer::~PetWarehouseLayer()
{
  // Custom event listeners belong to no node, so they are not removed along with the layer. Left
  // registered, they would call into a destroyed object. The pointers are null when init ended
  // early.
  if (_refreshListener) _eventDispatcher->removeEventListener(_refreshListener);
  if (_previewListener) _eventDispatcher->removeEventListener(_previewListener);
  auto* frames = SpriteFrameCache::getInstance();
  // Of the sheets the constructor loaded, these three leave the cache and the other two stay.
  // Sprites that still exist keep the texture they hold.
  frames->removeSpriteFramesFromFile("pet_prepare.plist");
  frames->removeSpriteFramesFromFile("pet_icon.plist");
  frames->removeSpriteFramesFromFile("pet_prepare_btn.plist");
}

PetWarehouseLayer* PetWarehouseLayer::create()
{
  auto* layer = new (std::nothrow) PetWarehouseLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

void PetWarehouseLayer::shrinkAway()
{
  // The layer is removed after the 0.2 second shrink, since removing it at once would take the
  // panel away before it could be seen shrinking. The action runs on the panel, a child of the
  // layer.
  _panel->runAction(Sequence::create(ScaleTo::create(0.2f, 0.0f), CallFunc::create([this] { removeFromParent(); }), nullptr));
}

bool PetWarehouseLayer::init()
{
  if (!Layer::init()) return false;
  setName("PetWarehouseLayer");
  SoundController::PlaySoundWithType(kClickSound);
  const Size size = Director::getInstance()->getWinSize();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150));
  _panel = Sprite::createWithSpriteFrameName("ui_prepare_bg.png");
  _panel->setPosition(size.width / 2, size.height / 2);
  addChild(_panel);
  // A tap that begins off the board's inner area and ends off the board shrinks it away; a touch
  // that begins inside leaves that mark as it was.
  frame->closeOnTapOutside(
      [this](const Vec2& point) {
        // The inner area is not centred vertically: it reaches 424 below the middle of the window
        // and 487 above it. In a window of 640 by 1136 it spans x 61 to 579 and y 144 to 1055.
        const Size win = Director::getInstance()->getWinSize();
        return Rect(win.width / 2 - 259, win.height / 2 - 424, 518, 911).containsPoint(convertToNodeSpace(point));
      },
      ModalFrameLayer::boundsOf(_panel),
      [this] { shrinkAway(); }, ModalFrameLayer::OnPanel::KeepArmed);
  // Only a tap outside closes it; the back key stops here.
  BackKey::bind(this, nullptr);
  const Size panel = _panel->getContentSize();
  auto* stone = Sprite::createWithSpriteFrameName("ui_prepare_stone.png");
  stone->setPosition(panel.width / 2, panel.height / 2 + 30);
  // Order on the panel, from back to front: the content at 1, the lower shelter at 2, the upper
  // one at 3 and the stone at 10.
  _panel->addChild(stone, 10);
  // Without the animation the stone is still shown, just with no crack on it.
  if (auto* crack = spine::SkeletonAnimation::createWithFile("dailyvorn_vortexcrack.json", "dailyvorn_vortexcrack.atlas", 1.0f)) {
    crack->setPosition(stone->getContentSize().width / 2 - 8, stone->getContentSize().height - 76);
    crack->setAnimation(0, "idle", true);
    stone->addChild(crack);
  }
  // Holds what refreshView throws away and rebuilds. The stone and the shelters are its siblings
  // on the panel and so survive a refresh.
  _content = Node::create();
  _content->setContentSize(panel);
  _content->setPosition(-5, 0);
  _content->setName(PetInfoCell::kListHostName);
  _panel->addChild(_content, 1);
  // The pictures' own frames: their pages are larger than the pictures.
  for (const char* picture : {"ui_prepare_shelter_01.plist", "ui_prepare_shelter_02.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(picture);
  }
  // The two shelters lie over the ends of the pet list, which spans y 45 to 490: this one rises
  // from the lower edge and the other hangs down from 492. They are hidden while the skin grid is
  // shown.
  _lowerShelter = Sprite::createWithSpriteFrameName("ui_prepare_shelter_02.png");
  _lowerShelter->setAnchorPoint(Vec2(0.5f, 0.0f));
  _lowerShelter->setPosition(panel.width / 2 - 3, 45);
  _panel->addChild(_lowerShelter, 2);
  _upperShelter = Sprite::createWithSpriteFrameName("ui_prepare_shelter_01.png");
  _upperShelter->setAnchorPoint(Vec2(0.5f, 1.0f));
  _upperShelter->setPosition(panel.width / 2 - 3, 492);
  _panel->addChild(_upperShelter, 3);
  // The first view needs the panel, the content node and both shelters, so it comes after all of
  // them.
  refreshView();
  _refreshListener = _eventDispatcher->addCustomEventListener(kRefreshEvent, [this](EventCustom*) { refreshView(); });
  _previewListener = _eventDispatcher->addCustomEventListener(kPreviewEvent, [this](EventCustom* event) {
    // Without a stand there is no figure to preview a skin on, so the event is ignored;
    // setSkinMode relies on knowing this.
    if (!_stand || !event->getUserData()) return;
    // The name is copied because the sender passes the address of its own local string.
    _previewedSkin = *static_cast<const std::string*>(event->getUserData());
    refreshView();
  });
  _panel->setScale(0.01f);
  _panel->runAction(ScaleTo::create(0.3f, 1.0f));
  return true;
}

// Entering skin mode just rebuilds the view. Leaving it also ends a preview, by announcing the
// worn skin through the same event a card sends; this layer's own listener then stores that name
// and rebuilds.
void PetWarehouseLayer::setSkinMode(bool on)
{
  if (on) {
    _skinMode = true;
    refreshView();
    SoundController::PlaySoundWithType(kClickSound);
    return;
  }
  // Has to be cleared before the event goes out, because the rebuild it causes chooses between
  // list and grid by this flag.
  _skinMode = false;
  Pet* battle = PetManager::getInstance()->getBattlePet();
  std::string worn = battle && battle->getPetData() ? battle->getPetData()->usingSkin : std::string();
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kPreviewEvent, &worn);
  // The listener does nothing when there is no stand, so in that case the view is rebuilt here.
  if (!_stand) refreshView();
  SoundController::PlaySoundWithType(kClickSound);
}

// Rebuilds everything inside _content from the current records. The header and stand come first,
// then the list or the grid according to _skinMode.
void PetWarehouseLayer::refreshView()
{
  // The offset is read before the children go, as the scroll view is one of them. With no scroll
  // view, as after skin mode, y is set to 1, a value createPetList does not restore, so the list
  // opens at its top.
  _savedOffset = _scrollView ? _scrollView->getContentOffset() : Vec2(0, 1);
  _content->removeAllChildren();
  // These three pointed at children that have just been removed. They stay null unless this pass
  // creates the node again, and other methods test them for that.
  _scrollView = nullptr;
  _skinGrid = nullptr;
  _stand = nullptr;
  const Size content = _content->getContentSize();
  auto* decoration = Sprite::createWithSpriteFrameName("ui_prepare_decorate.png");
  decoration->setAnchorPoint(Vec2(0.5f, 0.0f));
  decoration->setPosition(content.width / 2, 495);
  _content->addChild(decoration);
  const int language = GameSettings::language();
  Label* title = darkText(LocalString::getLocalString("731021"), language == 5 || language == 8 ? 0.8f : 1.0f);
  title->setPosition(decoration->getContentSize().width / 2, 238);
  title->setName("PetWarehouseTitle");
  decoration->addChild(title);

  PetManager* pets = PetManager::getInstance();
  Pet* battle = pets->getBattlePet();
  const PetData* record = battle ? battle->getPetData() : nullptr;
  // With no battle pet the header shows a notice and _stand stays null, but the list below is
  // still built.
  if (!record) {
    Label* none = darkText(LocalString::getLocalString("731001"), 0.75f);
    none->setPosition(decoration->getContentSize() / 2);
    none->setName("PetWarehouseNoPet");
    decoration->addChild(none);
  } else {
    auto* estrade = Sprite::createWithSpriteFrameName("ui_prepare_estrade.png");
    estrade->setPosition(150, 545);
    _content->addChild(estrade);
    const ValueMap* entry = pets->getPetEntry(record->id);
    const auto spine = entry ? entry->find("spine") : ValueMap::const_iterator();
    const std::string base = entry && spine != entry->end() ? spine->second.asString() : std::string();
    const bool silver = record->id == petfigure::kSilverPet &&
                        (_previewedSkin == petfigure::kSilverSkin || record->usingSkin == petfigure::kSilverSkin);
    // Outside the silver case the previewed skin is shown, and while nothing has been previewed
    // yet the worn one takes its place.
    _stand = petfigure::createSide(base, record->id,
                                   silver ? petfigure::kSilverSkin : (_previewedSkin.empty() ? record->usingSkin : _previewedSkin));
    if (_stand) {
      _stand->setPosition(140, 547);
      _stand->setScale(record->id == 101 ? 1.0f : 1.2f);
      _stand->setName("PetWarehouseStand");
      _content->addChild(_stand);
    }
    auto* details = Sprite::createWithSpriteFrameName("ui_prepare_details.png");
    details->setAnchorPoint(Vec2::ZERO);
    details->setPosition(226, 513);
    _content->addChild(details);
    Label* name = darkText(LocalString::getLocalString(record->name), 1.0f);
    name->setAnchorPoint(Vec2::ZERO);
    name->setPosition(20, 141);
    petfigure::fitWidth(name, 157.0f);
    details->addChild(name);
    // The button captures the id as a number, so a later press does not depend on the record
    // pointer still being valid.
    const int petId = record->id;
    auto* magnifier = scaledButton("ui_prepare_btn_magnifier.png", [this, petId](Ref*) { onPetDetails(petId); });
    magnifier->setName("PetWarehouseDetails");
    auto* magnifierMenu = Menu::create(magnifier, nullptr);
    magnifierMenu->setPosition(206, 158);
    details->addChild(magnifierMenu);
    Label* level = darkText(LocalString::getLocalString("731002") + " " + std::to_string(record->nowLevel), 0.75f);
    level->setAnchorPoint(Vec2::ZERO);
    level->setPosition(20, 95);
    details->addChild(level);
    auto* rank = Sprite::createWithSpriteFrameName("symbol_rank_equipmentlevel.png");
    rank->setPosition(166, 110);
    details->addChild(rank);
    // Uses the same petfigure::powerOf that orders the list, so the figure shown agrees with the
    // sorting.
    Label* power = darkText(std::to_string(petfigure::powerOf(petId)), 0.75f);
    power->setAnchorPoint(Vec2::ZERO);
    power->setPosition(182, 95);
    power->setName("PetWarehousePower");
    details->addChild(power);

    // A pet whose entry lists no skins gets neither the mode buttons nor the preview label.
    if (!skinIdsOf(entry).empty()) {
      auto* skinButton = scaledButton("ui_prepare_btn_skin.png", [this](Ref*) { setSkinMode(true); });
      skinButton->setName("PetWarehouseSkins");
      auto* listButton = scaledButton("ui_prepare_btn_list.png", [this](Ref*) { setSkinMode(false); });
      listButton->setName("PetWarehouseList");
      auto* skinMenu = Menu::create(skinButton, nullptr);
      auto* listMenu = Menu::create(listButton, nullptr);
      // Both menus share one spot and exactly one is visible. A hidden Menu takes no touches, so
      // the two do not compete for a press.
      for (Menu* menu : {skinMenu, listMenu}) {
        menu->setPosition(85, 525);
        _content->addChild(menu, 2);
      }
      skinMenu->setVisible(!_skinMode);
      listMenu->setVisible(_skinMode);
      // The label marks a skin that is shown but not worn: it stays hidden when nothing was
      // previewed or when the previewed skin is the worn one.
      _previewing = !_previewedSkin.empty() && _previewedSkin != record->usingSkin;
      Label* previewing = darkText(LocalString::getLocalString("731015"), 0.75f);
      previewing->setAnchorPoint(Vec2(0.0f, 0.5f));
      previewing->setPosition(116, 515);
      previewing->setVisible(_previewing);
      previewing->setName("PetWarehousePreviewing");
      _content->addChild(previewing, 2);
    }
  }
  if (_skinMode) {
    createSkinList();
  } else {
    createPetList();
  }
}

// Collects one key per pet of the table, sorts the keys with listsBefore and stacks a row for each
// from the top down. Sorting keys first means the order is settled before a row is created.
void PetWarehouseLayer::createPetList()
{
  _lowerShelter->setVisible(true);
  _upperShelter->setVisible(true);
  auto* container = Node::create();
  container->setContentSize(Size(kListWidth, kListHeight));
  _scrollView = ScrollView::create(Size(kListWidth, kListHeight), container);
  _scrollView->setDirection(ScrollView::Direction::VERTICAL);
  _scrollView->setPosition(49, 45);
  _scrollView->setDelegate(this);
  _scrollView->setName("PetWarehouseScroll");
  _content->addChild(_scrollView);

  PetManager* pets = PetManager::getInstance();
  const int language = GameSettings::language();
  std::vector<ListKey> keys;
  for (const auto& [id, entry] : pets->getPetListValues()) {
    ListKey key;
    key.petId = std::atoi(id.c_str());
    Pet* owned = pets->getPetById(key.petId);
    // A pet counts as owned when it has a record too, which is what makes the record reads in the
    // next lines valid.
    key.owned = owned && owned->getPetData();
    key.atWar = key.owned && owned->getPetData()->actStatus == PetData::kAtWar;
    key.power = key.owned ? petfigure::powerOf(key.petId) : 0;
    key.available = PetInfoCell::isAvailable(key.petId, language);
    keys.push_back(key);
  }
  if (keys.size() >= 2) std::sort(keys.begin(), keys.end(), listsBefore);
  // The container is at least as tall as the visible area, because rows are placed from its top
  // edge; a shorter one would leave a few rows at the bottom of the list.
  const float height = std::max(kListHeight, static_cast<float>(keys.size()) * (PetInfoCell::kHeight + 10.0f));
  container->setContentSize(Size(kListWidth, height));
  float top = height - 5.0f;
  for (const ListKey& key : keys) {
    PetInfoCell* row = PetInfoCell::create(key.petId);
    // A row that could not be created leaves no gap, since top moves down just after a row has
    // been added.
    if (!row) continue;
    row->setPosition(kListWidth / 2, top - PetInfoCell::kHeight / 2);
    container->addChild(row);
    top -= PetInfoCell::kHeight + 10.0f;
  }
  _scrollView->setContentSize(Size(kListWidth, height));
  // Offset 0 shows the bottom of the container, so the top needs a negative one: with a height of
  // 1200 it is 445 - 1200 = -755.
  if (height > kListHeight) _scrollView->setContentOffset(Vec2(0, kListHeight - height), false);
  // Restores the former place if it still lies inside the list. At a height of 1200 an offset of
  // -300 is taken; if the list has shrunk to 600 the limit is -155, so -300 is refused and the
  // list stays at its top.
  if (kListHeight - height < _savedOffset.y && _savedOffset.y <= 0) _scrollView->setContentOffset(_savedOffset, false);
}

// Lays out the battle pet's skins in rows of three. The grid is a plain node without scrolling and
// stays empty when there is no battle pet.
void PetWarehouseLayer::createSkinList()
{
  _lowerShelter->setVisible(false);
  _upperShelter->setVisible(false);
  _skinGrid = Node::create();
  _skinGrid->setContentSize(Size(kListWidth, kGridHeight));
  _skinGrid->setPosition(49, 23);
  _skinGrid->setName("PetWarehouseSkinGrid");
  _content->addChild(_skinGrid);
  Pet* battle = PetManager::getInstance()->getBattlePet();
  if (!battle || !battle->getPetData()) return;
  std::vector<std::string> ids = skinIdsOf(PetManager::getInstance()->getPetEntry(battle->getPetId()));
  // The empty id stands for the default skin, which the pet's entry need not list, so its card
  // comes first.
  ids.insert(ids.begin(), std::string());
  for (size_t k = 0; k < ids.size(); ++k) {
    PetSkinCell* card = PetSkinCell::create(battle->getPetId(), ids[k]);
    if (!card) continue;
    // On first opening nothing has been previewed, so the worn skin is taken as the choice. This
    // has to happen before the selection base of the first card is set below.
    if (k == 0 && _previewedSkin.empty()) _previewedSkin = battle->getPetData()->usingSkin;
    card->setAnchorPoint(Vec2(0.0f, 1.0f));
    // Cards hang from their upper left corner. Card 4 is in column 1 of row 1, so it sits at x 155
    // and y 472 - 299 - 10 = 163.
    card->setPosition(static_cast<float>(k % 3) * 155.0f, kGridHeight - static_cast<float>(k / 3) * 299.0f - 10.0f);
    // The mark follows the previewed skin and compares Spine names, not skin ids.
    card->getSelectionBase()->setVisible(card->getSkinName() == _previewedSkin);
    _skinGrid->addChild(card);
  }
}

// The id is the one bound to the button when the view was last built, not the battle pet looked up
// at the press.
void PetWarehouseLayer::onPetDetails(int petId)
{
  SoundController::PlaySoundWithType(kClickSound);
  PetScreens::get().openPetDetails(petId);
}
