/*
 * Forwards task-mark requests to callbacks held in one static, testing each for null so that a
 * partly filled source also works.
 */
#include "town/TownTaskMarks.h"

#include "cocos2d/base/Log.h"

namespace {

TownTaskMarks::Source& source()
{
  static TownTaskMarks::Source installed;
  return installed;
}

void sayMissing()
{
  // The flag limits the message to one per run, however often marks are asked for.
  static bool said = false;
  if (said) return;
  said = true;
  cocos2d::log("town: NPC tasks are not available yet");
}

}  // namespace

void TownTaskMarks::install(Source installed)
{
  source() = std::move(installed);
}

int TownTaskMarks::taskId(int npc)
{
  if (source().taskId) return source().taskId(npc);
  sayMissing();
  return 0;
}

std::string TownTaskMarks::taskIcon(int taskId)
{
  return source().taskIcon ? source().taskIcon(std::to_string(taskId)) : std::string();
}

void TownTaskMarks::setGuidepost(const std::string& key, const std::string& state)
{
  // Key and state travel as one entry, "smith" and "receive" becoming "smith|receive", while
  // removal passes the key alone.
  if (source().setGuidepost) source().setGuidepost(key + "|" + state);
}

void TownTaskMarks::removeGuidepost(const std::string& key)
{
  if (source().removeGuidepost) source().removeGuidepost(key);
}

std::string TownTaskMarks::stateOf(const std::string& icon)
{
  if (icon == "ui_task_complete.png") return "complete";
  if (icon == "ui_task_everyday.png") return "dailyComplete";
  // Any other picture, the empty name included, counts as "receive".
  return "receive";
}
