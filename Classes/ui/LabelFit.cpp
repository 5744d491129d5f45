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

void LabelFit::wrapInto(Label* label, const Size& box, float maxScale)
{
  if (!label) return;
  float fit = maxScale;
  for (; fit > kWrapStep; fit -= kWrapStep) {
    label->setMaxLineWidth(box.width / fit);
    const Size size = label->getContentSize();
    if (size.width * fit <= box.width && size.height * fit <= box.height) break;
  }
  label->setScale(fit);
}
