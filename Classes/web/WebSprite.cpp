#include "web/WebSprite.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/Sprite.h"
#include "ui/FileUtil.h"
#include "web/WebRequestFrame.h"
#include "web/WebUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

USING_NS_CC;

namespace {

std::string lowerCase(std::string text)
{
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string lastPart(const std::string& url)
{
  const size_t slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string& cacheFolderName()
{
  static std::string name = "WebSprite";
  return name;
}

}  // namespace

WebSprite* WebSprite::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) WebSprite(), [](WebSprite* object) { return object->init(); });
}

WebSprite::~WebSprite() { dropPending(); }

std::string WebSprite::getCacheFolder() { return FileUtils::getInstance()->getWritablePath() + cacheFolderName(); }

void WebSprite::setCacheFolderName(const std::string& name) { cacheFolderName() = name; }

std::string WebSprite::cachePathFor(const std::string& url)
{
  const std::string last = lowerCase(lastPart(url));
  const char* extension = last.find(".png") != std::string::npos   ? ".png"
                          : last.find(".jpg") != std::string::npos ? ".jpg"
                                                                   : nullptr;
  if (!extension) {
    return {};
  }
  return getCacheFolder() + "/" + WebUtil::md5Hex(url) + extension;
}

void WebSprite::setUrl(const std::string& url)
{
  if (url == _url) {
    return;
  }
  _url = url;
  if (url.empty()) {
    dropPending();
    setContent(nullptr);
    return;
  }
  _fileName = lastPart(url);
  FileUtil::createDirectory(getCacheFolder());
  _localPath = cachePathFor(url);
  if (!_localPath.empty() && FileUtils::getInstance()->isFileExist(_localPath)) {
    dropPending();
    if (Sprite* picture = Sprite::create(_localPath)) {
      setContent(picture);
    }
    return;
  }
  load(url);
}

void WebSprite::load(const std::string& url)
{
  dropPending();
  _pending = std::make_shared<Pending>(Pending{this});
  std::weak_ptr<Pending> waiting = _pending;
  const std::string path = cachePathFor(url);
  WebRequestFrame::fetch(url, [waiting, path](const WebReply& reply) {
    auto pending = waiting.lock();
    if (!pending || !pending->owner) {
      return;
    }
    WebSprite* owner = pending->owner;
    owner->_pending.reset();
    if (reply.succeeded() && !reply.body().empty()) {
      owner->onDownloaded(path, std::vector<char>(reply.body().begin(), reply.body().end()));
    }
  });
}

void WebSprite::onDownloaded(const std::string& path, const std::vector<char>& bytes)
{
  auto* image = new (std::nothrow) Image();
  const bool decoded = image && image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                         static_cast<ssize_t>(bytes.size()));
  if (!decoded || path.empty()) {
    if (image) image->release();
    return;
  }
  // Written under a temporary name first, so a half-written picture is never found.
  const std::string extension = path.substr(path.size() - 4);
  const std::string temporary = path.substr(0, path.size() - 4) + ".part" + extension;
  const bool saved = image->saveToFile(temporary, extension == ".png");
  image->release();
  if (!saved || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return;
  }
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(path);
  if (Sprite* picture = texture ? Sprite::createWithTexture(texture) : nullptr) {
    setContent(picture);
  }
}

void WebSprite::setContent(Sprite* picture)
{
  if (_picture) {
    _picture->removeFromParent();
    _picture = nullptr;
  }
  if (!picture) {
    return;
  }
  _picture = picture;
  picture->setAnchorPoint(Vec2::ZERO);
  picture->setPosition(Vec2::ZERO);
  addChild(picture);
  const Size size = picture->getContentSize();
  setContentSize(size);
  if (_dimensions.width != 0 && _dimensions.height != 0 && size.width > 0 && size.height > 0) {
    setScale(_dimensions.width / size.width, _dimensions.height / size.height);
  }
}

void WebSprite::onExit()
{
  dropPending();
  Node::onExit();
}

void WebSprite::dropPending()
{
  if (_pending) {
    _pending->owner = nullptr;
    _pending.reset();
  }
}
