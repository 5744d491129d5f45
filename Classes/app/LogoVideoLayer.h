#pragma once

#include "app/PlayVideoFinishCallback.h"

#include "cocos2d.h"

#include <memory>
#include <string>

// First scene of every launch: the logo on white for 2 s, a 0.3 s fade, then the loading screen.
// As a video's listener, a video ending leads on at once.
class LogoVideoLayer : public cocos2d::Node, public PlayVideoFinishCallback {
 public:
  // The publication notice under the logo (simplified Chinese).
  static constexpr const char* kNoticeName = "PublicationNotice";

  static cocos2d::Scene* createScene();
  CREATE_FUNC(LogoVideoLayer);

  bool init() override;
  void onPlayVideoFinished() override;
  void enterGame(float dt);
  void enterLoading(float dt);
  // The loading screen's pictures asked for and not yet in the texture cache.
  size_t getPicturesPending() const;

 private:
  void createLogo(const std::string& picture);
  void createPlainLogo(const std::string& picture);
  void addPublicationNotice();

  // Decodes the loading screen's pictures while the logo shows.
  std::unique_ptr<cocos2d::TextureLoader> _textureLoader;
  cocos2d::LayerColor* _background = nullptr;
  bool _leaving = false;
};
