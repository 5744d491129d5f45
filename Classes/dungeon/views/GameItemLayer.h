#pragma once

#include "cocos2d/base/Vector.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Vec2.h"
#include "cocos2d/scene/Layer.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ItemGame;

namespace cocos2d {
class Label;
class Menu;
class Sprite;
namespace extension {
class ScrollView;
}
}  // namespace cocos2d

namespace spine {
class SkeletonAnimation;
}

enum GAME_ITEM_GUIDE_TYPE { GUIDE_ITEM_BAR = 1, GUIDE_BAG_EQUIPMENT = 2, GUIDE_LEVEL_UP = 3, GUIDE_SKILL = 4, GUIDE_ITEM_TYPE_2 = 5 };

// The dungeon's item bar: four stored slots for one-tap use of items and item skills, the
// fold-out list of usable items and skills to drag from, the bag button with its skill-point hint.
// While the list is closed only the bar band takes touches; while it is open every touch does.
class GameItemLayer : public cocos2d::Layer {
 public:
  static constexpr int kSlotCount = 4;
  static constexpr float kBarY = 60;
  static constexpr float kClosedTouchHeight = 101;
  static constexpr float kListHeight = 636;
  static constexpr float kListClosedY = 519;
  static constexpr float kListAreaWidth = 0.83125f;
  static constexpr float kBandWidth = 0.646875f;
  static constexpr float kBandHeight = 106;
  static constexpr float kBandX = 96;
  static constexpr float kDragDistance = 10;
  static constexpr float kLongPress = 0.15f;
  static constexpr float kTapWindow = 0.5f;
  static constexpr float kKeepOnBarY = 100;
  static constexpr float kShortCoolDown = 1.0f;
  static constexpr float kCoolDown = 2.0f;
  static constexpr int kDragIconZ = 10000;
  static constexpr int kEntriesPerRow = 5;
  // Rows at the top and bottom of the bar's banner that its rounded rim leaves see-through.
  static constexpr float kBannerRim = 8;

  // What a preview shows in place of the stored slots and the owned goods: (thing, kind) pairs.
  struct Preview {
    std::vector<std::pair<cocos2d::Ref*, int>> slots;
    std::vector<std::pair<cocos2d::Ref*, int>> entries;
  };

  static GameItemLayer* create();
  // A bar that stores nothing and reads no game state: the widget gallery's.
  static GameItemLayer* createPreview(const Preview& preview);
  ~GameItemLayer() override;
  bool init() override;
  void onEnter() override;

  // The world rect the bar's banner hides whole (shown, opaque, its rim left out); empty when none.
  cocos2d::Rect getOpaqueBand() const;

  // --- What the game calls ---
  void reloadItems();
  void refreshItems();
  // The pet button steps aside while the camera's black bars cover the bar.
  void setPetButtonVisible(bool visible);
  [[nodiscard]] bool isPetButtonVisible() const;
  void updateItemCounts();
  void updateSkillButtons();
  // A guide step over the bar (the step ids of the guide types), unless the player has had it.
  void triggerGuide(GAME_ITEM_GUIDE_TYPE type);
  static int guideIdOf(int type);
  // The point the step highlights: the bar banner; the bag button for types 2 and 3.
  cocos2d::Vec2 guidePointOf(int type) const;
  bool handleBackKey();

  // --- Steps of the touches, drops and uses ---
  void clickFold();
  void clearSelection(bool full);
  void updateDescription();
  void updateEquippedMarks();
  ItemGame* findTwin(ItemGame* slot) const;
  void removeDuplicateFromBar(ItemGame* entry);
  void startSkillCoolDowns();
  void resetTapPending() { _tapPending = false; }
  ItemGame* findItemGame(const cocos2d::Vec2& point) const;
  void clickItemGame(ItemGame* node);
  void moveItemGame(ItemGame* target, const cocos2d::Vec2& point);
  void useItem(ItemGame* node);
  void startDrag(const cocos2d::Vec2& point);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

  // --- State the screens and tests read ---
  const cocos2d::Vector<ItemGame*>& getBarSlots() const { return _barSlots; }
  const cocos2d::Vector<ItemGame*>& getListEntries() const { return _listEntries; }
  bool isUnfolded() const { return _isUnfolded; }
  bool isTapPending() const { return _tapPending; }
  cocos2d::Sprite* getDragIcon() const { return _dragIcon; }
  cocos2d::Node* getListPanel() const { return _listPanel; }
  cocos2d::Label* getNameLabel() const { return _nameLabel; }
  cocos2d::Label* getDescriptionLabel() const { return _descLabel; }
  cocos2d::Menu* getBagMenu() const { return _bagMenu; }
  cocos2d::Sprite* getBarBanner() const { return _barBanner; }
  bool isSkillPointHintShown() const;

 private:
  GameItemLayer() = default;
  void initView();
  void initItemBar();
  void initDescription();
  void initPetButton();
  void loadItemList();
  void clickBag();
  void clickPet();
  void startLongPress();
  void onLongPress(float dt);
  void showSlotEffects(bool show);
  void removeDragIcon();
  void selectSlot(ItemGame* node);
  void useGoods(ItemGame* node);
  void useSkill(ItemGame* node);

  cocos2d::Vector<ItemGame*> _barSlots;
  cocos2d::Vector<ItemGame*> _listEntries;
  cocos2d::Sprite* _barCover = nullptr;
  cocos2d::Sprite* _listBanner = nullptr;
  bool _isUnfolded = false;
  cocos2d::Menu* _foldoutMenu = nullptr;
  cocos2d::Menu* _foldMenu = nullptr;
  cocos2d::Node* _listPanel = nullptr;
  cocos2d::Node* _listContent = nullptr;
  cocos2d::Menu* _petMenu = nullptr;
  cocos2d::extension::ScrollView* _listClip = nullptr;
  cocos2d::Label* _nameLabel = nullptr;
  cocos2d::Label* _descLabel = nullptr;
  cocos2d::Sprite* _barBanner = nullptr;
  cocos2d::Menu* _bagMenu = nullptr;
  spine::SkeletonAnimation* _skillPointFx[2] = {nullptr, nullptr};
  bool _tapPending = false;
  cocos2d::Vec2 _touchStart;
  cocos2d::Vec2 _touchCurrent;
  int _dragSource = 0;
  cocos2d::Sprite* _dragIcon = nullptr;
  std::unique_ptr<Preview> _preview;
};
