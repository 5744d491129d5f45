/*
 * Turns a colour number into a block picture's name through one shared lookup, and shrinks labels
 * to a width.
 */
#include "runeblocks/RuneFrames.h"

namespace runeframes {

namespace {
// Colour 1 to 4 -> the number of its picture.
int pictureOf(int colour)
{
  switch (colour) {
    case 1: return 4;
    case 2: return 2;
    case 3: return 1;
    case 4: return 3;
    default: return 0;
  }
}
}  // namespace

void fitWidth(cocos2d::Label* label, float width)
{
  const float shown = label->getContentSize().width * label->getScale();
  // Works from the present scale: 200 units at 0.5 show as 100, so a width of 80 gives 0.4.
  if (shown > width && shown > 0) label->setScale(label->getScale() * width / shown);
}

std::string cellFrame(int colour)
{
  const int picture = pictureOf(colour);
  // Picture 0 stands for an unknown colour and gives the empty name.
  return picture ? "ui_runeblock_block_" + std::to_string(picture) + ".png" : std::string();
}

std::string swatchFrame(int colour)
{
  const int picture = pictureOf(colour);
  return picture ? "ui_runeblock_block_" + std::to_string(picture) + "_1.png" : std::string();
}

}  // namespace runeframes
