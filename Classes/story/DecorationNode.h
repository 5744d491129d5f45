#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

namespace spine {
class SkeletonAnimation;
}

// A back-room decoration: furniture drawn by a skeleton (fireplace, bookrack, bed, desk, the event
// bookrack) or a carpet sprite. A piece of furniture may hold a story paper, which a trigger opens.
class DecorationNode : public cocos2d::Node {
 public:
  static constexpr int kFireplace = 100001;
  static constexpr int kBookrack = 100002;
  static constexpr int kBed = 100003;
  static constexpr int kDesk = 100004;
  static constexpr int kCarpetFirst = 200001;
  static constexpr int kCarpetLast = 300000;
  static constexpr int kEventCarpet = 300001;
  static constexpr int kEventBookrack = 400001;
  // Story ids above this one are papers a decoration can hold.
  static constexpr int kNoStoryAbove = 110000;

  static DecorationNode* create(int style, int type, int variant, int dramaId);
  bool init(int style, int type, int variant, int dramaId);

  // Stores the cell and places the node at its foot anchor inside the footprint.
  void setCell(const cocos2d::Vec2& cell);
  const cocos2d::Vec2& getVec() const { return _cell; }
  void setDramaId(int id);
  void setTriggered(bool triggered);
  void trigger(std::function<void()> callback);
  void showDrama();

  int getType() const { return _type; }
  int getDramaId() const { return _dramaId; }
  const std::string& getFileName() const { return _name; }
  bool isSkeletal() const { return _skeletal; }
  bool isRepeatable() const { return _repeatable; }
  bool isTriggered() const { return _triggered; }
  int getDrawOrder() const { return _drawOrder; }
  const cocos2d::Size& getFootprint() const { return _footprint; }
  const cocos2d::Vec2& getFootAnchor() const { return _footAnchor; }
  spine::SkeletonAnimation* getSkeleton() const { return _skeleton; }
  spine::SkeletonAnimation* getPaperEffect() const { return _paperEffect; }
  cocos2d::Sprite* getSprite() const { return _sprite; }

  // The holder of the paper among the furniture: the bed of variant 2, else the desk.
  static bool isPaperHolder(int type, int variant);
  // Where the paper sits on the furniture, from the node's origin.
  static cocos2d::Vec2 paperPosition(int type, int variant);

  void setVisible(bool visible) override;
  void onEnter() override;

 private:
  DecorationNode() = default;
  void setLook(int style);
  void place();
  void loopIdle(const char* animation);

  int _type = 0;
  int _variant = 0;
  std::string _name;
  std::string _skin;
  bool _skeletal = false;
  bool _repeatable = false;
  bool _triggered = false;
  int _drawOrder = 0;
  cocos2d::Vec2 _cell;
  cocos2d::Size _footprint{1, 1};
  cocos2d::Vec2 _footAnchor{0.5f, 0};
  int _dramaId = 0;
  spine::SkeletonAnimation* _skeleton = nullptr;
  spine::SkeletonAnimation* _paperEffect = nullptr;
  cocos2d::Sprite* _sprite = nullptr;
};
