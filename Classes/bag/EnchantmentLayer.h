#pragma once

#include "bag/EnchantmentAttempt.h"
#include "bag/EnchantmentRules.h"
#include "items/BagBoxListener.h"
#include "items/GoodsDetailBox.h"
#include "ui/SlideInUILayer.h"

#include "cocos2d.h"

#include <functional>
#include <map>
#include <string>

class BagBox;
class GoodsData;
class GoodsView;
class ItemData;
namespace spine {
class SkeletonAnimation;
}

// The enchanter's table: the equipment and up to three enchant materials dragged from the bag onto
// the table show the possible results, their chances and the mana cost; the confirm button makes
// one attempt. Materials laid stay owned until an attempt uses them: the table only reserves one
// unit of a stack, so closing the screen (or a kill) gives nothing back because nothing was taken.
// Leaving the app takes the materials off the table; coming back lays them again in order.
class EnchantmentLayer : public SlideInUILayer, public BagBoxListener, public GoodsDetailBoxListener {
 public:
  // What the game shows around an attempt; either may be empty.
  struct Hooks {
    std::function<void()> resultShown;  // the effect showed a success
    // The NPC that opened the table plays its touchable animation while goods leave the bag.
    std::function<void(cocos2d::Node* npc, bool on)> npcTouchable;
  };
  enum IndicateType { kReady = 0, kNoEquipment = 1, kNoMaterial = 2, kResult = 3, kNoMana = 5 };

  static constexpr int kMaterialSlots = 3;
  static constexpr int kResultSlots = 6;
  static constexpr int kTableViewTag = 777;
  static constexpr int kBagKind = 1005;
  static constexpr int kGuideStep = 1000021;
  static constexpr int kNoEquipmentText = 700001;
  static constexpr int kNoMaterialText = 700002;
  static constexpr int kNoManaText = 521031;
  static constexpr int kTapSound = 140;
  static constexpr int kPlaceSound = 112;
  // The table's confirm button hangs low: the detail box is shown smaller to stay clear of it (its
  // Han, kana and hangul text keeps its size).
  static constexpr float kDetailScale = 0.7f;
  static constexpr int kAttemptSound = 144;
  static constexpr int kSuccessSound = 145;
  static constexpr int kFailSound = 146;
  static constexpr int kAnalyticsAction = 7;
  static constexpr float kLongPressSeconds = 0.1f;
  static constexpr const char* kEffectFile = "fx_enchant_tube";
  static constexpr const char* kResultEvent = "showresult";

  static EnchantmentLayer* create(Hooks hooks = {});

  // --- Rules state (read by tests and the touch handlers) ---
  void updateEnchantmentResultDatas();
  void doEnchantment();
  const EnchantmentResults& getResults() const { return _results; }
  GoodsView* getEquipmentView() const { return _equipmentView; }
  GoodsView* getMaterialView(int slot) const;
  ItemData* getMaterialStack(int slot) const;
  const EnchantmentAttempt& getLastAttempt() const { return _lastAttempt; }

  // --- Screen ---
  void updateEnchantmentResultInfo();
  BagBox* getBagBox() const { return _bagBox; }
  GoodsDetailBox* getDetailBox() const { return _detailBox; }
  cocos2d::MenuItemSprite* getConfirmButton() const { return _confirmButton; }
  cocos2d::Label* getInfoLabel() const { return _infoLabel; }
  cocos2d::Label* getCostLabel() const { return _costLabel; }
  cocos2d::Node* getBarNode() const { return _barNode; }
  cocos2d::Label* getResultLabel(int slot) const { return _resultLabels.at(slot); }
  cocos2d::Sprite* getEquipmentSlot() const { return _equipmentSlot; }
  cocos2d::Sprite* getMaterialSlot(int slot) const { return _materialSlots.at(slot); }
  // The goods the bag box shows: owned goods, stacks less the units on the table.
  // The owned goods a bag box view stands for.
  GoodsData* ownedGoodsOf(GoodsData* shown) const;
  GoodsView* getSelectedView() const { return _selectedView; }
  static cocos2d::Rect hiddenDropZone();

  void hide() override;
  void onBagBoxPageChanged() override;
  void onGoodsStateChanged(GoodsData* goods) override;

 protected:
  EnchantmentLayer() = default;
  ~EnchantmentLayer() override;
  bool initWithHooks(Hooks hooks);
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  cocos2d::FiniteTimeAction* createUIActionAtDirection(UIDirection direction, bool isShow) override;
  void nodeDidShow() override;

 private:
  struct MaterialSlot {
    ItemData* stack = nullptr;  // retained
    GoodsView* view = nullptr;
  };

  cocos2d::Node* createTablePanel();
  void loadBagGoods();
  void refreshBagList();
  void refreshDisabledGoods();
  void refreshAfterTableChange();
  void resetResultInfo();
  void refreshConfirmButton();
  void setIndicateType(int type);
  void refreshIndication();
  void showResultText(const std::string& text);
  void clearSelection();
  void selectGoodsView(GoodsView* view, bool inBag);
  int reservedUnits(const ItemData* stack) const;
  void clearMaterials();
  void playResultEffect(const EnchantmentAttempt& attempt);
  void onResultShown(const EnchantmentAttempt& attempt);
  void onEffectDone(spine::SkeletonAnimation* effect, bool success);
  GoodsView* layOnSlot(cocos2d::Sprite* slot, GoodsData* goods);
  void setSlideFlag(bool dragging);

  // Leaving and coming back to the app (EnchantmentLayerBackground.cpp).
  void listenToAppState();
  void onEnterBackground();
  void onEnterForeground();
  // The bag box view of goods with the same id and gold-point mark, or null.
  GoodsView* findBagViewForGoods(const GoodsData* goods) const;
  // Reserves one unit of the stack in the material slot and shows it there.
  GoodsView* layMaterial(int slot, ItemData* stack);

  // Touches (EnchantmentLayerTouches.cpp).
  void installTouches();
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onLongPress(float);
  GoodsView* findBagViewAt(const cocos2d::Vec2& world) const;
  int findSlotAt(const cocos2d::Vec2& world) const;  // 0..2 material, kEquipmentSlot, -1 none
  GoodsView* viewInSlot(int slot) const;
  cocos2d::Rect worldBox(cocos2d::Node* node) const;
  bool isInPanel(UIDirection direction, const cocos2d::Vec2& world) const;
  bool meetsPanel(UIDirection direction, const cocos2d::Rect& rect) const;
  void placeDraggedGoods(int slot);
  void takeOutDraggedGoods();
  void cancelDrag();

 public:
  static constexpr int kEquipmentSlot = 3;

 private:
  Hooks _hooks;
  EnchantmentResults _results;
  EnchantmentAttempt _lastAttempt;
  cocos2d::ValueMap _zone;
  GoodsView* _equipmentView = nullptr;
  std::map<int, MaterialSlot> _materials;

  cocos2d::Node* _tablePanel = nullptr;
  cocos2d::Label* _infoLabel = nullptr;
  spine::SkeletonAnimation* _textLight = nullptr;
  cocos2d::Sprite* _rateFrame = nullptr;
  cocos2d::Node* _barNode = nullptr;
  cocos2d::Vector<cocos2d::Sprite*> _resultSlots;
  cocos2d::Vector<cocos2d::Label*> _resultLabels;
  cocos2d::Sprite* _equipmentSlot = nullptr;
  cocos2d::Vector<cocos2d::Sprite*> _materialSlots;
  cocos2d::Label* _costLabel = nullptr;
  cocos2d::MenuItemSprite* _confirmButton = nullptr;
  GoodsDetailBox* _detailBox = nullptr;
  BagBox* _bagBox = nullptr;
  cocos2d::Vector<GoodsData*> _bagList;
  std::map<GoodsData*, GoodsData*> _shownToOwned;
  cocos2d::Map<int, GoodsData*> _reservedCopies;  // by the stack's have id

  GoodsView* _draggedView = nullptr;
  int _dragSource = -1;
  int _dragMode = -1;
  cocos2d::Vec2 _dragSavedPosition;
  int _dragSavedZ = 0;
  GoodsView* _selectedView = nullptr;
  bool _selectionInBag = false;
  bool _touchBeganInside = false;
  bool _effectRunning = false;
  cocos2d::EventListenerCustom* _backgroundListener = nullptr;
  cocos2d::EventListenerCustom* _foregroundListener = nullptr;
  cocos2d::Vector<ItemData*> _rememberedMaterials;
};
