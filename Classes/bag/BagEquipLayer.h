#pragma once

#include "bag/EquipLayerListener.h"
#include "items/EquipPageLayer.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <map>
#include <string>

class GoodsData;
class GoodsView;
class Hero;
class HeroData;
class HeroPanel;
namespace spine {
class SkeletonAnimation;
}

// Tab 0 of the bag: the hero's attribute row, the hero panel with the eight worn slots, the bag
// grid and the detail box of the chosen goods. Taps select and inspect goods, a drag wears or takes
// off equipment, a double tap uses an item, and the destroy mode marks goods to discard at once.
// Every change goes through the equipment manager and is saved before the page shows it.
// It is the delegate of its race talent list.
class BagEquipLayer : public EquipPageLayer, public cocos2d::extension::ScrollViewDelegate, public EquipLayerListener {
 public:
  static constexpr int kWornList = 1001;
  static constexpr int kExclusiveList = 1008;
  static constexpr const char* kBagUpdateEvent = "BAG_UPDATE_EVENT";
  // Names of the hidden attribute table's captions (+ text id) and icons (+ frame name).
  static constexpr const char* kTableCaptionPrefix = "BagTableCaption_";
  static constexpr const char* kTableIconPrefix = "BagTableIcon_";
  static constexpr int kRuneBlockGuide = 1000081;
  static constexpr int kStatusZ = 999;
  static constexpr const char* kUseEffectName = "BagUseEffect";

  // What a double tap on an item does, by its item type.
  enum class TapUse { Nothing, UseAndClose, Potion, AskSkillReset, AskRuneReset, Use };
  static TapUse tapUseOf(int itemType);

  static BagEquipLayer* create();
  // Opens the rune-block puzzle over the running scene; its argument runs when the puzzle closes.
  using RuneBlockOpener = std::function<void(std::function<void()> onClosed)>;
  static void setRuneBlockOpener(RuneBlockOpener opener);
  ~BagEquipLayer() override;
  bool init() override;

  void onFaceliftChanged() override;

  // Without a hero in the dungeon rules object these two do nothing.
  // Recomputes the hero, shows its own values and its worn equipment on the panel.
  void refreshHeroEquipment();
  // Shows what wearing the view's equipment would give (the hero's own values for anything else).
  void showHeroAttributes(GoodsView* view);
  void refreshBagDisabled() override;
  // Greys (or clears) icons by the selector: 0 the panel's and the exclusive row's views and the
  // bag's icons, 1 the panel's and the row's, 2 the bag's; any other selector changes nothing.
  void setViewsDisable(bool greyed, int selector) override;
  // Writes every value label from the record; colours them against the hero's own values when
  // the dungeon rules object holds a hero.
  void updateAttributeLabels(HeroData* shown);

  // --- Read back ---
  HeroPanel* getHeroPanel() const { return _heroPanel; }
  // Attribute labels by field name ("atk_min", "defence", "crit", ...).
  cocos2d::Label* attributeLabel(const std::string& name) const;
  HeroData* getShownData() const { return _shownData; }
  bool isRestricted() const { return locked(); }
  cocos2d::Sprite* getEquipHighlight() const { return dropHighlight(); }
  cocos2d::Sprite* getExclusiveHighlight() const { return _exclusiveHighlight; }
  // The hero panel's views, then the goblin's exclusive row when it is open.
  GoodsView* findPanelViewAt(const cocos2d::Vec2& point) const override;
  // The goblin's exclusive row (null for other races) and its goods views.
  cocos2d::Node* getExclusivePanel() const { return _exclusivePanel; }
  const cocos2d::Vector<GoodsView*>& getExclusiveViews() const { return _exclusiveViews; }
  void toggleExclusivePanel();

 private:
  BagEquipLayer();
  cocos2d::Node* panel() const override;
  const cocos2d::Vector<GoodsView*>& panelViews() const override;
  cocos2d::Sprite* slotFrameFor(const GoodsData* goods) const override;
  cocos2d::Rect panelRect() const override;
  void previewGoods(GoodsView* view) override { showHeroAttributes(view); }
  void refreshWorn() override { refreshHeroEquipment(); }
  bagtouch::Drop decideDrop(GoodsData* goods, bagtouch::DropCase at) const override;
  void wear(EquipmentData* equipment, bagtouch::Drop drop) override;
  const cocos2d::Vector<GoodsView*>& wornViewsOf(bagtouch::Drop drop) const override;
  void takeOff(EquipmentData* equipment) override;
  // The panel's hero figure, which tries pieces on; logged when missing.
  Hero* figureOfPanel() const;
  void showMoreDropTargets(const cocos2d::Rect& icon, const GoodsData* goods) override;
  void hideMoreDropTargets() override;
  // Counts taps; the second tap on one usable item within the window uses it.
  bool onInspected(GoodsView* tapped) override;
  // A full bag points at the destroy button, then at the page-buying button; any other bag at
  // the rune-block button when it is there.
  void showGuides() override;
  void createView();
  // Takes the status HUD into the page.
  void takeStatusHud();
  // The race of the hero in use: sign, name and talents, with the buttons of the race's screens.
  void createRaceView();
  void useTapped(GoodsView* view);
  void useTappedItem(GoodsView* view);
  // A used item's badges, its effect and, once the effect is over, the grid; a failed use changes nothing.
  void useItem(GoodsView* view, bool showOwnValues);
  void playUseEffect(GoodsView* view, bool refreshAfter);
  HeroData* currentRecord() const;
  void placeAttackRange();
  void closeBag();
  void createExclusivePanel();
  void refreshExclusiveSlots();
  void createRuneBlockButton();
  cocos2d::Rect exclusiveRect() const;

  cocos2d::EventListenerCustom* _bagUpdateListener = nullptr;
  HeroData* _shownData = nullptr;
  // The screen the status HUD was taken from (retained), with its place there.
  HeroPanel* _heroPanel = nullptr;
  BagBox* _bagBox = nullptr;
  GoodsDetailBox* _detailBox = nullptr;
  Hero* _displayHero = nullptr;
  std::map<std::string, cocos2d::Label*> _labels;
  cocos2d::Label* _attackDash = nullptr;
  cocos2d::Node* _exclusivePanel = nullptr;
  cocos2d::Sprite* _exclusiveHighlight = nullptr;
  cocos2d::Vector<GoodsView*> _exclusiveViews;
  cocos2d::Menu* _runeBlockMenu = nullptr;
  int _tapCount = 0;
};
