#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <functional>
#include <string>

struct RaceData;

// A race's detail and recruit view: name and quality, the turnable figure, three ratings, the
// talents, a story button and, for a race not owned yet, the recruit button with its cost.
class RecruitHeroLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kZOrder = 999;

  // race must outlive the view; closed runs after a recruit.
  static RecruitHeroLayer* create(RaceData* race, std::function<void()> closed);
  // Text id and colour of a quality (0-4); empty for another quality.
  static std::string qualityTextId(int quality);
  // Help page of a race kind's story.
  static int storyHelpType(int raceKind);

  void showView();
  cocos2d::Node* createTalentCell(const std::string& talentId);
  cocos2d::Sprite* getBoard() const { return board; }
  cocos2d::extension::ScrollView* getScrollView() const { return scrollView; }
  cocos2d::extension::ScrollView* getTalentList() const { return scrollView; }
  void recruit();

 private:
  RecruitHeroLayer() = default;
  bool init(RaceData* shown, std::function<void()> onClosed);

  cocos2d::extension::ScrollView* scrollView = nullptr;
  cocos2d::Sprite* board = nullptr;
  std::function<void()> closed;
  RaceData* race = nullptr;
};
