/*
 * Shows a hero record's secondary attributes and its five elemental attack and defence pairs on a
 * modal panel. init puts up the frame and the panel, then has createAttributeView fill the panel
 * once. Each printed number is the record's field with the current buff added. The colour of a
 * number comes from comparing the bare record with the hero in use, when there is one to compare
 * with.
 */
#include "hero/HeroDetailedAttributesLayer.h"

#include "battle/VornBuffManager.h"
#include "data/GameSettings.h"
#include "hero/HeroData.h"
#include "hero/HeroFigure.h"
#include "hero/HeroManager.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"
#include "ui/SharedApi.h"

#include <array>
#include <new>

USING_NS_CC;

namespace {

const Color3B kPlain(57, 42, 0);

// The member pointer lets the same field be read from the shown record and from the one in use.
// The percent flag only adds a sign to the text; it does not change the number.
struct Row {
  const char* titleId;
  int HeroData::*field;
  bool percent;
};

}  // namespace

HeroDetailedAttributesLayer::HeroDetailedAttributesLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui_package_equip.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("race.plist");
}

HeroDetailedAttributesLayer* HeroDetailedAttributesLayer::create(HeroData* shown)
{
  return autoreleaseIfInit(new (std::nothrow) HeroDetailedAttributesLayer(),
                           [shown](HeroDetailedAttributesLayer* layer) { return layer->init(shown); });
}

// Green means the shown hero is better, dark red that the hero in use is. Shown 12 against 10 in
// use gives green, 8 gives dark red, and equal values keep the plain text colour.
Color3B HeroDetailedAttributesLayer::getCompareColor(float inUse, float shown)
{
  if (inUse > shown) return Color3B(125, 26, 0);
  if (inUse < shown) return Color3B(27, 127, 0);
  return kPlain;
}

int HeroDetailedAttributesLayer::bonusValue(int recordValue, float percent, int absolute)
{
  // A percentage of -100 or less leaves the absolute bonus alone.
  const double scaled = 1.0 + percent / 100.0;
  // Holding the factor at 0 keeps a large penalty from turning the record's value negative. With a
  // record value of 200, 25 percent and 10 absolute, the result is 200 * 1.25 + 10 = 260; with
  // -150 percent the factor would be -0.5, becomes 0, and 10 is left. The cast drops any fraction.
  const double factor = scaled > 0 ? scaled : 0.0;
  return static_cast<int>(recordValue * factor + absolute);
}

// A null record still gives a working panel that can be closed, only without any attributes on it.
bool HeroDetailedAttributesLayer::init(HeroData* shown)
{
  if (!Layer::init()) return false;
  record = shown;
  const Size win = Director::getInstance()->getWinSize();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150));
  panel = Sprite::createWithSpriteFrameName("ui_race_bg_03.png");
  panel->setPosition(win.width / 2, win.height / 2);
  addChild(panel);
  // Needs both the record and the panel set above: the labels are added to the panel and laid out
  // from its height.
  createAttributeView();
  const auto close = [this] { removeFromParent(); };
  frame->closeOnTapEndingOutside(ModalFrameLayer::centredInWindow(panel), close);
  // Only a tap outside closes it; the back key stops here.
  BackKey::bind(this, nullptr);
  return true;
}

void HeroDetailedAttributesLayer::createAttributeView()
{
  if (!record) return;
  const int language = GameSettings::language();
  // Languages 5 and 8 get smaller text: 0.7 * 0.85 = 0.595 on an iPad and 0.7 * 0.8 = 0.56
  // elsewhere. The rest use 0.7.
  const float scale = language == 8 || language == 5 ? 0.7f * (SharedApi::IsIPad() ? 0.85f : 0.8f) : 0.7f;
  const auto label = [&](const std::string& text) {
    Label* made = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::LEFT);
    made->setColor(kPlain);
    made->setScale(scale);
    panel->addChild(made);
    return made;
  };
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const HeroData& r = *record;
  const auto pct = [](int v) { return std::to_string(v) + "%"; };
  // Left column rows 1-4, then the right column rows 1-4.
  const std::array<Row, 8> rows{{{"511015", &HeroData::crit, true},
                                 {"511033", &HeroData::dodge, true},
                                 {"511012", &HeroData::reply_hp, false},
                                 {"511032", &HeroData::coin_extra, false},
                                 {"511017", &HeroData::penetrate, false},
                                 {"511018", &HeroData::luck, false},
                                 {"511013", &HeroData::reply_mp, false},
                                 {"511031", &HeroData::exp_extra, false}}};
  // Runs parallel to rows, index by index, so a row that is moved or added must be changed in
  // both. Buffs are cut to whole numbers before they are added: a record's 10 with a buff of 7.9
  // shows 17. Gold and experience go through bonusValue instead, since they have a percentage as
  // well as an absolute part.
  const std::array<int, 8> values{
      r.crit + static_cast<int>(buffs->getCritical()),
      r.dodge + static_cast<int>(buffs->getDodge()),
      r.reply_hp + static_cast<int>(buffs->getHpReply()),
      bonusValue(r.coin_extra, buffs->getGold(), static_cast<int>(buffs->getAbsGold())),
      r.penetrate + static_cast<int>(buffs->getIgnoreDefence()),
      r.luck + static_cast<int>(buffs->getLucky()),
      r.reply_mp + static_cast<int>(buffs->getMageReply()),
      bonusValue(r.exp_extra, buffs->getExp(), static_cast<int>(buffs->getAbsExp()))};
  // Without a hero in play there is nothing to compare with, and the numbers keep the plain
  // colour.
  const HeroData* inUse = HeroFigure::playHero() ? HeroManager::getInstance()->getUseData() : nullptr;
  const float height = panel->getContentSize().height;
  std::array<Label*, 8> titles{};
  // The titles are all created before any is placed, because the layout reads their scaled sizes.
  for (size_t i = 0; i < rows.size(); ++i) {
    titles[i] = label(LocalString::getLocalString(rows[i].titleId));
    titles[i]->setName(std::string("Title") + rows[i].titleId);
  }
  for (size_t i = 0; i < 4; ++i) {
    const float h = titles[i]->getBoundingBox().size.height;
    // Labels are placed by their centre, so stacking takes half the height of the row above and
    // half of this one. With titles 20 high, the centres lie 52, 72, 92 and 112 below the panel's
    // top.
    const float y = i == 0 ? height - 52
                           : titles[i - 1]->getPositionY() - titles[i - 1]->getBoundingBox().size.height / 2 - h / 2;
    // Adding half the width puts the left edges at 58 and 248 however long the translated titles
    // are. The right column takes its heights from the left one, which keeps the rows level.
    titles[i]->setPosition(58 + titles[i]->getBoundingBox().size.width / 2, y);
    titles[i + 4]->setPosition(248 + titles[i + 4]->getBoundingBox().size.width / 2, y);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    Label* value = label(rows[i].percent ? pct(values[i]) : std::to_string(values[i]));
    value->setName(std::string("Value") + rows[i].titleId);
    // i % 4 finds the title on the same line: the value at index 6 stands in the right column at
    // the height of title 2.
    value->setPosition(i < 4 ? 210 : 400, titles[i % 4]->getPositionY());
    // The comparison leaves the buffs out on both sides, so the colour reflects the records and
    // not the printed sums.
    if (inUse) value->setColor(getCompareColor(static_cast<float>((*inUse).*rows[i].field), static_cast<float>(r.*rows[i].field)));
  }
  struct Element {
    const char* name;
    int HeroData::*attack;
    int HeroData::*defence;
    float attackBonus;
    float defenceBonus;
  };
  // The name is part of the sprite frame's name as well as of the label's, so it must match the
  // sheet: "fire" with "_1" gives symbol_monsterattribute_fire_1.png.
  const std::array<Element, 5> elements{{{"fire", &HeroData::atk_fire, &HeroData::def_fire, static_cast<float>(buffs->getMageAtkFireAttr()), static_cast<float>(buffs->getMageDefenceFireAttr())},
                                         {"water", &HeroData::atk_water, &HeroData::def_water, static_cast<float>(buffs->getMageAtkWaterAttr()), static_cast<float>(buffs->getMageDefenceWaterAttr())},
                                         {"wood", &HeroData::atk_wood, &HeroData::def_wood, static_cast<float>(buffs->getMageAtkWoodAttr()), static_cast<float>(buffs->getMageDefenceWoodAttr())},
                                         {"light", &HeroData::atk_light, &HeroData::def_light, static_cast<float>(buffs->getMageAtkOpticalAttr()), static_cast<float>(buffs->getMageDefenceOpticalAttr())},
                                         {"dark", &HeroData::atk_dark, &HeroData::def_dark, static_cast<float>(buffs->getMageAtkDarkAttr()), static_cast<float>(buffs->getMageDefenceDarkAttr())}}};
  for (size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    // The columns start at 58 and are 80 apart, the fifth at 378, with each number 40 to the right
    // of its icon.
    const float x = 58 + 80 * static_cast<float>(i);
    // One pass for attack in the upper line at 95 and one for defence in the lower line at 53;
    // suffix, height, field and bonus change together.
    for (const auto& [suffix, y, field, bonus] :
         {std::tuple{"_1", 95.0f, e.attack, e.attackBonus}, std::tuple{"_2", 53.0f, e.defence, e.defenceBonus}}) {
      Sprite* icon = Sprite::createWithSpriteFrameName(std::string("symbol_monsterattribute_") + e.name + suffix + ".png");
      icon->setPosition(x, y);
      panel->addChild(icon);
      // The buff loses its fraction before it is added, as in the rows above.
      Label* value = label(std::to_string(r.*field + static_cast<int>(bonus)));
      value->setName(std::string("Value_") + e.name + suffix);
      value->setPosition(x + 40, y);
      if (inUse) value->setColor(getCompareColor(static_cast<float>((*inUse).*field), static_cast<float>(r.*field)));
    }
  }
}
