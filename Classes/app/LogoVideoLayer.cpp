/*
 * Shows the launch logo and uses that time to load the pictures of the loading screen. init()
 * builds the view, starts the prefetch and sets the timer. The timer and a video's end both lead
 * to enterGame(), which fades the node out once. From there the way goes through the maze scene
 * or, after a short delay, through enterLoading(); both are given a loading scene of type 0.
 */
#include "app/LogoVideoLayer.h"

#include "ui/DeviceFunctions.h"
#include "app/LoadingLayer.h"
#include "app/MazeLayer.h"
#include "cocos2d/render/TextureLoader.h"
#include "services/PublisherReports.h"
#include "state/GameController.h"

USING_NS_CC;

Scene* LogoVideoLayer::createScene()
{
  PublisherReports::pelmoraReportActivationOnce();
  Scene* scene = Scene::create();
  if (auto* layer = LogoVideoLayer::create()) {
    layer->setName("LogoVideoLayer");
    scene->addChild(layer);
  }
  return scene;
}

bool LogoVideoLayer::init()
{
  if (!Node::init()) {
    return false;
  }
  if (isChineseLanguage()) {
    createLogo("Default-logo1.png");
  } else {
    createPlainLogo("Default-logo1.png");
  }
  _textureLoader = std::make_unique<TextureLoader>(Director::getInstance()->getTextureCache());
  LoadingLayer::prefetchTextures(*_textureLoader);
  scheduleOnce(CC_SCHEDULE_SELECTOR(LogoVideoLayer::enterGame), 2.0f);
  return true;
}

size_t LogoVideoLayer::getPicturesPending() const
{
  // Zero also means that init() has not made the loader yet.
  return _textureLoader ? _textureLoader->pending() : 0;
}

void LogoVideoLayer::createPlainLogo(const std::string& picture)
{
  const Size size = Director::getInstance()->getWinSize();
  _background = LayerColor::create(Color4B(255, 255, 255, 255));
  // The fade runs on this node, so opacity has to cascade here and on the background; otherwise
  // the logo and notice would stay opaque.
  setCascadeOpacityEnabled(true);
  _background->setCascadeOpacityEnabled(true);
  addChild(_background);
  // The logo is a frame of its sheet; the sheet's page has room around it.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(picture.substr(0, picture.rfind('.')) + ".plist");
  // One name serves twice: "Default-logo1.png" loads "Default-logo1.plist", then picks the frame.
  // Without that frame the screen stays plain white.
  if (auto* logo = Sprite::createWithSpriteFrameName(picture)) {
    logo->setName("Logo");
    logo->setAnchorPoint(Vec2(0.5f, 0.5f));
    logo->setPosition(size.width / 2, size.height / 2);
    _background->addChild(logo);
  }
}

void LogoVideoLayer::createLogo(const std::string& picture)
{
  createPlainLogo(picture);
  if (isChineseLanguage()) {
    addPublicationNotice();
  }
}

void LogoVideoLayer::addPublicationNotice()
{
  const Size size = Director::getInstance()->getWinSize();
  const char* const notice =
      "审批文号：（待定）\n出版物号：（待定）\n文网游备字：（待定）\n网络文化经营许可证：（待定）\n"
      "著作权人：（待定）\n出版单位：（待定）\n运营单位：（待定）";
  auto* label = Label::createWithSystemFont(notice, "Arial", 17);
  label->setName(kNoticeName);
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  label->setPosition(size.width / 2, size.height / 2 - 350);
  label->setTextColor(Color4B(140, 140, 140, 255));
  _background->addChild(label, 10);
}

void LogoVideoLayer::onPlayVideoFinished()
{
  enterGame(0);
}

void LogoVideoLayer::enterGame(float /*dt*/)
{
  // The 2 s timer or the movie's end, whichever comes first, leads on.
  if (_leaving) {
    return;
  }
  // Set before the fade starts, so a second call during its 0.3 s cannot replace the scene twice.
  _leaving = true;
  unschedule(CC_SCHEDULE_SELECTOR(LogoVideoLayer::enterGame));
  runAction(Sequence::create(FadeOut::create(0.3f), CallFunc::create([this] {
                               setOpacity(0);
                               if (GameController::getInstance()->getIsMaze()) {
                                 // The function captures nothing, so it does not depend on this
                                 // layer, which the scene change on the next line removes.
                                 MazeLayer::setNextScene([] { return LoadingLayer::createScene(0); });
                                 Director::getInstance()->replaceScene(MazeLayer::createScene([] {}));
                                 return;
                               }
                               scheduleOnce(CC_SCHEDULE_SELECTOR(LogoVideoLayer::enterLoading), 0.1f);
                             }),
                             nullptr));
}

void LogoVideoLayer::enterLoading(float /*dt*/)
{
  Director::getInstance()->replaceScene(LoadingLayer::createScene(0));
}
