#pragma once

#include "home/HomeManager.h"
#include "home/HomeRackViewCell.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <vector>

class GoodsView;

// The grid of the home's display racks of one kind, two cards a row, and the detail panel of the
// selected rack. The equipment display and the weapon racks differ in what the tables below say.
class HomeRackViewLayer : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  struct Kind {
    int rackKind;          // 2 equipment, 1 weapons
    int titleId;           // formatted with the racks holding pieces and the limit
    float cardStep;        // card i appears after (i + 1) x this
    int refusedHangTip;
    int panelTextId;
    int firstCardGuide;
    int bagGuide;
    int panelGuide;
    bool weapons;
  };
  static constexpr float kGridWidth = 506;
  static constexpr float kGridHeight = 620;
  static constexpr float kRowPitch = 310;

  ~HomeRackViewLayer() override;
  bool init(const Kind& kind);
  void refreshView();
  void refreshSuitNodeView(HomeEquipmentDisplayRackData* rack, bool onRight, bool keepPosition);
  void refreshData();
  bool isGoodsViewEnabled(GoodsView* view) const;
  GoodsView* findGoodsViewAt(const cocos2d::Vec2& world) const;
  // The card handler.
  void onCard(HomeRackViewCell* card, int index, bool hang);
  // Content height of a grid of n cards.
  static float gridHeight(int cards);

  HomeEquipmentDisplayRackData* currentRack = nullptr;
  const std::vector<HomeRackViewCell*>& getCells() const { return _cells; }
  cocos2d::Node* getSuitNode() const { return _suitNode; }
  cocos2d::Label* getTitle() const { return _titleLabel; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  const std::vector<GoodsView*>& getGoodsViews() const { return _goodsViews; }
  // Creates the pending cards at once (the grid adds them one per step otherwise).
  void finishPendingCards();

 protected:
  HomeRackViewLayer() = default;
  virtual HomeRackViewCell* makeCard(HomeManager::RackPtr rack, HomeRackViewCell::Callback callback) = 0;
  virtual GoodsData* displayedGoods(int goodsId) const = 0;
  // The panel's rows; the panel texts' heights.
  virtual void addPanelRows(cocos2d::Sprite* background, HomeEquipmentDisplayRackData& rack, std::string& title) = 0;
  virtual float panelLineY(float height) const = 0;
  virtual float panelTextY(float height) const = 0;
  virtual float panelBonusY(float height) const = 0;
  void addGoodsView(GoodsData* goods, cocos2d::Node* parent, const cocos2d::Vec2& at);

 private:
  const std::vector<HomeManager::RackPtr>& racks() const;
  void addCard(int index);
  std::string titleText() const;
  float y0() const;

  Kind _kind{};
  cocos2d::Node* _contentNode = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  cocos2d::Layer* _container = nullptr;
  std::vector<HomeRackViewCell*> _cells;
  std::vector<GoodsView*> _goodsViews;
  cocos2d::Node* _suitNode = nullptr;
  cocos2d::Label* _titleLabel = nullptr;
  cocos2d::Sprite* _pattern = nullptr;
  std::vector<HomeManager::RackPtr> _pending;
};
