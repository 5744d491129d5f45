#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

// The fixed texts of the start screen: the health notice (simplified Chinese), the consent row
// with its two agreement links (language code 1), the filing line with its lookup link (every
// language), and the one-time word that an incomplete language plays in English.
class StartScreenNotices {
 public:
  // Makes the layer a link opens; it is added to the running scene at z-order 1000.
  using LayerMaker = std::function<cocos2d::Node*()>;

  // Adds everything in order; returns the consent tick, null when no consent row is shown.
  // afterHealthNotice runs between the health notice and the consent row (the screen's own texts).
  static cocos2d::Sprite* addTo(cocos2d::Layer* screen, const LayerMaker& userAgreement, const LayerMaker& privacy,
                                const std::function<void()>& afterHealthNotice = nullptr);

  static void addHealthNotice(cocos2d::Layer* screen);
  static cocos2d::Sprite* addConsentRow(cocos2d::Layer* screen, const LayerMaker& userAgreement,
                                        const LayerMaker& privacy);
  static void addFilingLine(cocos2d::Layer* screen);


  // The filing number and lookup address: settings of "start_links.plist", keys "filingNumber"
  // and "filingLookupUrl".
  static std::string getFilingNumber();
  // The filing line as shown, the same in every language.
  static std::string filingText();
  static std::string getFilingLookupUrl();
};
