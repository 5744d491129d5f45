#pragma once

#include "ui/BaseLayer.h"

#include <functional>
#include <string>

namespace spine {
class SkeletonAnimation;
}

// The smithy NPC's two-entry menu, drawn by one skeleton next to the NPC: a tap on an entry
// reports its index, a tap elsewhere (or a cancelled touch) the dismissal; either way it goes.
class NPCMenuLayer : public BaseLayer {
 public:
  struct Entry {
    std::string area;       // bounding box
    std::string animation;  // played once on track 2
  };
  struct Look {
    std::string skeleton;  // base name of the .json and .atlas
    std::string skin;
    Entry entries[2];
  };
  static constexpr int kEntryTrack = 2;

  static NPCMenuLayer* create();
  // The smithy's look in a game mode (mode 2 has the dream smith's files).
  static Look smithyLook(int mode);

  bool init() override;
  void setMenuHandler(std::function<void(int)> handler) { _menuHandler = std::move(handler); }
  void setDismissHandler(std::function<void()> handler) { _dismissHandler = std::move(handler); }
  void setMenuPosition(const cocos2d::Vec2& point);
  // The end of a touch at a point of the skeleton's space: reports and removes the menu.
  void touchEndedAt(const cocos2d::Vec2& point);
  void touchCancelled();
  spine::SkeletonAnimation* getSkeleton() const { return _skeleton; }

 protected:
  NPCMenuLayer() = default;
  bool initWithLook(const Look& look);

 private:
  Look _look;
  spine::SkeletonAnimation* _skeleton = nullptr;
  std::function<void(int)> _menuHandler;
  std::function<void()> _dismissHandler;
};
