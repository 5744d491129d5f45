#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/render/GL.h"

#include <functional>
#include <string>
#include <sys/types.h>

NS_CC_BEGIN

class Image;
class GLProgram;

// A GL texture with its size and format. Images with alpha are uploaded premultiplied
// (hasPremultipliedAlpha), so sprites blend them with BlendFunc::ALPHA_PREMULTIPLIED.
// Without a current GL context the size and format are kept and getName() is 0.
class Texture2D : public Ref {
 public:
  enum class PixelFormat {
    AUTO,
    BGRA8888,
    RGBA8888,
    RGB888,
    RGB565,
    A8,
    I8,
    AI88,
    RGBA4444,
    RGB5A1,
    PVRTC4,
    PVRTC4A,
    PVRTC2,
    PVRTC2A,
    ETC,
    S3TC_DXT1,
    S3TC_DXT3,
    S3TC_DXT5,
    ATC_RGB,
    ATC_EXPLICIT_ALPHA,
    ATC_INTERPOLATED_ALPHA,
    DEFAULT = AUTO,
    NONE = -1
  };

  struct TexParams {
    GLuint minFilter;
    GLuint magFilter;
    GLuint wrapS;
    GLuint wrapT;
  };

  // The format images with alpha are converted to when AUTO is asked for (RGBA8888 by default).
  static void setDefaultAlphaPixelFormat(PixelFormat format);
  static PixelFormat getDefaultAlphaPixelFormat();
  static unsigned int getBitsPerPixelForFormat(PixelFormat format);
  // Bytes of the top level of every texture alive that holds pixels, and how many those are.
  static size_t getLiveTextureBytes();
  static size_t getLiveTextureCount();
  // Bytes of the live texture with this GL name; 0 for none.
  static size_t getBytesOfTextureName(GLuint name);
  // After the GL context was lost and a new one made current: every live texture gets a new name
  // in it and its pixels again from its reloader (its file, its text), or blank pixels of its size
  // for one without (a picture its owner redraws). Returns the textures whose reload failed.
  static size_t reloadAllAfterContextLoss();

  // Gives the texture its pixels again, as an image of its size and format, after a context loss.
  using Reloader = std::function<Image*()>;
  void setReloader(Reloader reloader) { _reloader = std::move(reloader); }

  Texture2D() = default;
  ~Texture2D() override;

  // data holds rows of pixelsWide pixels in pixelFormat (uncompressed formats only), top row first.
  bool initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh,
                    const Size& contentSize);
  bool initWithImage(Image* image);
  // Converts the image's RGBA8888 / RGB888 pixels to format first (AUTO keeps them).
  bool initWithImage(Image* image, PixelFormat format);
  // Replaces a region of an uncompressed texture with rows of its own format, top row first;
  // the texture keeps its name and size. False outside the texture or for a compressed one.
  [[nodiscard]] bool updateWithData(const void* data, int offsetX, int offsetY, int width, int height);

  GLuint getName() const { return _name; }
  int getPixelsWide() const { return _pixelsWide; }
  int getPixelsHigh() const { return _pixelsHigh; }
  PixelFormat getPixelFormat() const { return _pixelFormat; }
  Size getContentSize() const { return _contentSize; }
  const Size& getContentSizeInPixels() const { return _contentSize; }
  bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
  bool hasMipmaps() const { return _hasMipmaps; }
  GLfloat getMaxS() const { return _maxS; }
  void setMaxS(GLfloat maxS) { _maxS = maxS; }
  GLfloat getMaxT() const { return _maxT; }
  void setMaxT(GLfloat maxT) { _maxT = maxT; }
  // Wrap modes other than CLAMP_TO_EDGE need power-of-two sizes on GLES2.
  void setTexParameters(const TexParams& texParams);
  // Nearest filtering.
  void setAliasTexParameters();
  // Linear filtering.
  void setAntiAliasTexParameters();
  // Every texel drawn is one texel of the top level, unmixed (nearest filtering, no mipmaps).
  bool isNearestFiltered() const { return _nearestFiltered; }
  void generateMipmap();
  const char* getStringForFormat() const;
  unsigned int getBitsPerPixelForFormat() const;
  std::string getDescription() const;
  // Bytes of the top level: pixels wide x high x bits per pixel / 8.
  size_t getByteSize() const;

  GLProgram* getGLProgram() const { return _shaderProgram; }
  void setGLProgram(GLProgram* program);

 private:
  bool uploadPixels(const void* data, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh);
  void applyFilters(GLuint minFilter, GLuint magFilter);
  void releaseGLTexture();
  // A new name holding the image's pixels, filters, wrap modes and mipmaps as before.
  bool reupload(Image* image);

  GLuint _name = 0;
  int _pixelsWide = 0;
  int _pixelsHigh = 0;
  PixelFormat _pixelFormat = PixelFormat::NONE;
  Size _contentSize;
  GLfloat _maxS = 0.0f;
  GLfloat _maxT = 0.0f;
  bool _hasPremultipliedAlpha = false;
  bool _hasMipmaps = false;
  bool _antialiasEnabled = true;
  bool _nearestFiltered = false;
  bool _texParamsSet = false;
  TexParams _texParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
  GLProgram* _shaderProgram = nullptr;
  Reloader _reloader;
};

NS_CC_END
