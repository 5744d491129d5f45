#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <string>

namespace spine {
class SkeletonAnimation;
}

// The pet preparation screen: the pet going to war on its stand with its details, and below
// either the list of every pet (send to war, rest, details) or the war pet's skin grid. Rows and
// cards change the pets themselves and ask for a redraw through their notices.
class PetWarehouseLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kClickSound = 140;
  static constexpr const char* kRefreshEvent = "PET_LAYER_REFRESH";
  static constexpr const char* kPreviewEvent = "PET_LAYER_REFRESH_TOP_SPINE";

  // What orders two pets in the list.
  struct ListKey {
    int petId = 0;
    bool owned = false;
    bool atWar = false;
    int power = 0;
    bool available = true;
  };
  static bool listsBefore(const ListKey& a, const ListKey& b);

  static PetWarehouseLayer* create();
  ~PetWarehouseLayer() override;
  bool init() override;
  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  void refreshView();
  void setSkinMode(bool on);

  // --- Read back ---
  bool isSkinMode() const { return _skinMode; }
  bool isPreviewing() const { return _previewing; }
  const std::string& getPreviewedSkin() const { return _previewedSkin; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  cocos2d::Node* getSkinGrid() const { return _skinGrid; }
  spine::SkeletonAnimation* getStandSkeleton() const { return _stand; }
  cocos2d::Node* getContent() const { return _content; }
  cocos2d::Sprite* getPanel() const { return _panel; }

 private:
  PetWarehouseLayer();
  // The board shrinks away, then the screen leaves (a tap outside or the back key).
  void shrinkAway();
  void createPetList();
  void createSkinList();
  void onPetDetails(int petId);

  cocos2d::EventListenerCustom* _refreshListener = nullptr;
  cocos2d::EventListenerCustom* _previewListener = nullptr;
  bool _skinMode = false;
  bool _previewing = false;
  std::string _previewedSkin;
  cocos2d::Node* _content = nullptr;
  cocos2d::Sprite* _panel = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  cocos2d::Node* _skinGrid = nullptr;
  cocos2d::Sprite* _lowerShelter = nullptr;
  cocos2d::Sprite* _upperShelter = nullptr;
  cocos2d::Vec2 _savedOffset;
  spine::SkeletonAnimation* _stand = nullptr;
};
