#pragma once

#include "cocos2d.h"

#include <memory>
#include <vector>

class CherubBoxLayer;
class CherubData;

// The growth tab of the cherub panel: the player picks a cherub and feeds it other cherubs for
// gold (1000 gold per point of experience), or, at its next star's level, rises it a star.
class CherubUpgradeLayer : public cocos2d::Node {
 public:
  static constexpr float kWidth = 608;
  static constexpr float kHeight = 960;
  static constexpr int kGoldPerExp = 1000;
  static constexpr int kGoldMode = 1;
  static constexpr int kGuideStep = 1000075;
  static constexpr float kStarGap = 21;

  static CherubUpgradeLayer* create();
  ~CherubUpgradeLayer() override;
  bool init() override;

  void createView();
  void createSelectNode();
  void refreshGrowNode();
  void createCherubBoxNode();
  void createUpgradeNode();
  void createAdvancedNode();
  int getMaterialExp() const;
  static cocos2d::Node* createStarNode(const CherubData* cherub, bool plusOne);
  void showGuide(float);

  // The choice dialog's pick, as its callback hands it over.
  void choose(CherubData* cherub);
  // A tap on the material cell of that have id, as the box applies it.
  void pickMaterial(int haveId);
  CherubData* getCurrent() const { return _current; }
  const std::vector<CherubData*>& getMaterials() const { return _materials; }
  CherubBoxLayer* getBox() const { return _box; }
  cocos2d::Node* getSelectNode() const { return _selectNode; }
  cocos2d::Node* getUpgradeNode() const { return _upgradeNode; }
  cocos2d::Node* getAdvancedNode() const { return _advancedNode; }
  cocos2d::Node* getBoxHolder() const { return _boxHolder; }

 private:
  // The cost row and the button of either view; pay runs when the gold suffices.
  void addCostRow(cocos2d::Node* node, int cost, const char* buttonFrame, const char* buttonName,
                  const std::function<CherubData*()>& change);
  void removeGrowNodes();
  void rebuildAfterChange(CherubData* grown);

  cocos2d::Node* _root = nullptr;
  cocos2d::Node* _selectNode = nullptr;
  cocos2d::Node* _upgradeNode = nullptr;
  cocos2d::Node* _advancedNode = nullptr;
  cocos2d::Node* _boxHolder = nullptr;
  CherubBoxLayer* _box = nullptr;
  CherubData* _current = nullptr;
  std::vector<CherubData*> _materials;
  // The record at the predicted level the level-up view shows; never in the store.
  std::unique_ptr<CherubData> _preview;
};
