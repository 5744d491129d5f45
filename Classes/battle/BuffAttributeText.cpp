/*
 * Builds the display text for one effect of a buff. The entry of kinds at the effect's index
 * decides which numbers are filled into the localized string: listed values, the buff's own
 * values, lost health or a current shield. A missing entry gives an empty text, so a short list
 * drops the line instead of failing.
 */
#include "battle/VornBuffManager.h"

#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kLostHealthEffect = 101;

// "  +5  " for 1 and above, "  -5  " otherwise (0 takes the minus sign).
std::string signedForm(int value, const std::string& text) { return (value >= 1 ? "  +" : "  -") + text + "  "; }

// Leaves out untouched when the index is past the end, so callers must test the result first.
bool intAt(const cocos2d::ValueVector& list, size_t index, int& out)
{
  if (index >= list.size()) return false;
  out = list[index].asInt();
  return true;
}

}  // namespace

std::string VornBuffManager::makeAttributeText(const BuffData& buff, const std::string& key,
                                               const cocos2d::ValueVector& values,
                                               const cocos2d::ValueVector& values2,
                                               const cocos2d::ValueVector& kinds, size_t index) const
{
  int kind = 0;
  if (!intAt(kinds, index, kind)) return "";
  const std::string text = LocalString::getLocalString(key);
  switch (kind) {
    case 0: return text;
    case 1:
    case 2: {
      int a = 0;
      int b = 0;
      if (!intAt(values, index, a)) return "";
      // A zero in the list means the percentages come from the buff itself, from the first entry
      // of its values and without a sign.
      if (kind == 2 && a == 0) {
        if (buff.target_value.empty()) return "";
        const std::string first = std::to_string(buff.target_value[0]) + "%";
        if (!buff.target_value2.empty()) return SafeFormat::fill(text, {first, std::to_string(buff.target_value2[0]) + "%"});
        return SafeFormat::fill(text, {first});
      }
      if (!intAt(values2, index, b)) return "";
      const std::string unit = kind == 2 ? "%" : "";
      // signedForm writes the sign, so the absolute value keeps a second minus out: -5 with kind 2
      // becomes "-5%" between spaces.
      const std::string first = signedForm(a, std::to_string(std::abs(a)) + unit);
      if (b != 0) return SafeFormat::fill(text, {first, signedForm(b, std::to_string(std::abs(b)) + unit)});
      return SafeFormat::fill(text, {first});
    }
    case 3:
      if (buff.target_value.empty()) return "";
      return SafeFormat::fill(text, {std::to_string(buff.target_value[0])});
    case 4: {
      if (index >= buff.target_type.size() || buff.target_type[index] != kLostHealthEffect) return "";
      if (index >= buff.target_value.size() || index >= buff.target_value2.size()) return "";
      const int step = buff.target_value[index];
      // Only whole steps count: with 37 percent lost, a step of 10 and 5 per step, 3 steps give
      // "15%". A step of 0 gives "0%".
      const int steps = step == 0 ? 0 : getLostHealthPercent() / step;
      return SafeFormat::fill(text, {std::to_string(steps * buff.target_value2[index]) + "%"});
    }
    case 5: {
      int shield = 0;
      switch (buff.id) {
        case 5080027: shield = getBuffAddShield(); break;
        case 5080058: shield = getBuffAddShield2(); break;
        case 5910062: shield = getBuffAddShield3(); break;
        case 5910063: shield = getBuffAddShield4(); break;
        case 5910065: shield = getBuffAddShield5(); break;
        case 5080094: shield = getBuffAddShield6(); break;
        default: break;
      }
      // Effect types are looked at after the id and override it; with several matches the last one
      // wins.
      for (int type : buff.target_type) {
        if (type == 326) shield = getBuffAddShield9();
        if (type == 343 || type == 392) shield = getBuffAddShield10();
        if (type == 3017) shield = getBuffAddShield11();
      }
      return SafeFormat::fill(text, {std::to_string(shield)});
    }
    case 6:
      if (index >= buff.target_value.size()) return "";
      return SafeFormat::fill(text, {std::to_string(buff.target_value[index]) + "%"});
    case 7: {
      if (index >= buff.target_value.size()) return "";
      char number[32];
      // The value is in hundredths of a percent, so 125 is shown as "1.25%".
      std::snprintf(number, sizeof number, "%.2f%%", static_cast<double>(buff.target_value[index]) / 100.0);
      return SafeFormat::fill(text, {number});
    }
    default: return "";
  }
}
