#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <string>
#include <utility>

// Which help text a screen opens; 10 to 15 are the stories of races 200 to 700.
enum HELPER_LAYER_TYPE {
  HELPER_PET_EXPLORE = 1,
  HELPER_FASHION,
  HELPER_SEASON_PASS,
  HELPER_SLOT_MACHINE,
  HELPER_HOME_ROOM,
  HELPER_HOME_OUTSIDE,
  HELPER_HOME_FIRST_HOUSE,
  HELPER_TASK,
  HELPER_TAVERN,
  HELPER_RACE_200,
  HELPER_RACE_300,
  HELPER_RACE_400,
  HELPER_RACE_500,
  HELPER_RACE_600,
  HELPER_RACE_700,
  HELPER_MONSTER_CARD,
  HELPER_RACE_ALBUM,
  HELPER_CHERUB,
  HELPER_GHOST_MANOR,
  HELPER_RACE_SKILL_BALL,
  HELPER_GHOST_FORGE,
  HELPER_GHOST_SUIT,
  HELPER_GHOST_RECAST,
  HELPER_GACHA,
  HELPER_COMPETENCE,
  HELPER_FIREWORKS,
  HELPER_ATTRIBUTE_STONE,
  HELPER_RACE_TRAINING,
  HELPER_SONG_VENUE,
  HELPER_RUNE_BOARD,
  HELPER_RELIC_RUINS,
  HELPER_BINGO,
};

// The modal help panel: a dimmed screen with a panel that pops up from the centre, a title and
// a scrolling text. A tap that begins and ends outside the panel without moving closes it; the
// back key does not. The caller adds it to the running scene at z-order 999.
class HelperLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  // The title text and the story text id of a race record; set by the race data.
  using RaceTexts = std::function<std::pair<std::string, std::string>(int raceId)>;

  static HelperLayer* create(HELPER_LAYER_TYPE type);
  static void setRaceTexts(RaceTexts source) { raceTexts() = std::move(source); }
  // The title and content text ids of a type (race types: the race's title and story).
  static std::pair<std::string, std::string> textsFor(int type);

  bool init(HELPER_LAYER_TYPE type);
  void onEnter() override;
  void onExit() override;

  cocos2d::Sprite* getPanel() const { return _panel; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  float getContentHeight() const { return _contentHeight; }

 protected:
  HelperLayer();

 private:
  static RaceTexts& raceTexts();
  bool isOutsidePanel(const cocos2d::Vec2& worldPoint) const;

  cocos2d::extension::ScrollView* _scrollView = nullptr;
  float _contentHeight = 0;
  cocos2d::Sprite* _panel = nullptr;
};
