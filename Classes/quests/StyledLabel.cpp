/*
 * Turns one web text line into a coloured system-font label, with create taking its size from
 * sizeOf.
 */
#include "quests/StyledLabel.h"

#include "web/AnnouncementDataManager.h"

USING_NS_CC;

namespace StyledLabel {

int sizeOf(const WebTextLine& line, int sizeOverride)
{
  if (sizeOverride > 0) return sizeOverride;
  return line.fontSize > 0 ? line.fontSize : kDefaultSize;
}

Label* create(const WebTextLine& line, float width, int sizeOverride)
{
  Label* label = Label::createWithSystemFont(line.text, kFont, static_cast<float>(sizeOf(line, sizeOverride)));
  // The steps below all need the label, so a failed creation goes back to the caller as null, to
  // be checked there.
  if (!label) return nullptr;
  if (width > 0) label->setMaxLineWidth(width);
  const Color3B colour = AnnouncementDataManager::hexStringToColor3B(line.color);
  label->setColor(colour);
  if (line.bold) label->enableOutline(Color4B(colour.r, colour.g, colour.b, 255), 1);
  return label;
}

}  // namespace StyledLabel
