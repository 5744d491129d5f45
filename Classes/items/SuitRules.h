#pragma once

#include "cocos2d/base/Value.h"
#include "cocos2d/base/Vector.h"

#include <algorithm>
#include <vector>

class EquipmentData;
class EquipmentManager;
class EquipmentSuitData;

// The suit rules of the goods: which worn counts turn a suit's effects on, where a codex entry
// lists its effects and how many pieces of a suit a set holds.
namespace suitrules {

// The piece counts that turn on a suit's effects, in the effects' order: a suit of five pieces
// at 2, 4 and 5, of three at 3, of two at 2; other suits have none.
std::vector<int> thresholdsOf(int suitNum);
// The count that turns on the effect at a position of a suit's effect list (0 past its end).
int thresholdAt(int suitNum, int position);
// The effects a codex or equipment entry lists under "suitim" ("im1" to "im3", "0" for none),
// added to a list in that order.
void appendSuitEffects(const cocos2d::ValueMap& entry, EquipmentManager& manager, cocos2d::Vector<EquipmentSuitData*>& out);
// The effects of a suit turned on (active) or still off at a worn count; none when the suit has
// no thresholds or fewer effects than thresholds (logged under the goods' have id).
cocos2d::Vector<EquipmentSuitData*> effectsForCount(const cocos2d::Vector<EquipmentSuitData*>& effects, int suitNum,
                                                     bool active, int count, int haveId);
// How many different goods of a suit a list holds.
int distinctPieces(int suitId, const cocos2d::Vector<EquipmentData*>& pieces);

// The suit records a worn list turns on, in the one order of the game: piece by piece, its own
// record (ownOf: an optional), then, for a piece with suit effects, those its suit's worn count turns
// on (effectsOf), after which the other pieces of that suit are passed over.
template <class Piece, class Own, class HasEffects, class SuitId, class Effects>
auto activeSuits(const std::vector<Piece>& worn, Own ownOf, HasEffects hasEffects, SuitId suitIdOf, Effects effectsOf)
{
  std::vector<typename decltype(ownOf(worn.front()))::value_type> result;
  std::vector<Piece> pending = worn;
  while (!pending.empty()) {
    const Piece piece = pending.front();
    if (const auto own = ownOf(piece)) {
      result.push_back(*own);
    }
    if (hasEffects(piece)) {
      for (const auto& effect : effectsOf(piece)) {
        result.push_back(effect);
      }
      const int suit = suitIdOf(piece);
      std::erase_if(pending, [&](const Piece& other) { return suitIdOf(other) == suit; });
    } else {
      pending.erase(pending.begin());
    }
  }
  return result;
}

}  // namespace suitrules
