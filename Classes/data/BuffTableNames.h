#pragma once

// The five buff tables and the id ranges that choose among them.
namespace bufftables {

inline constexpr const char* kMainTable = "vornEventBuff.plist";
inline constexpr const char* kSecondTable = "vornEventBuffTwo.plist";
inline constexpr const char* kThirdTable = "vornEventBuffThree.plist";
inline constexpr const char* kFourthTable = "vornEventBuffFour.plist";
inline constexpr const char* kMonsterTable = "monsterBuff.plist";

inline constexpr const char* kAllTables[] = {kMainTable, kSecondTable, kThirdTable, kFourthTable, kMonsterTable};

// The file that defines buff id; ids outside every range read the main table.
[[nodiscard]] const char* tableForBuffId(int id);

}  // namespace bufftables
