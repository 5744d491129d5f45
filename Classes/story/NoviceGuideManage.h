#pragma once

#include "cocos2d.h"

#include <string>

class NoviceGuideEntity;

// The guide steps of "guide.plist", loaded once, and the game reset's clearing of their shown flags.
// A copy of the file found first on the search path (the download folder's, a language folder's)
// is used only when every record passes checkGuideData; otherwise the next copy is tried.
class NoviceGuideManage : public cocos2d::Ref {
 public:
  static NoviceGuideManage* getInstance();

  static cocos2d::__Array* loadGuideData();
  cocos2d::__Array* getGuideList() const { return _guides; }
  // The step of a guide id, or null.
  NoviceGuideEntity* findGuide(int guideId) const;
  // Clears the shown flag of every listed step; other flags keep their values.
  void resetAllGuides();

  // True when the root holds only records keyed by a guide id in decimal whose "picId" and
  // "locId" are whole numbers from 0 up (a missing one reads 0).
  static bool checkGuideData(const cocos2d::ValueMap& root);
  // The first copy of the file on the search path that passes the check; empty when none does.
  static cocos2d::ValueMap readCheckedFile(const std::string& fileName);

 private:
  NoviceGuideManage() = default;
  ~NoviceGuideManage() override;

  cocos2d::__Array* _guides = nullptr;
};
