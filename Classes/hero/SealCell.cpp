/*
 * Builds the block that describes one seal, used as a row of the seal list and inside the tooltip
 * of SealDetailsCell. All the work happens once in init: it looks up the seal's row, creates the
 * icon, name and effect lines, adds up their heights, and places everything when the final height
 * is known. Nothing updates afterwards, so a changed record needs a new cell.
 */
#include "hero/SealCell.h"

#include "data/GameSettings.h"
#include "data/ValueLookup.h"
#include "hero/BuffEffectLines.h"
#include "hero/PicturealbumManager.h"
#include "ui/LocalString.h"

#include "cocos2d/ui/Scale9Sprite.h"

#include <algorithm>
#include <cstdio>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
const Color3B kFramedColour(57, 41, 4);
constexpr float kTextX = 101;

}  // namespace

SealCell::SealCell()
{
  setContentSize(Size(453, kMinHeight));
  setAnchorPoint(Vec2::ZERO);
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("picturealbum_ui.plist");
}

SealCell* SealCell::create(PictureAlbumData* record, bool plain, const Color3B& colour, float width)
{
  auto* cell = new (std::nothrow) SealCell();
  if (cell && cell->init(record, plain, colour, width)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

// The buffer holds 255 bytes plus the terminator. snprintf cuts a longer text at its end, so a
// very long name loses its level first.
std::string SealCell::nameText(const std::string& name, int level)
{
  char text[256];
  std::snprintf(text, sizeof text, GameSettings::language() == 1 ? "%s 等级.%d" : "%s Lv.%d", name.c_str(), level);
  return text;
}

bool SealCell::init(PictureAlbumData* given, bool plain, const Color3B& colour, float width)
{
  record = given;
  setContentSize(Size(width, kMinHeight));
  // Both early exits return true, so create hands its caller an empty but usable node instead of
  // null.
  if (record == nullptr || record->unlockedSealId == 0) return true;
  const ValueMap* seal = PicturealbumManager::getInstance()->sealEntry(record->unlockedSealId);
  if (seal == nullptr) return true;
  const Value* nameId = ValueLookup::find(seal, "name");
  const Value* icon = ValueLookup::find(seal, "icon");
  const int level = ValueLookup::intAt(*seal, "level");
  const int buffId = ValueLookup::intAt(*seal, "BUFFID");
  const Color3B textColour = plain ? colour : kFramedColour;

  Sprite* iconSprite = Sprite::createWithSpriteFrameName((icon ? icon->asString() : std::string()) + "_1.png");
  addChild(iconSprite);
  Label* name = Label::createWithBMFont(kFont, nameText(LocalString::getLocalString(nameId ? nameId->asString() : ""), level));
  name->setName("SealName");
  name->setColor(textColour);
  name->setAnchorPoint(Vec2(0, 1));
  name->setScale(0.75f);
  addChild(name);
  Sprite* bar = Sprite::createWithSpriteFrameName("ui_picturealbum_bg_2.png");
  bar->setAnchorPoint(Vec2(0, 1));
  addChild(bar, -1);
  float height = bar->getContentSize().height + 14;

  std::vector<Label*> lines;
  int tag = 0;
  for (const std::string& text : BuffEffectLines::of(buffId)) {
    Label* line = Label::createWithBMFont(kFont, text, TextHAlignment::LEFT, static_cast<int>(width - 95));
    line->setScale(0.67f);
    line->setColor(textColour);
    line->setAnchorPoint(Vec2(0, 1));
    line->setTag(tag++);
    addChild(line);
    lines.push_back(line);
    // This adds the unscaled height although the line is drawn at 0.67, which leaves space between
    // the lines.
    height += line->getContentSize().height;
  }
  // A buff without a row keeps the smallest cell with the icon and the name.
  height = std::max(height, kMinHeight);
  // Positions count from the bottom edge, so they have to wait for the height. With a bar 30 high
  // and two lines of 20, the height is 30 + 14 + 40 = 84: the name's top is at 72 and the lines'
  // tops are at 42 and 22.
  setContentSize(Size(width, height));
  iconSprite->setPosition(49, height / 2);
  name->setPosition(kTextX, height - 12);
  bar->setPosition(90, height - 7);
  float y = name->getPositionY() - kLineGap;
  for (Label* line : lines) {
    line->setPosition(kTextX, y);
    y -= line->getContentSize().height;
  }
  Sprite* image = Sprite::createWithSpriteFrameName("ui_picturealbum_board.png");
  const Size imageSize = image->getContentSize();
  auto* board = ui::Scale9Sprite::createWithSpriteFrame(
      image->getSpriteFrame(), Rect(10, 10, std::max(1.0f, imageSize.width - 10), std::max(1.0f, imageSize.height - 10)));
  board->setName("SealBoard");
  board->setContentSize(Size(imageSize.width, height));
  board->setAnchorPoint(Vec2::ZERO);
  addChild(board, -2);
  // The bar is hidden rather than left out, so its height still counts and both looks share one
  // layout.
  if (plain) {
    bar->setVisible(false);
    board->setVisible(false);
  }
  return true;
}
