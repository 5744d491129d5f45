#pragma once

#include "cocos2d/base/Vector.h"
#include "cocos2d/ui/RichElement.h"
#include "cocos2d/ui/Widget.h"

#include <string>
#include <vector>

NS_CC_BEGIN

class Label;

namespace ui {

// Text elements laid out as system-font labels, left to right. By default on one line, the
// content size measured from them; after ignoreContentAdaptWithSize(false) they wrap at the
// width given by setContentSize, lines stacked from the top, and the height is measured.
// The layout is redone lazily, when the size is asked for or before drawing.
class RichText : public Widget {
 public:
  static RichText* create();
  bool init() override;

  void pushBackElement(RichElement* element);
  void insertElement(RichElement* element, int index);
  void removeElement(int index);
  void removeElement(RichElement* element);
  // Extra space between lines.
  void setVerticalSpace(float space);
  void formatText();

  void ignoreContentAdaptWithSize(bool ignore) override;
  void setContentSize(const Size& size) override;
  const Size& getContentSize() const override;
  Rect getBoundingBox() const override;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

 protected:
  RichText() = default;

  void markDirty() { _formatTextDirty = true; }
  // The labels of one element, wrapped at the content width.
  void addTextRuns(const std::string& text, const std::string& fontName, float fontSize, const RichElement* element);
  // advance: how far the next run starts after this one.
  void addRun(Label* label, float advance);
  void startLine();
  void placeLines();

  struct Run {
    Label* label;
    float advance;
  };

  Vector<RichElement*> _richElements;
  std::vector<std::vector<Run>> _lines;
  Size _customSize;
  float _leftSpaceWidth = 0.0f;
  float _verticalSpace = 0.0f;
  bool _formatTextDirty = true;
};

}  // namespace ui
NS_CC_END
