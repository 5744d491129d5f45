#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"

#include <memory>
#include <string>
#include <vector>

class GamePlayer;
class GoodsData;
class GoodsDetailBox;
class GoodsView;
class HeroFigure;
class HeroGoodsPanel;
namespace spine {
class SkeletonAnimation;
}

// Another player's hero as their record describes it: name and level on the banner, the figure in
// the recorded face and equipment, the worn pieces with a detail box for the selected one, and five
// statistics. Modal; a tap outside the paper or the back key closes it.
class GamePlayerDetailLayer : public BaseLayer {
 public:
  static constexpr const char* kSheet = "ui_herodetail.plist";
  static constexpr int kRowCount = 5;
  static constexpr int kEffectZ = 999;
  // Row titles, bottom row first.
  static constexpr int kTotalFloorsText = 521028;
  static constexpr int kDeepestFloorText = 521027;
  static constexpr int kKillsText = 521026;
  static constexpr int kWealthText = 521024;
  static constexpr int kAchievementText = 521023;
  // Difficulty names of the deepest floor.
  static constexpr int kNightmareText = 912036;
  static constexpr int kDevilText = 912143;
  static constexpr int kPurgatoryText = 912162;

  // Outside online mode 2 the record is also asked of the cloud bridge by its user name; an answer
  // with a record replaces it. Closing cancels the request.
  static GamePlayerDetailLayer* create(GamePlayer* record);
  bool init() override;
  void onExit() override;

  // The deepest floor of the hardest difficulty reached, with the difficulty's name before it.
  static std::string deepestFloorText(const GamePlayer& record);

  // --- Read back ---
  GamePlayer* getGamePlayer() const { return _player; }
  cocos2d::Sprite* getPaper() const { return _paper; }
  cocos2d::Sprite* getBanner() const { return _banner; }
  cocos2d::Label* getLevelLabel() const { return _levelLabel; }
  cocos2d::Label* getNameLabel() const { return _nameLabel; }
  HeroGoodsPanel* getHeroPanel() const { return _heroPanel; }
  HeroFigure* getHero() const { return _hero; }
  GoodsDetailBox* getDetailBox() const { return _detailBox; }
  cocos2d::Node* getInfoNode() const { return _infoNode; }
  const cocos2d::Vector<cocos2d::Label*>& getValueLabels() const { return _valueLabels; }
  spine::SkeletonAnimation* getSelectEffect() const { return _selectEffect; }
  GoodsView* getSelectedView() const { return _selectedView; }
  // The world rectangle of a piece's icon.
  static cocos2d::Rect viewRect(GoodsView* view);

 protected:
  GamePlayerDetailLayer();
  ~GamePlayerDetailLayer() override;

 private:
  void setGamePlayer(GamePlayer* record);
  void refreshView();
  void refreshEquipments();
  void showSelectEffect(const cocos2d::Vec2& point);
  void removeSelectEffect();

  // Title ids of the rows, bottom row first.
  static const std::vector<int>& rowTitleIds();
  void select(GoodsView* view);
  void onTouchEnded(cocos2d::Touch* touch);

  GamePlayer* _player = nullptr;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  spine::SkeletonAnimation* _selectEffect = nullptr;
  cocos2d::Sprite* _paper = nullptr;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::Label* _levelLabel = nullptr;
  cocos2d::Label* _nameLabel = nullptr;
  HeroGoodsPanel* _heroPanel = nullptr;
  HeroFigure* _hero = nullptr;
  GoodsDetailBox* _detailBox = nullptr;
  cocos2d::Node* _infoNode = nullptr;
  cocos2d::Vector<cocos2d::Label*> _valueLabels;
  cocos2d::Vector<GoodsData*> _equipments;
  GoodsView* _selectedView = nullptr;
};
