#pragma once

#include "chance/GachaData.h"

#include "cocos2d/base/Value.h"

// The capsule gacha's rules over the entry "1000" of "gacha.plist": which draws it can make, the
// weighted picks of the ordinary and security pools and the grant.
class GachaDraw {
 public:
  static constexpr const char* kTable = "gacha.plist";
  static constexpr const char* kEntry = "1000";

  // The entry "1000" of the bundle's table; empty when missing.
  static cocos2d::ValueMap loadEntry();
  // Whether a draw of n capsules matches the entry's single or multiple count and its pools can
  // yield every capsule: nothing is charged for a draw that would come out short.
  static bool canDraw(const cocos2d::ValueMap& entry, int n);
  // n capsules drawn with the game's random source; the multiple draw's last one from the security pool.
  static GachaPrizes draw(const cocos2d::ValueMap& entry, int n);
  // Marks the cherub prizes the player never owned before the draw, every copy of them.
  static void markNewCherubs(const GachaPrizes& prizes);
  // Cherubs and goods of the draw in one commit; the goods owed until the bag takes them.
  [[nodiscard]] static bool grant(const GachaPrizes& prizes);
  // The goods prizes as a reward text in draw order ("id,count;id,count"), cherubs left out.
  static std::string goodsRewardText(const GachaPrizes& prizes);
};
