#pragma once

#include "home/RecordCard.h"

#include <functional>

// A card of the record player's list page: a record of the catalogue, playable when unlocked,
// else showing how it unlocks.
class RecordListCell : public RecordCard {
 public:
  static RecordListCell* create(RecordData* record, std::function<void(RecordListCell*)> beforePlay,
                                cocos2d::extension::ScrollView* scrollView);
  bool init(RecordData* record, std::function<void(RecordListCell*)> beforePlay, cocos2d::extension::ScrollView* scrollView);

 protected:
  bool canPlay() const override { return _data->isUnlock; }
  void tapped(const cocos2d::Vec2& world) override;

 private:
  std::function<void(RecordListCell*)> _beforePlay;
};
