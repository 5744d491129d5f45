/*
 * Builds the buff overview in one pass and keeps no state that later changes. For each owned pet,
 * init() asks banner() for a strip. banner() takes the pet's ids from listedBuffs() and returns
 * null when there are none, so that pet gets no row. The strips are collected first, because their
 * summed height sizes the list before they can be placed from the top down. Sprites are made by
 * frame name, so the sheets have to be loaded before them, including the one the board loads.
 */
#include "pets/PetExploreExamineLayer.h"

#include "pets/PetExploreManager.h"
#include "pets/PetExploreUi.h"
#include "pets/PetManager.h"
#include "state/GameController.h"

USING_NS_CC;

namespace {

constexpr const char* kTitle = "731050";
constexpr float kGap = 10.0f;
constexpr float kLine = 30.0f;
const Color3B kTitleColour(82, 68, 46);
const Color3B kBuffColour(54, 41, 10);


}  // namespace

PetExploreExamineLayer* PetExploreExamineLayer::create()
{
  auto* layer = new (std::nothrow) PetExploreExamineLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

std::vector<std::string> PetExploreExamineLayer::listedBuffs(int petId)
{
  PetExploreManager* explore = PetExploreManager::getInstance();
  std::vector<std::string> listed;
  for (const std::string& id : explore->petBuffIds(petId)) {
    if (id == "0") continue;
    // Ids without an entry are dropped here. banner() relies on that when it dereferences
    // buffEntry() for each listed id without a check.
    const ValueMap* buff = explore->buffEntry(id);
    if (buff && PetExploreManager::intOf(PetExploreManager::valueOf(*buff, "mapIcon")) != 0) listed.push_back(id);
  }
  return listed;
}

float PetExploreExamineLayer::lineScale(int language) { return language == 8 || language == 5 || language == 9 ? 0.5f : 0.65f; }

Node* PetExploreExamineLayer::banner(int petId) const
{
  const std::vector<std::string> buffs = listedBuffs(petId);
  if (buffs.empty()) return nullptr;
  PetExploreManager* explore = PetExploreManager::getInstance();
  Sprite* strip = Sprite::createWithSpriteFrameName("ui_btn_examine_banner.png");
  strip->setName("ExamineBanner" + std::to_string(petId));
  const float height = strip->getContentSize().height;
  const int n = static_cast<int>(buffs.size());
  const float scale = lineScale(GameController::getLanguage());
  for (int k = 0; k < n; ++k) {
    // The wrap width is divided by the scale because the label is shrunk afterwards: 184 / 0.5 =
    // 368 label units come out as 184 on the strip again.
    Label* line = exploreui::label(exploreui::text(PetExploreManager::valueOf(*explore->buffEntry(buffs[k]), "description")), scale, kBuffColour,
                                   184 / scale);
    line->setAnchorPoint(Vec2(0, 1));
    line->setLineHeight(29);
    // Centres the block of lines on the strip; y is the top edge of line k. With a height of 100
    // and two lines the tops are at 80 and 50, which leaves 20 free above and below.
    const float y = kLine * (n - k) + (height - kLine * n) / 2;
    line->setPosition(122, y);
    line->setName("ExamineLine" + std::to_string(k));
    strip->addChild(line);
    Sprite* point = Sprite::createWithSpriteFrameName("ui_iteminfo_icon_point.png");
    point->setAnchorPoint(Vec2(1, 0.5f));
    point->setPosition(120, y - 12);
    strip->addChild(point);
  }
  const ValueMap* entry = PetManager::getInstance()->getPetEntry(petId);
  // A pet without an entry, or whose icon frame is not loaded, keeps its strip and lines and just
  // has no head.
  if (SpriteFrame* icon = entry ? SpriteFrameCache::getInstance()->getSpriteFrameByName(PetExploreManager::valueOf(*entry, "icon")) : nullptr) {
    Sprite* head = Sprite::createWithSpriteFrame(icon);
    head->setScale(0.9f);
    head->setPosition(60, height / 2);
    strip->addChild(head);
  }
  return strip;
}

bool PetExploreExamineLayer::init()
{
  if (!Layer::init()) return false;
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  // Its own frames come with the board's "pet_explorer_examine" sheet.
  for (const char* sheet : {"pet_icon.plist", "general_equip_detail.plist"}) frames->addSpriteFramesWithFile(sheet);
  setName("PetExploreExamineLayer");
  const Size window = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 128)), -2);
  _bgSprite = Sprite::createWithSpriteFrameName("ui_btn_examine_bg.png");
  _bgSprite->setPosition(window.width / 2, window.height / 2);
  addChild(_bgSprite);
  Sprite* frame = _bgSprite;
  exploreui::closeOutside(this, frame, Color4B(30, 30, 30, 170),
                          [frame] { return exploreui::centredArea(frame->getContentSize(), 30, Size(467, 544)); },
                          nullptr, false);
  const float w = frame->getContentSize().width;
  const float h = frame->getContentSize().height;
  Label* title = exploreui::label(exploreui::text(kTitle), 1.0f, kTitleColour);
  title->setPosition(w / 2 + 12, h - 55);
  frame->addChild(title);

  exploreui::List list = exploreui::makeList(Size(376, 414), this);
  list.view->setPosition(50, 40);
  list.view->setName("ExamineList");
  frame->addChild(list.view);
  std::vector<Node*> banners;
  float total = 0;
  for (Pet* pet : PetManager::getInstance()->getPets()) {
    if (Node* one = banner(pet->getPetId())) {
      banners.push_back(one);
      total += one->getContentSize().height + kGap;
    }
  }
  exploreui::setListHeight(list, total);
  // Starts from the content's real height, not from total, as setListHeight() decides it. With 500
  // and strips 100 high, the first centre is at 445 and the next top at 385.
  float top = list.content->getContentSize().height - 5;
  for (Node* one : banners) {
    const float half = one->getContentSize().height / 2;
    one->setPosition(376 / 2.0f, top - half);
    list.content->addChild(one);
    top -= one->getContentSize().height + kGap;
  }
  // Added after the list with the same z order, so it is drawn over the list's rim.
  Sprite* edge = Sprite::createWithSpriteFrameName("ui_btn_examine_up.png");
  edge->setAnchorPoint(Vec2::ZERO);
  edge->setPosition(48, 38);
  frame->addChild(edge);
  exploreui::popIn(frame, 0.2f);
  return true;
}
