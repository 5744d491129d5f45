/*
 * Picks one of three localized words by rising inclusive limits: 0.75 still gets 512004.
 */
#include "ui/AttackSpeedGrade.h"

#include "ui/LocalString.h"

std::string AttackSpeedGrade::text(float rate)
{
  if (rate <= kQuickUpTo) return LocalString::getLocalString("512004");
  if (rate <= kNormalUpTo) return LocalString::getLocalString("512005");
  return LocalString::getLocalString("512006");
}
