/*
 * Draws capsules from weighted lists in a plist entry and saves what came out. The lists are
 * semicolon-separated text, and one position across five of them describes one prize. canDraw and
 * draw choose a pool by comparing n with the entry's two counts, so both need the same entry.
 * markNewCherubs must run before grant, because it asks whether a cherub was ever owned and grant
 * adds it.
 */
#include "chance/GachaDraw.h"

#include "data/SaveAction.h"
#include "data/RandomSource.h"
#include "data/ValueLookup.h"
#include "items/MultifunctionControlManager.h"
#include "pets/CherubDataManager.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <cstdlib>
#include <ctime>

namespace {

struct Pool {
  const char* ids;
  const char* counts;
  const char* weights;
  const char* rareMarks;
  const char* cherubFlags;
};
// The odd spellings are lookup keys and must match the table's. A key that is not found reads as
// an empty list, which for ids or weights leaves the pool with a total of 0.
constexpr Pool kOrdinary{"containGoods", "goodNum", "odds", "singleRareMark", "isSingelAngel"};
constexpr Pool kSecurity{"securityGoods", "securitygoodNum", "securityodds", "multipleRareMark", "ismultipleAngel"};

std::vector<std::string> listOf(const cocos2d::ValueMap& entry, const char* key)
{
  const cocos2d::Value* value = ValueLookup::find(&entry, key);
  return value ? ValueLookup::fields(value->asString(), ';') : std::vector<std::string>{};
}

// Pieces past the end of a shorter list read as absent.
std::string pieceAt(const std::vector<std::string>& list, size_t i, const char* absent)
{
  return i < list.size() ? list[i] : absent;
}

// Only the exact texts "0" and "false" mean no; an empty piece or "False" counts as yes.
bool flagOf(const std::string& text) { return !(text == "0" || text == "false"); }

// Negative and non-numeric weights count as 0, and weights past the last id are ignored: ids
// "7;8;9" with weights "5;-2" total 5.
int totalWeight(const cocos2d::ValueMap& entry, const Pool& pool)
{
  const std::vector<std::string> ids = listOf(entry, pool.ids);
  const std::vector<std::string> weights = listOf(entry, pool.weights);
  int total = 0;
  for (size_t i = 0; i < ids.size(); ++i) total += std::max(0, std::atoi(pieceAt(weights, i, "0").c_str()));
  return total;
}

// One capsule: the first entry whose running weight reaches a roll from 1 to the total.
void drawGashaponOnce(const cocos2d::ValueMap& entry, const Pool& pool, GachaPrizes& drawn)
{
  const std::vector<std::string> ids = listOf(entry, pool.ids);
  const std::vector<std::string> counts = listOf(entry, pool.counts);
  const std::vector<std::string> weights = listOf(entry, pool.weights);
  const std::vector<std::string> marks = listOf(entry, pool.rareMarks);
  const std::vector<std::string> flags = listOf(entry, pool.cherubFlags);
  const int total = totalWeight(entry, pool);
  if (total <= 0) return;
  const int roll = RandomSource::getInstance()->getRandomNum(1, total);
  int sum = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    const int weight = std::max(0, std::atoi(pieceAt(weights, i, "0").c_str()));
    sum += weight;
    // Weights 5, 0 and 15 total 20: rolls 1 to 5 take the first entry, and roll 6 passes the sums
    // 5 and 5 and stops at 20, the third.
    if (weight == 0 || sum < roll) continue;
    auto prize = std::make_shared<GachaData>();
    prize->initData(std::atoi(ids[i].c_str()), std::atoi(pieceAt(counts, i, "1").c_str()),
                    std::atoi(pieceAt(marks, i, "0").c_str()), flagOf(pieceAt(flags, i, "0")),
                    static_cast<int>(drawn.size()));
    drawn.push_back(prize);
    return;
  }
}

}  // namespace

cocos2d::ValueMap GachaDraw::loadEntry()
{
  const cocos2d::ValueMap table = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kTable);
  const cocos2d::ValueMap* entry = ValueLookup::findMap(&table, kEntry);
  return entry ? *entry : cocos2d::ValueMap{};
}

// A missing count reads as -1, which no n from 1 up can match. A multiple draw of one capsule uses
// the security pool alone, so the ordinary pool may then be empty.
bool GachaDraw::canDraw(const cocos2d::ValueMap& entry, int n)
{
  if (n < 1) return false;
  if (n == ValueLookup::intAt(entry, "singleDrawNum", -1)) return totalWeight(entry, kOrdinary) > 0;
  if (n == ValueLookup::intAt(entry, "multipleDrawNum", -1)) {
    return (n == 1 || totalWeight(entry, kOrdinary) > 0) && totalWeight(entry, kSecurity) > 0;
  }
  return false;
}

// Tests the counts in the same order as canDraw. A multiple draw of 10 makes nine ordinary picks
// and then the security one; an n matching neither count returns an empty list.
GachaPrizes GachaDraw::draw(const cocos2d::ValueMap& entry, int n)
{
  GachaPrizes drawn;
  if (n == ValueLookup::intAt(entry, "singleDrawNum", -1)) {
    drawGashaponOnce(entry, kOrdinary, drawn);
  } else if (n == ValueLookup::intAt(entry, "multipleDrawNum", -1)) {
    for (int i = 0; i < n - 1; ++i) drawGashaponOnce(entry, kOrdinary, drawn);
    drawGashaponOnce(entry, kSecurity, drawn);
  }
  return drawn;
}

void GachaDraw::markNewCherubs(const GachaPrizes& prizes)
{
  CherubDataManager* cherubs = CherubDataManager::getInstance();
  for (const auto& prize : prizes) {
    if (!prize->isAngel) continue;
    prize->isNew = !cherubs->isOnceOwned(prize->goodId);
  }
}

std::string GachaDraw::goodsRewardText(const GachaPrizes& prizes)
{
  std::string text;
  for (const auto& prize : prizes) {
    if (prize->isAngel) continue;
    // The separator depends on the text so far, so a cherub at the front leaves no stray
    // semicolon: goods 5 x2, a cherub and goods 7 x1 give "5,2;7,1".
    text += (text.empty() ? "" : ";") + std::to_string(prize->goodId) + "," + std::to_string(prize->goodNum);
  }
  return text;
}

// A prize that fails to save does not stop the others; it only turns the result false.
bool GachaDraw::grant(const GachaPrizes& prizes)
{
  SaveAction action;
  bool saved = true;
  CherubDataManager* cherubs = CherubDataManager::getInstance();
  for (const auto& prize : prizes) {
    if (prize->isAngel && !cherubs->addCherub(prize->goodId)) {
      cocos2d::log("gacha: the cherub %d could not be saved", prize->goodId);
      saved = false;
    }
  }
  const std::string text = goodsRewardText(prizes);
  if (!text.empty()) {
    // The clock counts whole seconds, so the serial keeps apart the sources of two grants made
    // within one second.
    static int serial = 0;
    const std::string source = "gacha:" + std::to_string(static_cast<long long>(std::time(nullptr))) + ":" + std::to_string(++serial);
    MultifunctionControlManager* grants = MultifunctionControlManager::getInstance();
    if (grants->addDueReward(source, text)) {
      grants->grantDue(source, nullptr, MultifunctionControlManager::kGrantOnly, false);
    } else {
      cocos2d::log("gacha: the drawn goods could not be saved as due");
      saved = false;
    }
  }
  // commit() stands first so that it runs even when saved is already false.
  return action.commit() && saved;
}
