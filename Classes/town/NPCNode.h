#pragma once

#include "dungeon/runtime/FloorNpc.h"

#include "cocos2d/scene/Node.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <functional>
#include <string>

namespace spine {
class SkeletonAnimation;
}
class NPCMenuLayer;
class NPCTrainMenuLayer;
class SlideInUILayer;

// A non-player character standing on floor cells (the camp's floor included): its id alone picks
// the skeleton, start animation, footprint, anchor and extras; reaching it runs trigger().
class NPCNode : public FloorNpc {
 public:
  // What an id range is; None for ids that are no NPC.
  enum class Kind {
    None, Shopkeeper, AngelLight, MagicDesk, Explorer, Smithy, FishPond, RebirthPool, Relic, Quiet, TavernKeeper,
    GhostBoat, PierSign, Ghost, GhostDoor, RecordPlayer, TrainingDummy, SecondTable, RuinsDoor, EventNpc,
  };
  struct Look {
    Kind kind = Kind::None;
    std::string base;  // Spine base name
    cocos2d::Size footprint;
    cocos2d::Vec2 anchor;
    cocos2d::Vec2 offset;
    int nameTextId = 0;  // name label over the bone "npc_name", 0 for none
  };
  static constexpr int kShopkeeperDirection = 2;
  static constexpr float kEventNpcScale = 0.65f;

  static Kind kindOf(int id);
  // The look of an id; the fish pond's base name uses the chosen difficulty and the current floor,
  // the rebirth pool's the language, an event NPC's the "object" of its event row.
  static Look lookOf(int id);
  static std::string fishPondBase(int difficulty, int floor);
  // Where the skeleton's root stands: the anchor inside the footprint rectangle that starts at the
  // cell's lower left corner, less the offset.
  static cocos2d::Vec2 placement(const cocos2d::Vec2& cellCentre, const cocos2d::Size& tile, const cocos2d::Size& footprint,
                                 const cocos2d::Vec2& anchor, const cocos2d::Vec2& offset);

  // The animation the idle cycle plays when an animation of the given track has finished, with r
  // drawn from 0 to 99; an empty name plays nothing.
  struct IdleStep {
    int track = 0;
    std::string name;
    bool loop = false;
  };
  static IdleStep idleStepAfter(int id, int finishedTrack, int r);

  static NPCNode* create(int id, const cocos2d::Vec2& cell);

  int getNpcId() const { return _npcId; }
  Kind getKind() const { return _look.kind; }
  const cocos2d::Vec2& getVec() const override { return _cell; }
  void setVec(const cocos2d::Vec2& cell);
  void setCellSize(const cocos2d::Size& footprint);
  void setCellAnchor(const cocos2d::Vec2& anchor);
  void setOriginalDirection(int direction);
  // Sideways directions (2, 3) mirror the skeleton unless they are the art's own side; -1 is ignored.
  void setDirection(int direction);
  int getDirection() const { return _direction; }
  int getTriggerDirection() const { return _triggerDirection; }
  void setFlip(bool facing) override;
  void setTriggered(bool triggered) override;
  bool isTriggered() const { return _triggered; }
  void playIdle() override;
  void playTrigger() override;
  void playTouchable() override;
  void playTouchableEnd() override;
  // Plays "event_trigger", then idles on "idle1" and calls done; the idle cycle stops for good.
  void actEventTrigger(std::function<void()> done) override;
  spine::SkeletonAnimation* getSkeleton() const { return _skeleton; }

  // What reaching the NPC opens (by id range); direction 2 or 3 by the hero's side, -1 from a map event.
  void trigger(int direction) override;
  // Shows a screen the NPC opened on the dungeon screen, framed by the camera, with the closing hooks.
  void presentLayer(SlideInUILayer* screen);
  bool isBusy() const { return _busy; }
  NPCMenuLayer* getNpcMenu() const { return _npcMenu; }
  NPCTrainMenuLayer* getTrainMenu() const { return _trainMenu; }

  void setVisible(bool visible) override;
  void onEnter() override;

 protected:
  NPCNode() = default;
  bool initWithId(int id, const cocos2d::Vec2& cell);

 private:
  void place();
  void onIdleComplete(int track);
  void openSmithyMenu();
  // Whether a new menu opened (none while one is open).
  bool openTrainMenu();
  NPCMenuLayer* presentMenu(NPCMenuLayer* menu, bool training);
  void afterMenu(int index, bool training);
  // The camera move of the dungeon view that brings cell a at point p to cell b at point q.
  void focusCamera(const cocos2d::Vec2& fromCell, const cocos2d::Vec2& toCell, const cocos2d::Vec2& fromPoint,
                   const cocos2d::Vec2& toPoint, std::function<void()> done, float scale, float seconds);
  cocos2d::Vec2 focusCell() const;
  void zoomBack(SlideInUILayer* screen);

  spine::SkeletonAnimation* _skeleton = nullptr;
  NPCMenuLayer* _npcMenu = nullptr;
  NPCTrainMenuLayer* _trainMenu = nullptr;
  int _npcId = 0;
  cocos2d::Vec2 _cell;
  Look _look;
  int _originalDirection = -1;
  int _direction = -1;
  int _triggerDirection = -1;
  bool _triggered = false;
  bool _busy = false;
  cocos2d::Vec2 _focusPoint;
};
