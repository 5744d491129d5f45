#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

class MonsterBase;

// The codex page of one monster at one difficulty: numbers only for a monster met there ("???"
// otherwise), its description, and tabs for the other difficulty of its pair.
class DocumentMonstersLayer : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int TAG_DOCUMENT_DIFFICULTY_MENU = 100;
  static constexpr int TAG_DOCUMENT_MONSTER = TAG_DOCUMENT_DIFFICULTY_MENU + 1;
  static constexpr int TAG_DOCUMENT_PAGE = TAG_DOCUMENT_MONSTER + 1;

  static DocumentMonstersLayer* create(MonsterBase* monster, int difficulty);
  bool init(MonsterBase* monster, int difficulty);
  void createMonsterInfo(MonsterBase* monster, int difficulty);
  void createDiffcultyMenu(MonsterBase* monster, int difficulty);
  void refreshMonster(MonsterBase* monster, int difficulty);
  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;

  // The map background number of a monster id at a difficulty (the first map when out of range).
  static int backgroundNumber(int monsterId, int difficulty);
  // The mode whose monsters-met record the page reads.
  static int recordMode();

  cocos2d::Sprite* banner = nullptr;
  bool isMet() const { return _met; }
  int getDifficulty() const { return _difficulty; }

 private:
  float _descriptionHeight = 0;
  cocos2d::extension::ScrollView* _descriptionView = nullptr;
  cocos2d::Sprite* _upArrow = nullptr;
  cocos2d::Sprite* _downArrow = nullptr;
  bool _met = false;
  int _difficulty = 1;
};
