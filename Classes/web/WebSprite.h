#pragma once

#include "cocos2d/scene/Node.h"
#include "cocos2d/math/Vec2.h"

#include <memory>
#include <string>

namespace cocos2d {
class Sprite;
}

// A picture given by an http or https address, cached in a folder of the writable folder
// ("WebSprite" until a screen names another) under a name of our own (a digest of the whole
// address), so it is fetched once.
// Shows nothing until the picture is there.
class WebSprite : public cocos2d::Node {
 public:
  static WebSprite* create();

  // Size the next picture is shown at; zero keeps its natural size.
  void setDimensions(const cocos2d::Size& dimensions) { _dimensions = dimensions; }
  void setUrl(const std::string& url);
  void load(const std::string& url);
  void setContent(cocos2d::Sprite* picture);

  const std::string& getLocalPath() const { return _localPath; }
  cocos2d::Sprite* getPicture() const { return _picture; }
  bool isLoading() const { return _pending != nullptr; }

  void onExit() override;
  ~WebSprite() override;

  static std::string getCacheFolder();
  // The cache folder's name under the writable folder, shared by every web sprite that loads
  // afterwards.
  static void setCacheFolderName(const std::string& name);
  // The cache file of an address: digest plus ".png" or ".jpg" from its last part; empty when
  // the last part names neither (such pictures are never cached nor shown).
  static std::string cachePathFor(const std::string& url);

 private:
  // Shared with the reply: cleared when this sprite stops waiting for that download.
  struct Pending {
    WebSprite* owner;
  };
  void onDownloaded(const std::string& path, const std::vector<char>& bytes);
  void dropPending();

  cocos2d::Sprite* _picture = nullptr;
  std::string _fileName;
  std::string _url;
  std::string _localPath;
  cocos2d::Size _dimensions;
  std::shared_ptr<Pending> _pending;
};
