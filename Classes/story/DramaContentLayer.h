#pragma once

#include "ui/BaseLayer.h"

#include <functional>
#include <string>

namespace spine {
class SkeletonAnimation;
}
class DramaContentNode;

// The found story paper: it flies from where it lay to the end point, its title and text appear
// on it, and a tap that begins and ends outside the text (once the paper has arrived) or the back
// key closes it. The dungeon HUD's controls are off while it is open.
class DramaContentLayer : public BaseLayer {
 public:
  static DramaContentLayer* create(const std::string& title, const std::string& content);
  bool init(const std::string& title, const std::string& content);

  void setStart(const cocos2d::Vec2& start);
  void setEnd(const cocos2d::Vec2& end) { _end = end; }
  const cocos2d::Vec2& getStart() const { return _start; }
  const cocos2d::Vec2& getEnd() const { return _end; }
  void setDismissHandler(std::function<void()> handler) { _dismiss = std::move(handler); }
  void dismiss();

  void onEnter() override;
  void onExit() override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  bool isReady() const { return _ready; }
  DramaContentNode* getTextNode() const { return _text; }
  spine::SkeletonAnimation* getPaper() const { return _paper; }

 private:
  DramaContentLayer() = default;
  ~DramaContentLayer() override;
  bool outsideText(const cocos2d::Vec2& point) const;

  std::function<void()> _dismiss;
  bool _ready = false;
  bool _firstEnter = true;
  bool _beganOutside = false;
  cocos2d::Vec2 _start;
  cocos2d::Vec2 _end;
  DramaContentNode* _text = nullptr;
  spine::SkeletonAnimation* _paper = nullptr;
};
