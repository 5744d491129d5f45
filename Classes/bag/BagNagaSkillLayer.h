#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <vector>

class BagNagaSkillCell;
class NagaBallData;

// The skill tab of the naga race: the four pearls with their levels, the spare skill points,
// the two carried pearls, the owned race skills (active first) and the buttons of the book, the
// race runes page and the help. Changes go through NagaSkillManager; during a fight the page
// only shows.
class BagNagaSkillLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kWidth = 558.0f;
  static constexpr float kHeight = 1004.0f;
  static constexpr float kCentreX = 279.0f;
  static constexpr float kRowHeight = 130.0f;
  static constexpr float kListWidth = 540.0f;
  static constexpr float kListHeight = 556.0f;
  static constexpr float kSlotY = 255.0f;
  static constexpr float kSlotOffset = 70.0f;
  static constexpr int kPointsTextId = 5192202;
  static constexpr int kBarTextId = 5192200;
  static constexpr int kHeaderTextId = 5192201;
  static constexpr int kBookTextId = 5192199;
  static constexpr int kRunesTextId = 5192307;
  static constexpr const char* kUpdateEvent = "EVENT_LAYER_UPDATE_NAGA_SKILL";

  static BagNagaSkillLayer* create();
  ~BagNagaSkillLayer() override;
  bool init() override;
  void onEnterTransitionDidFinish() override;
  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  cocos2d::Node* createSkillsNode();
  void refreshView();
  cocos2d::Node* createNagaBallCell(NagaBallData* pearl, std::function<void()> callback);

  void openBook();
  void openRunesPage();
  void openHelp();
  void openUpgrade(NagaBallData* pearl);
  void openBallSelection(int slot);

  cocos2d::Node* getPearlContainer() const { return _pearlContainer; }
  cocos2d::extension::ScrollView* getSkillList() const { return _skillList; }
  const std::vector<BagNagaSkillCell*>& getCells() const { return _cells; }

 private:
  BagNagaSkillLayer();
  void createBottomNagaBall();
  void createBottomCarryNagaBall();
  void createSkillList();
  // The page's redraw for a dialog's close callback.
  std::function<void()> redrawWhileShown();

  cocos2d::EventListenerCustom* _skillEventListener = nullptr;
  cocos2d::Node* _skillsNode = nullptr;
  cocos2d::Node* _pearlContainer = nullptr;
  cocos2d::extension::ScrollView* _skillList = nullptr;
  std::vector<BagNagaSkillCell*> _cells;
  std::vector<cocos2d::Node*> _slotFrames;
};
