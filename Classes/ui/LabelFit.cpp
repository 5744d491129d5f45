#include "ui/LabelFit.h"

#include <algorithm>

USING_NS_CC;

void LabelFit::shrinkInto(Label* label, const Size& box, float maxScale)
{
  if (!label) return;
  const Size size = label->getContentSize();
  float scale = maxScale;
  if (size.width > 0) scale = std::min(scale, box.width / size.width);
  if (size.height > 0) scale = std::min(scale, box.height / size.height);
  label->setScale(scale);
}

void LabelFit::fitInSize(Label* label, const Size& box, float maxScale)
{
  if (!label) return;
  label->setMaxLineWidth(box.width);
  const Size size = label->getContentSize();
  float scale = 1;
  if (size.width > 0) scale = std::min(scale, box.width / size.width);
  if (size.height > 0) scale = std::min(scale, box.height / size.height);
  label->setScale(std::min(std::max(scale, kFloor), maxScale));
}
