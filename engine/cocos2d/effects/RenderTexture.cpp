/*
 * Draws nodes into a texture through a framebuffer object and shows the result with a sprite.
 * begin(), the clear calls and end() queue commands in a group, and the matching on...() methods
 * do the GL work when the renderer reaches them. begin() opens the group and end() closes it, so
 * they must be paired. _projectionMatrix, _oldFbo and _oldViewport carry state from one step to
 * the next. With auto-draw on, visit() runs the whole cycle: draw() fills the texture from the
 * children, then the sprite is shown.
 */
#include "cocos2d/effects/RenderTexture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "cocos2d/base/Director.h"
#include "cocos2d/testing/FrameDrawing.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/GLStateCache.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/sprite/Sprite.h"

NS_CC_BEGIN

namespace {

bool endsWith(std::string text, const std::string& suffix)
{
  // Only text is lowered, so the suffix must be given in lower case; "Shot.PNG" then ends with
  // ".png". The size test below keeps the offset from wrapping under zero.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) RenderTexture(), [&](RenderTexture* object) { return object->initWithWidthAndHeight(w, h, format, depthStencilFormat); });
}

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format)
{
  return create(w, h, format, GL_DEPTH24_STENCIL8_OES);
}

RenderTexture* RenderTexture::create(int w, int h)
{
  return create(w, h, Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8_OES);
}

RenderTexture::~RenderTexture()
{
  CC_SAFE_RELEASE(_sprite);
  CC_SAFE_RELEASE(_texture);
  // The listener's callback holds a bare this, so it has to go before the object does.
  if (_contextListener) {
    _director->getEventDispatcher()->removeEventListener(_contextListener);
  }
  // GL names can only be deleted with a current context; a name of 0 means the object was not
  // made.
  if (GL::isContextCurrent()) {
    if (_fbo) {
      glDeleteFramebuffers(1, &_fbo);
    }
    if (_depthStencilBuffer) {
      glDeleteRenderbuffers(1, &_depthStencilBuffer);
    }
  }
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format)
{
  return initWithWidthAndHeight(w, h, format, GL_DEPTH24_STENCIL8_OES);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat)
{
  if (!Node::init() || w <= 0 || h <= 0) {
    log("RenderTexture: cannot make a %dx%d texture", w, h);
    return false;
  }
  // The blank buffer below needs a format with a definite number of bits per pixel.
  if (format == Texture2D::PixelFormat::AUTO) {
    format = Texture2D::PixelFormat::RGBA8888;
  }
  // w and h are points, while the texture is made of pixels. 100 x 50 at a scale of 2 gives 200 x
  // 100 pixels and, at 32 bits each, 80000 bytes; fractions of a pixel are cut off.
  const float scale = _director->getContentScaleFactor();
  _pixelsWide = static_cast<int>(static_cast<float>(w) * scale);
  _pixelsHigh = static_cast<int>(static_cast<float>(h) * scale);
  const size_t bytes = static_cast<size_t>(_pixelsWide) * _pixelsHigh * Texture2D::getBitsPerPixelForFormat(format) / 8;
  const std::vector<unsigned char> blank(bytes, 0);

  _texture = new (std::nothrow) Texture2D();
  if (!_texture || !_texture->initWithData(blank.data(), static_cast<ssize_t>(bytes), format, _pixelsWide, _pixelsHigh,
                                           Size(static_cast<float>(w), static_cast<float>(h)))) {
    return false;
  }
  // Without a GL context the object is still made, with _fbo left at 0; the listener below builds
  // the framebuffer when a context is recreated.
  if (GL::isContextCurrent() && !createFramebuffer(depthStencilFormat)) {
    return false;
  }
  _depthStencilFormat = depthStencilFormat;
  // The lost context took the framebuffer; the texture came back blank, drawn into again.
  _contextListener = _director->getEventDispatcher()->addCustomEventListener(
      Director::EVENT_GL_CONTEXT_RECREATED, [this](EventCustom*) {
        // The old names died with their context and are forgotten, not deleted: in the new context
        // the same numbers may belong to other objects.
        _fbo = 0;
        _depthStencilBuffer = 0;
        (void)createFramebuffer(_depthStencilFormat);
      });
  _texture->setAntiAliasTexParameters();

  Sprite* sprite = Sprite::createWithTexture(_texture);
  if (!sprite) {
    return false;
  }
  setSprite(sprite);
  _sprite->setFlippedY(true);
  // The texture's colours are already multiplied by alpha, so the source is added unscaled. Fading
  // must then scale the colour too, which is why opacity modifies RGB.
  _sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
  _sprite->setOpacityModifyRGB(true);
  return true;
}

bool RenderTexture::createFramebuffer(GLuint depthStencilFormat)
{
  // Remembers the binding, so that making the framebuffer does not redirect later drawing.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFbo);
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
  // A packed format serves depth and stencil from one buffer, other formats attach depth only, and
  // a format of 0 makes no buffer at all.
  if (depthStencilFormat != 0) {
    glGenRenderbuffers(1, &_depthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, _pixelsWide, _pixelsHigh);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencilBuffer);
    if (depthStencilFormat == GL_DEPTH24_STENCIL8_OES) {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencilBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
  }
  // Asked while _fbo is still bound, as the check looks at the current binding; the old one is
  // back before either return.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFbo));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log("RenderTexture: the framebuffer is incomplete (0x%04X)", status);
    return false;
  }
  return true;
}

void RenderTexture::setSprite(Sprite* sprite)
{
  // Retaining first also makes it work when the sprite already held is passed in again.
  CC_SAFE_RETAIN(sprite);
  CC_SAFE_RELEASE(_sprite);
  _sprite = sprite;
}

void RenderTexture::begin()
{
  // A frame is drawn for it; what it queues in the frame's visit is drawn in that frame's render.
  frame_drawing::needFrame();
  // The matrix is settled now, while onBegin() loads it later from the queue, so a projection
  // changed on the director in between has no effect.
  if (_keepMatrix) {
    _projectionMatrix = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
  } else {
    const Size size = _texture->getContentSize();
    // Sized in points, while onBegin() sets the viewport in pixels, so nodes keep using points at
    // any content scale.
    Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024, &_projectionMatrix);
  }
  Renderer* renderer = _director->getRenderer();
  _groupCommand.init(_globalZOrder);
  renderer->addCommand(&_groupCommand);
  // From here until popGroup() new commands go to the group's own queue; the group command was
  // added before and so sits in the outer one.
  renderer->pushGroup(_groupCommand.getRenderQueueID());
  _beginCommand.init(_globalZOrder);
  // Runs at render time through a bare this, so the object must live until the queue has been
  // rendered.
  _beginCommand.func = [this] { onBegin(); };
  renderer->addCommand(&_beginCommand);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
  // The mask limits the clear to colour, so the zero depth and stencil are not used.
  beginWithClear(r, g, b, a, 0.0f, 0, GL_COLOR_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue)
{
  beginWithClear(r, g, b, a, depthValue, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue)
{
  beginWithClear(r, g, b, a, depthValue, stencilValue,
                 GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue,
                                   GLbitfield flags)
{
  // Must come first: the clear has to be queued behind the framebuffer switch, or it would hit the
  // target bound before.
  begin();
  _clearCommand.init(_globalZOrder);
  const Color4F color(r, g, b, a);
  _clearCommand.func = [this, flags, color, depthValue, stencilValue] {
    onClear(flags, color, depthValue, stencilValue);
  };
  _director->getRenderer()->addCommand(&_clearCommand);
}

void RenderTexture::end()
{
  Renderer* renderer = _director->getRenderer();
  _endCommand.init(_globalZOrder);
  _endCommand.func = [this] { onEnd(); };
  renderer->addCommand(&_endCommand);
  // Popped before the test below, so isAtMainQueue() is asked about the queue begin() was called
  // from.
  renderer->popGroup();
  // Outside the frame's visit (a snapshot of the scene from an update or a tap) what was queued is
  // drawn now: the frame's own visit may free it (a label rebuilding its quads) before its render.
  if (!renderer->isInFrameVisit() && renderer->isAtMainQueue()) {
    renderer->render();
  }
}

void RenderTexture::clear(float r, float g, float b, float a)
{
  beginWithClear(r, g, b, a);
  end();
}

void RenderTexture::clearDepth(float depthValue)
{
  // Not built on the public beginWithClear() overloads, as each of those clears the colour as
  // well.
  begin();
  _clearCommand.init(_globalZOrder);
  _clearCommand.func = [this, depthValue] { onClear(GL_DEPTH_BUFFER_BIT, Color4F(), depthValue, 0); };
  _director->getRenderer()->addCommand(&_clearCommand);
  end();
}

void RenderTexture::clearStencil(int stencilValue)
{
  begin();
  _clearCommand.init(_globalZOrder);
  _clearCommand.func = [this, stencilValue] { onClear(GL_STENCIL_BUFFER_BIT, Color4F(), 0.0f, stencilValue); };
  _director->getRenderer()->addCommand(&_clearCommand);
  end();
}

// Between begin() and end(): a second begin() in the same frame would queue the texture's
// commands twice, as the group is the same.
void RenderTexture::clearAlpha(float alpha)
{
  _clearAlphaCommand.init(_globalZOrder);
  _clearAlphaCommand.func = [this, alpha] { onClearAlpha(alpha); };
  _director->getRenderer()->addCommand(&_clearAlphaCommand);
}

void RenderTexture::onBegin()
{
  // Runs while rendering, so the viewport and framebuffer saved are those really in force, not
  // those at the time of begin(). onEnd() undoes each step, and this push needs its pop.
  _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
  _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, _projectionMatrix);
  glGetIntegerv(GL_VIEWPORT, _oldViewport);
  glViewport(0, 0, _pixelsWide, _pixelsHigh);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
}

void RenderTexture::onEnd()
{
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFbo));
  glViewport(_oldViewport[0], _oldViewport[1], _oldViewport[2], _oldViewport[3]);
  _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
}

void RenderTexture::onClear(GLbitfield flags, Color4F color, float depthValue, int stencilValue)
{
  GLfloat oldColor[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
  // glClear obeys the write masks, so they are opened first; masks left by earlier drawing could
  // otherwise block the clear.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(color.r, color.g, color.b, color.a);
  if (flags & GL_DEPTH_BUFFER_BIT) {
    glDepthMask(GL_TRUE);
    glClearDepthf(depthValue);
  }
  if (flags & GL_STENCIL_BUFFER_BIT) {
    glStencilMask(0xFF);
    glClearStencil(stencilValue);
  }
  // Flags of 0, the auto-draw default, clear nothing.
  glClear(flags);
  glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
  if (flags & GL_DEPTH_BUFFER_BIT) {
    glDepthMask(GL_FALSE);
  }
  glClearStencil(0);
}

void RenderTexture::onClearAlpha(float alpha)
{
  GLfloat oldColor[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
  // With only alpha writable the clear leaves red, green and blue as they are, so the zeros passed
  // for them do not matter.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, alpha);
  glClear(GL_COLOR_BUFFER_BIT);
  // Reopened, or later drawing would change nothing but alpha.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
}

Image* RenderTexture::newImage(bool flipImage)
{
  if (!_fbo) {
    log("RenderTexture: no framebuffer to read (no GL context)");
    return nullptr;
  }
  if (_texture->getPixelFormat() != Texture2D::PixelFormat::RGBA8888) {
    log("RenderTexture: newImage reads RGBA8888 textures only");
    return nullptr;
  }
  // Four bytes per pixel: a 200 x 100 texture needs rows of 800 bytes and 80000 in all.
  const size_t rowBytes = static_cast<size_t>(_pixelsWide) * 4;
  std::vector<unsigned char> pixels(rowBytes * _pixelsHigh);
  GLint oldFbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _pixelsWide, _pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFbo));
  if (flipImage) {
    // Swaps rows from both ends inwards. With 5 rows, 0 and 4 then 1 and 3 change places, and row
    // 2 stays.
    for (int top = 0, bottom = _pixelsHigh - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(pixels.begin() + static_cast<ssize_t>(top * rowBytes),
                       pixels.begin() + static_cast<ssize_t>((top + 1) * rowBytes),
                       pixels.begin() + static_cast<ssize_t>(bottom * rowBytes));
    }
  }
  auto* image = new (std::nothrow) Image();
  // What is drawn here is blended premultiplied.
  if (!image ||
      !image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), _pixelsWide, _pixelsHigh, 8, true)) {
    delete image;
    return nullptr;
  }
  return image;
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA, SaveCallback callback)
{
  if (!endsWith(filename, ".png") && !endsWith(filename, ".jpg") && !endsWith(filename, ".jpeg")) {
    log("RenderTexture: cannot save '%s': only PNG and JPEG files are written", filename.c_str());
    return false;
  }
  const std::string fullPath = FileUtils::getInstance()->getWritablePath() + filename;
  _saveToFileCommand.init(_globalZOrder);
  // Path and callback are captured by value, since the command runs after this call has returned.
  _saveToFileCommand.func = [this, fullPath, isRGBA, callback] { onSaveToFile(fullPath, isRGBA, callback); };
  _director->getRenderer()->addCommand(&_saveToFileCommand);
  return true;
}

bool RenderTexture::saveToFile(const std::string& filename, Image::Format format, bool isRGBA, SaveCallback callback)
{
  // The other overload goes by extension alone, so a mismatch such as JPG with "a.png" is refused
  // here.
  const bool matches = (format == Image::Format::PNG && endsWith(filename, ".png")) ||
                       (format == Image::Format::JPG && (endsWith(filename, ".jpg") || endsWith(filename, ".jpeg")));
  if (!matches) {
    log("RenderTexture: cannot save '%s' in format %d", filename.c_str(), static_cast<int>(format));
    return false;
  }
  return saveToFile(filename, isRGBA, std::move(callback));
}

void RenderTexture::onSaveToFile(const std::string& fullPath, bool isRGBA, const SaveCallback& callback)
{
  // Image files start with the top row, hence the flip. The image is owned here until release().
  Image* image = newImage(true);
  if (image) {
    image->saveToFile(fullPath, !isRGBA);
    image->release();
  }
  // Also reached when no image could be made.
  if (callback) {
    callback(this, fullPath);
  }
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
  // An invisible node skips draw() as well, so auto-draw does not refresh its texture.
  if (!_visible) {
    return;
  }
  const uint32_t flags = processParentFlags(parentTransform, parentFlags);
  _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
  _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
  draw(renderer, _modelViewTransform, flags);  // auto-draw fills the texture before it is shown
  _sprite->visit(renderer, _modelViewTransform, flags);
  _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  if (!_autoDraw) {
    return;
  }
  begin();
  _clearCommand.init(_globalZOrder);
  _clearCommand.func = [this] { onClear(_clearFlags, _clearColor, _clearDepth, _clearStencil); };
  renderer->addCommand(&_clearCommand);
  sortAllChildren();
  for (Node* child : _children) {
    // The sprite shows this very texture; drawing it here would sample the target being written.
    if (child != _sprite) {
      child->visit(renderer, transform, flags);
    }
  }
  end();
}

NS_CC_END
