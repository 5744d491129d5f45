/*
 * Declares a picker row that carries its own tick, pairing the scene entry being edited with the
 * record the row offers.
 */
#pragma once

#include "home/HomeScreenKit.h"
#include "ui/RecordData.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

// A row of the record picker: a record, or (without one) no music, with its check box.
class RecordPickCell : public cocos2d::Node {
 public:
  static RecordPickCell* create(RecordData* entry, RecordData* record, std::function<void(RecordPickCell*)> beforePlay,
                                cocos2d::extension::ScrollView* scrollView);
  bool init(RecordData* entry, RecordData* record, std::function<void(RecordPickCell*)> beforePlay,
            cocos2d::extension::ScrollView* scrollView);
  // Ticks the row as well, even when there is no record to play.
  void playSound();
  void stopSound();
  void refreshCheckBox();
  // The check box's tap.
  void tapCheckBox();

  bool isSelect() const { return _isSelect; }
  RecordData* getRecord() const { return _record; }
  cocos2d::Sprite* getCheckBox() const { return _checkBox; }

 private:
  // Called before this row is ticked, so the owner can clear the others.
  std::function<void(RecordPickCell*)> _beforePlay;
  // Null for the no-music row.
  RecordData* _record = nullptr;
  RecordData* _entry = nullptr;
  bool _isSelect = false;
  // Null when the row lies outside a list.
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  HomeScreenKit::Tap _tap;
  cocos2d::Sprite* _checkBox = nullptr;
  cocos2d::Sprite* _background = nullptr;
};
