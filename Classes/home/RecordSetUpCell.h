#pragma once

#include "home/RecordCard.h"

#include <functional>

// A card of the record player's setup page: one scene kind and the record it plays, with a
// preview on the disc and the button that opens the record picker.
class RecordSetUpCell : public RecordCard {
 public:
  static RecordSetUpCell* create(RecordData* entry, std::function<void(RecordSetUpCell*)> beforePlay,
                                 cocos2d::extension::ScrollView* scrollView);
  bool init(RecordData* entry, std::function<void(RecordSetUpCell*)> beforePlay, cocos2d::extension::ScrollView* scrollView);
  void openRecordListLayer();
  // The title text of a scene kind's card (0 for a kind without one).
  static int titleOf(int sceneKind);

  cocos2d::Sprite* getListButton() const { return _listButton; }

 protected:
  bool canPlay() const override { return !_data->image.empty(); }
  void tapped(const cocos2d::Vec2& world) override;

 private:
  std::function<void(RecordSetUpCell*)> _beforePlay;
  cocos2d::Sprite* _listButton = nullptr;
};
