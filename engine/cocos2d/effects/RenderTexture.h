#pragma once

#include <functional>
#include <string>

#include "cocos2d/render/CustomCommand.h"
#include "cocos2d/render/GL.h"
#include "cocos2d/render/GroupCommand.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

class Sprite;

// An offscreen target: a framebuffer object with a texture and a depth-stencil buffer. Between
// begin() and end(), visited nodes draw into the texture, with the viewport and projection of
// its size (world point (x, y) lands on texel (x, y)); both are restored after. Drawing happens
// when the renderer runs the queued commands, at the end of the frame. The texture holds rows
// bottom-up, so getSprite(), which shows it centred on this node, is flipped in Y; a sprite made
// from the texture elsewhere needs scale Y -1.
class EventListenerCustom;

class RenderTexture : public Node {
 public:
  using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;

  static RenderTexture* create(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat);
  static RenderTexture* create(int w, int h, Texture2D::PixelFormat format);
  static RenderTexture* create(int w, int h);

  bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format);
  bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat);

  virtual void begin();
  void beginWithClear(float r, float g, float b, float a);
  void beginWithClear(float r, float g, float b, float a, float depthValue);
  void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
  virtual void end();
  // beginWithClear + end.
  void clear(float r, float g, float b, float a);
  virtual void clearDepth(float depthValue);
  virtual void clearStencil(int stencilValue);
  // Queues setting every texel's alpha to this value, its colour kept.
  void clearAlpha(float alpha);

  // The texture's pixels as they are now, rows top-down when flipImage; the caller releases it.
  // nullptr (logged) without a framebuffer or for formats other than RGBA8888.
  Image* newImage(bool flipImage = true);
  // Queues a save into the writable path, done once the frame is drawn (then the callback runs);
  // PNG or JPEG by the name's extension. false (logged) for other names or formats.
  bool saveToFile(const std::string& filename, bool isRGBA = true, SaveCallback callback = nullptr);
  bool saveToFile(const std::string& filename, Image::Format format, bool isRGBA = true,
                  SaveCallback callback = nullptr);

  Sprite* getSprite() const { return _sprite; }
  void setSprite(Sprite* sprite);

  // Keeps the director's projection instead of one fitted to the texture.
  void setKeepMatrix(bool keepMatrix) { _keepMatrix = keepMatrix; }
  bool isKeepMatrix() const { return _keepMatrix; }

  // When on, every frame clears with the clear flags and draws the children into the texture.
  bool isAutoDraw() const { return _autoDraw; }
  void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
  GLbitfield getClearFlags() const { return _clearFlags; }
  void setClearFlags(GLbitfield clearFlags) { _clearFlags = clearFlags; }
  const Color4F& getClearColor() const { return _clearColor; }
  void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
  float getClearDepth() const { return _clearDepth; }
  void setClearDepth(float clearDepth) { _clearDepth = clearDepth; }
  int getClearStencil() const { return _clearStencil; }
  void setClearStencil(int clearStencil) { _clearStencil = clearStencil; }

  using Node::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  RenderTexture() = default;
  ~RenderTexture() override;

 private:
  bool createFramebuffer(GLuint depthStencilFormat);
  void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue, GLbitfield flags);
  void onBegin();
  void onEnd();
  void onClear(GLbitfield flags, Color4F color, float depthValue, int stencilValue);
  void onClearAlpha(float alpha);
  void onSaveToFile(const std::string& fullPath, bool isRGBA, const SaveCallback& callback);

  Texture2D* _texture = nullptr;
  Sprite* _sprite = nullptr;
  GLuint _fbo = 0;
  GLuint _depthStencilBuffer = 0;
  GLuint _depthStencilFormat = 0;
  EventListenerCustom* _contextListener = nullptr;  // makes the framebuffer again in a new context
  GLint _oldFbo = 0;
  GLint _oldViewport[4] = {0, 0, 0, 0};
  int _pixelsWide = 0;
  int _pixelsHigh = 0;

  bool _keepMatrix = false;
  Mat4 _projectionMatrix;

  bool _autoDraw = false;
  GLbitfield _clearFlags = 0;
  Color4F _clearColor = Color4F(0, 0, 0, 0);
  float _clearDepth = 1.0f;
  int _clearStencil = 0;

  GroupCommand _groupCommand;
  CustomCommand _beginCommand;
  CustomCommand _clearCommand;
  CustomCommand _clearAlphaCommand;
  CustomCommand _endCommand;
  CustomCommand _saveToFileCommand;
};

NS_CC_END
