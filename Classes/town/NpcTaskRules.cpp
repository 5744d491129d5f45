/*
 * Computes the camp NPCs' task lists as pure text operations: nothing is loaded or stored here,
 * and callers pass in the mission index, the facts and the current lists. A refresh takes
 * offeredList() for an NPC first and then lets addCompletions() put finished missions in front.
 * Both read missions through missionsOf() and judge them with testHolds(), once for the premise
 * and once for the completion condition. The remaining methods edit or query "_"-joined lists,
 * returning new text and leaving their input unchanged.
 */
#include "town/NpcTaskRules.h"

#include "data/DataController.h"
#include "data/ValueLookup.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

using cocos2d::Value;
using cocos2d::ValueMap;

namespace {

std::string textOf(const ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? std::string() : found->second.asString();
}

// A missing key reads as 0. A mission without "premise_type" therefore has kind 0, which never
// holds, and is not offered.
int intOf(const ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? 0 : found->second.asInt();
}

bool contains(const std::vector<std::string>& pieces, const std::string& piece)
{
  return std::find(pieces.begin(), pieces.end(), piece) != pieces.end();
}

// For "camp|complete" the location is "camp" and the state "complete". Without a bar the whole
// entry is the location and the state is empty.
std::string locationOf(const std::string& entry) { return entry.substr(0, entry.find('|')); }

std::string stateOf(const std::string& entry)
{
  const size_t bar = entry.find('|');
  return bar == std::string::npos ? std::string() : entry.substr(bar + 1);
}

}  // namespace

std::vector<std::string> NpcTaskRules::pieces(const std::string& list) { return ValueLookup::fields(list, '_'); }

std::string NpcTaskRules::join(const std::vector<std::string>& pieces)
{
  std::string out;
  for (const std::string& piece : pieces) out += (out.empty() ? "" : "_") + piece;
  return out;
}

// Puts difficulty and floor on one scale, 100 per difficulty step: difficulty 3 at floor 40 scores
// 240. Values outside 2 to 4 count as step 1 and add nothing.
int NpcTaskRules::deepestFloorScore(int unlockedDifficulty, int maxFloor)
{
  const int step = unlockedDifficulty >= 2 && unlockedDifficulty <= 4 ? unlockedDifficulty : 1;
  return maxFloor + (step - 1) * 100;
}

// The same kind can mean different things for premise and completion: kind 2 compares the hero's
// level for a premise but looks for a killed boss for a completion.
bool NpcTaskRules::testHolds(int kind, int operand, bool completion, const NpcTaskFacts& facts)
{
  switch (kind) {
    case 1: return deepestFloorScore(facts.unlockedDifficulty, facts.maxFloor) >= operand;
    case 2: return completion ? contains(pieces(facts.killedBosses), std::to_string(operand)) : facts.heroLevel >= operand;
    case 3: return facts.endlessDifficulty >= operand;
    case 4: {
      // The operand is a chain tag here, and only the state "0" passes; an unknown tag fails.
      const auto chain = facts.chains.find(std::to_string(operand));
      return chain != facts.chains.end() && chain->second == "0";
    }
    case 5: return facts.achievementPoints >= operand;
    case 6: return facts.ownsPet && facts.ownsPet(operand);
    default: return false;
  }
}

bool NpcTaskRules::isNewDay(long long earlier, long long later)
{
  return DataController::isLaterUtcDay(earlier, later);
}

// The result points into index, which must outlive it and stay unmodified. An unknown NPC or an
// entry that is no map gives an empty result.
std::vector<std::pair<std::string, const ValueMap*>> NpcTaskRules::missionsOf(const ValueMap& index, int npc)
{
  std::vector<std::pair<std::string, const ValueMap*>> out;
  const auto entry = index.find(std::to_string(npc));
  if (entry == index.end() || entry->second.getType() != Value::Type::MAP) return out;
  for (const auto& [key, mission] : entry->second.asValueMap()) {
    if (mission.getType() == Value::Type::MAP) out.emplace_back(key, &mission.asValueMap());
  }
  // ValueMap has no useful order, and comparing the keys as text would put "10" before "9".
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return std::strtoll(a.first.c_str(), nullptr, 10) < std::strtoll(b.first.c_str(), nullptr, 10);
  });
  return out;
}

// Offers at most one mission: the first in key order whose opening chain is not at "0" and whose
// premise holds. Later missions wait, even if their premises hold too.
std::string NpcTaskRules::offeredList(const ValueMap& index, int npc, const NpcTaskFacts& facts)
{
  std::string candidate;
  for (const auto& [key, mission] : missionsOf(index, npc)) {
    const std::string opening = textOf(*mission, "event_0");
    const auto chain = facts.chains.find(opening);
    if (chain != facts.chains.end() && chain->second == "0") continue;
    if (!testHolds(intOf(*mission, "premise_type"), intOf(*mission, "premise"), false, facts)) continue;
    candidate = opening;
    break;
  }
  // NPC 1 alone carries the daily event, placed before its mission: with candidate 2810005 the
  // list becomes "2810001_2810005".
  if (npc == 1 && facts.dailyOpen && isNewDay(facts.dailyTime, facts.networkTime)) {
    return std::to_string(kDailyEvent) + (candidate.empty() ? "" : "_" + candidate);
  }
  return candidate;
}

// Changes lists in place; it needs at least kNpcCount elements, with NPC 1 at index 0.
void NpcTaskRules::addCompletions(const ValueMap& index, const std::string& accepted, const NpcTaskFacts& facts,
                                  std::vector<std::string>& lists)
{
  const std::vector<std::string> keys = pieces(accepted);
  if (keys.empty()) return;
  std::vector<int> npcs;
  for (const auto& entry : index) npcs.push_back(std::atoi(entry.first.c_str()));
  std::sort(npcs.begin(), npcs.end());
  for (int npc : npcs) {
    // Keeps the index into lists within range; a key that is not a number becomes 0 and is dropped
    // here as well.
    if (npc < 1 || npc > kNpcCount) continue;
    for (const auto& [key, mission] : missionsOf(index, npc)) {
      if (!contains(keys, key)) continue;
      if (testHolds(intOf(*mission, "type"), intOf(*mission, "condition"), true, facts)) {
        // Each addition goes to the front, so of two completed missions the one with the higher
        // key ends up first.
        lists[static_cast<size_t>(npc - 1)] = addEvent(lists[static_cast<size_t>(npc - 1)], intOf(*mission, "event_1"), true);
      }
    }
  }
}

// Adding 9 to "5_7" gives "9_5_7" at the front or "5_7_9" at the back. An event already listed
// keeps its place, even when the front is asked for.
std::string NpcTaskRules::addEvent(const std::string& list, int eventId, bool atFront)
{
  const std::string id = std::to_string(eventId);
  if (list.empty()) return id;
  if (contains(pieces(list), id)) return list;
  return atFront ? id + "_" + list : list + "_" + id;
}

// Drops every occurrence: "5_7_5" without 5 becomes "7". Removing the last event gives an empty
// list.
std::string NpcTaskRules::removeEvent(const std::string& list, int eventId)
{
  std::vector<std::string> kept = pieces(list);
  kept.erase(std::remove(kept.begin(), kept.end(), std::to_string(eventId)), kept.end());
  return join(kept);
}

// An empty list gives 0, so 0 stands for "no event".
int NpcTaskRules::firstEvent(const std::string& list)
{
  const std::vector<std::string> all = pieces(list);
  return all.empty() ? 0 : std::atoi(all.front().c_str());
}

// Searches NPCs 1 to 4 in turn; an opening event gets the new mark, a completion event the
// complete mark, and an event in no mission an empty name.
std::string NpcTaskRules::markImage(const ValueMap& index, const std::string& eventId)
{
  for (int npc = 1; npc <= kNpcCount; ++npc) {
    for (const auto& [key, mission] : missionsOf(index, npc)) {
      if (textOf(*mission, "event_0") == eventId) return kNewMark;
      if (textOf(*mission, "event_1") == eventId) return kCompleteMark;
    }
  }
  return {};
}

std::string NpcTaskRules::addAccepted(const std::string& list, const std::string& key)
{
  if (list.empty()) return key;
  return contains(pieces(list), key) ? list : list + "_" + key;
}

std::string NpcTaskRules::removeAccepted(const std::string& list, const std::string& key)
{
  if (list.empty()) return list;
  std::vector<std::string> kept = pieces(list);
  kept.erase(std::remove(kept.begin(), kept.end(), key), kept.end());
  return join(kept);
}

std::string NpcTaskRules::addKilledBoss(const std::string& list, const std::string& bossId)
{
  // A substring test: a stored "123" already counts for boss 12.
  if (list.find(bossId) != std::string::npos) return list;
  return list.empty() ? bossId : list + "_" + bossId;
}

// Keeps one entry per location. Adding "a|complete" to "a|new_b|new" gives "a|complete_b|new".
std::string NpcTaskRules::addGuidepost(const std::string& list, const std::string& entry)
{
  if (list.empty()) return entry;
  std::vector<std::string> entries = pieces(list);
  bool found = false;
  for (std::string& existing : entries) {
    if (locationOf(existing) != locationOf(entry)) continue;
    found = true;
    // Other states never overwrite, so a completed place cannot fall back to an earlier state.
    if (stateOf(entry) == "complete") existing = entry;
  }
  // A place with nothing listed yet is added, so the pointer can find it.
  if (!found) entries.push_back(entry);
  return join(entries);
}

// Matches the text anywhere in an entry, so a location, a state or a part of either selects it.
std::string NpcTaskRules::removeGuidepost(const std::string& list, const std::string& text)
{
  std::vector<std::string> kept;
  for (const std::string& entry : pieces(list)) {
    if (entry.find(text) == std::string::npos) kept.push_back(entry);
  }
  return join(kept);
}
