#pragma once

#include "pets/PetExploreData.h"
#include "pets/PetExploreUi.h"
#include "ui/BaseLayer.h"
#include "web/HttpRequestTimeServerListener.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <vector>

class PetInfoExploreCell;

// The pet team screen of one site: what the site yields and the owned pets; one or two ticked
// pets are sent once the time server answered. With a team out it shows the time left.
class PetExploreDetailsLayer : public BaseLayer,
                               public cocos2d::extension::ScrollViewDelegate,
                               public HttpRequestTimeServerListener {
 public:
  static constexpr const char* kSelectionEvent = "PET_EXPLORE_DETAILS_LAYER_REFRESH";
  static constexpr int kMaxTeam = 2;

  static PetExploreDetailsLayer* create(int siteId);
  // The sheets the team screen and its pet cells draw from (init loads them).
  static void loadSheets();
  ~PetExploreDetailsLayer() override;

  void httpRequestTimeServerCallback(bool succeeded) override;
  void onExit() override;
  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  void refeshView();
  // The adventure button's press: asks the time server when some pet is ticked.
  void pressAdventure();
  int getSelectedPetCount() const { return _selectedPetCount; }
  const std::vector<PetInfoExploreCell*>& cells() const { return _cellList; }
  cocos2d::MenuItem* getAdventureButton() const { return _adventureButton; }
  cocos2d::Sprite* getFrame() const { return _bgSprite; }
  bool isStartPending() const { return _startPending; }

 private:
  PetExploreDetailsLayer() = default;
  bool init(int siteId);
  void buildSite();
  void selectionChanged();
  void sendPets();
  void setBadges(bool on);

  int _siteId = 0;
  cocos2d::Sprite* _bgSprite = nullptr;
  cocos2d::Node* _contentNode = nullptr;
  std::vector<PetInfoExploreCell*> _cellList;
  int _remainingSeconds = 0;
  bool _startPending = false;
  bool _siteBuilt = false;
  int _selectedPetCount = 0;
  cocos2d::Label* _rewardTitleLabel = nullptr;
  cocos2d::Label* _dropTitleLabel = nullptr;
  cocos2d::Label* _goldLabel = nullptr;
  cocos2d::Label* _skillBookLabel = nullptr;
  cocos2d::MenuItem* _adventureButton = nullptr;
  cocos2d::EventListenerCustom* _selectionListener = nullptr;
};
