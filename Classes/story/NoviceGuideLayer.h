#pragma once

#include "ui/BaseLayer.h"

#include <functional>
#include <string>
#include <vector>

// One guide step over the running scene: the other layers paused behind a blurred snapshot (a dark
// cover on the two old screen sizes) with a cut-out round the control, a frame, a bobbing pointer,
// the step's text and an acknowledgement button. The step's shown flag is set when it opens; the
// button or the back key fades the cover, resumes the scene and runs the finish callback.
// One step is on a scene at a time: a step shown while another is up waits behind it and opens
// once that one has closed (after any step its finish callback opens), in the order shown.
class NoviceGuideLayer : public BaseLayer {
 public:
  static NoviceGuideLayer* create(int guideId, const cocos2d::Vec2& position, const std::function<void()>& onFinish,
                                  bool keepScene);

  bool init() override;
  void show();
  void callbackFun(cocos2d::Ref* sender);

  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;


  // For tests and screens that look at the step.
  int getGuideId() const { return _guideId; }
  // The steps waiting behind this one.
  const cocos2d::Vector<NoviceGuideLayer*>& getWaiting() const { return _waiting; }
  cocos2d::Label* getTextLabel() const { return _label; }
  cocos2d::Menu* getButtonMenu() const { return _menu; }
  cocos2d::Sprite* getFrame() const { return _frame; }
  cocos2d::Sprite* getPointer() const { return _pointer; }
  cocos2d::Sprite* getStencil() const { return _stencil; }
  cocos2d::Node* getBackground() const { return _background; }
  const std::vector<std::string>& getLines() const { return _lines; }

  // The text's lines at each "\n"; a final piece without one is a line too.
  static std::vector<std::string> splitText(const std::string& text);
  // Characters as the guide counts them: one per UTF-8 code point.
  static int countCharacters(const std::string& line);
  // How far right a text whose longest line has maxChars characters moves, by language.
  static float centringShift(int language, int maxChars);

 private:
  NoviceGuideLayer() = default;

  void buildGuide();
  void placeLabel(float fy, float fh);
  void createBackground();
  cocos2d::Node* createBlurBackground();
  void finishClose();
  // Resumes the paused screen and drops the overlay's touch listener; once only.
  void giveSceneBack();
  // The step up on the scene (shown and not yet gone), or null.
  static NoviceGuideLayer* stepOn(cocos2d::Scene* scene);
  // Queues this step behind the open one; a second wait for the same step without its own
  // finish callback is dropped.
  void waitBehind(NoviceGuideLayer* open);

  cocos2d::Sprite* _pointer = nullptr;
  cocos2d::Sprite* _frame = nullptr;
  cocos2d::Node* _container = nullptr;
  std::function<void()> _finish;
  int _picId = 0;
  int _textId = 0;
  int _guideId = 0;
  cocos2d::Vec2 _position;
  std::function<void()> _onFinish;
  cocos2d::Node* _background = nullptr;
  cocos2d::LayerColor* _touchLayer = nullptr;
  bool _keepScene = false;
  cocos2d::EventListenerTouchOneByOne* _listener = nullptr;
  cocos2d::Label* _label = nullptr;
  cocos2d::Menu* _menu = nullptr;
  cocos2d::Sprite* _stencil = nullptr;
  // The scene children this step paused; only they are resumed.
  cocos2d::Vector<cocos2d::Node*> _paused;
  std::vector<std::string> _lines;
  bool _textAbove = false;
  bool _closing = false;
  bool _gone = false;
  cocos2d::Vector<NoviceGuideLayer*> _waiting;
};
