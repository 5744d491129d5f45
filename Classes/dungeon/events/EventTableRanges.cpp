/*
 * Checks the rows of the event tables against fixed ranges. Each function takes its table by
 * value, works on that copy and returns it, so the caller must use the result. checkedEventRows
 * leaves out whole rows with a refused cell, while checkedPlotResults looks at single amounts
 * whose range depends on the step type beside them.
 */
#include "dungeon/events/EventTableRanges.h"

#include "data/TableRange.h"
#include "data/ValueLookup.h"

namespace eventtables {

namespace {

constexpr int kGoldStep = 36;
constexpr int kHealthStep = 43;
constexpr int kManaStep = 44;
constexpr int kHealthShareStep = 45;
constexpr int kManaShareStep = 46;
constexpr int kEndlessScoreStep = 105;

// Gold as far as a gold prize goes, health and mana as far as a monster's, a share of the maximum
// in percent either way, and an endless score of one event.
constexpr TableRange kGoldRange{-1000000, 1000000, 0};
constexpr TableRange kPointsRange{-1000000, 1000000, 0};
constexpr TableRange kShareRange{-100, 100, 0};
constexpr TableRange kScoreRange{0, 100000, 0};

// Floors of any mode, hero levels, a bit set of ten difficulties, the weight of one draw and the
// ids of the game's tables.
constexpr TableRange kFloorRange{1, 1000, 1};
constexpr TableRange kHeroLevelRange{0, 1000, 0};
// Ten bits make at most 1023, so any combination of the ten difficulties is admitted.
constexpr TableRange kDifficultyRange{0, 1023, 0};
constexpr TableRange kWeightRange{0, 100000, 0};
constexpr TableRange kIdRange{0, 99999999, 0};

// Null means the step type has no range here, and its amount is left as it stands.
const TableRange* rangeOfStep(int type)
{
  switch (type) {
    case kGoldStep: return &kGoldRange;
    case kHealthStep:
    case kManaStep: return &kPointsRange;
    case kHealthShareStep:
    case kManaShareStep: return &kShareRange;
    case kEndlessScoreStep: return &kScoreRange;
    default: return nullptr;
  }
}

}  // namespace

cocos2d::ValueMap checkedPlotResults(const std::string& file, cocos2d::ValueMap table)
{
  for (auto& [id, entry] : table) {
    if (entry.getType() != cocos2d::Value::Type::MAP) continue;
    cocos2d::ValueMap& row = entry.asValueMap();
    const auto types = row.find("result_type_list");
    const auto values = row.find("result_value_list");
    if (types == row.end() || values == row.end() || types->second.getType() != cocos2d::Value::Type::VECTOR ||
        values->second.getType() != cocos2d::Value::Type::VECTOR) {
      continue;
    }
    const cocos2d::ValueVector& steps = types->second.asValueVector();
    // A reference into the table, so keepElement works on the row that is returned.
    cocos2d::ValueVector& amounts = values->second.asValueVector();
    // The lists run in parallel, amount i belonging to step i. With three steps and two amounts
    // the third step is not looked at.
    for (size_t i = 0; i < steps.size() && i < amounts.size(); ++i) {
      // The same amount can pass for one type and not for another: 150 is in range for health
      // points (43) but beyond the 100 of a health share (45).
      if (const TableRange* range = rangeOfStep(ValueLookup::toInt(steps[i]))) {
        (void)range->keepElement(amounts, i, file, id, "result_value_list");
      }
    }
  }
  return table;
}

cocos2d::ValueMap checkedEventRows(const std::string& file, cocos2d::ValueMap table)
{
  leaveOutRowsRefused(table, [&file](const std::string& id, cocos2d::ValueMap& row) {
    // The floor may be a single value or a list. One bad element refuses the row: a list of 3 and
    // 1500 fails because 1500 is over 1000.
    const auto floors = row.find("floor");
    if (floors != row.end() && floors->second.getType() == cocos2d::Value::Type::VECTOR) {
      for (size_t i = 0; i < floors->second.asValueVector().size(); ++i) {
        // admitsCell reads a named cell of a row, so each element is wrapped in a row of its own.
        // The message counts elements from 1.
        cocos2d::ValueMap element{{"floor", floors->second.asValueVector()[i]}};
        if (!kFloorRange.admitsCell(element, "floor", file, id + ", element " + std::to_string(i + 1))) return false;
      }
    } else if (!kFloorRange.admitsCell(row, "floor", file, id)) {
      return false;
    }
    const auto objects = row.find("event_list");
    if (objects != row.end() && objects->second.getType() == cocos2d::Value::Type::VECTOR &&
        !objects->second.asValueVector().empty()) {
      // Only the first id of the list is checked; a missing or empty list passes.
      cocos2d::ValueMap first{{"event_list", objects->second.asValueVector().front()}};
      if (!kIdRange.admitsCell(first, "event_list", file, id)) return false;
    }
    if (!kHeroLevelRange.admitsCell(row, "needLevel", file, id) || !kDifficultyRange.admitsCell(row, "difficulty", file, id) ||
        !kIdRange.admitsCell(row, "condition", file, id)) {
      return false;
    }
    (void)kWeightRange.keepCell(row, "weight", file, id);
    // The result of the weight check is ignored, so a weight out of range does not refuse the row.
    return true;
  });
  return table;
}

cocos2d::ValueMap checkedOptions(const std::string& file, cocos2d::ValueMap table)
{
  // Each pair ties a column to its range; a further column has to be listed here to be checked.
  keepRowsInRange(table, file, {{"probability_list", kWeightRange}, {"result_list", kIdRange}});
  return table;
}

cocos2d::ValueMap checkedBuffIndex(const std::string& file, cocos2d::ValueMap table)
{
  keepRowsInRange(table, file, {{"weight", kWeightRange}, {"buff_id", kIdRange}});
  return table;
}

}  // namespace eventtables
