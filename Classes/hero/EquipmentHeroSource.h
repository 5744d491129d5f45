#pragma once

#include "hero/HeroSources.h"

class EquipmentData;

// The hero manager's view of the goods model: the pieces the hero and the pet wear, their suits
// and special skills, the item pluses in use and the full goods save. install() hands it to the
// hero manager and has the goods model recompute the hero after each change of what it wears.
class EquipmentHeroSource : public HeroEquipmentSource {
 public:
  static EquipmentHeroSource* getInstance();
  // Idempotent; the hero manager's other sources stay as they are.
  static void install();
  // A piece as the recomputation reads it (also for previewing a piece that is not worn).
  static HeroWornPiece pieceOf(EquipmentData* equipment);

  std::vector<HeroWornPiece> getWornPieces(int wearerKind) const override;
  int getSuitPieceCount(const HeroWornPiece& piece, const std::vector<HeroWornPiece>& worn) const override;
  std::vector<HeroSuitEffect> getSuitDataForCount(const HeroWornPiece& piece, int count) const override;
  // Item types and the level of their first imbue.
  std::vector<HeroItemPlus> getItemPluses() const override;
  void saveAllGoods(int mode) override;

 private:
  // The goods model's equipment behind a piece; null for a piece it does not hold.
  static EquipmentData* equipmentOf(const HeroWornPiece& piece);
};
