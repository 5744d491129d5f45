/*
 * Draws the running scene into one render texture, then draws that picture through the blur shader
 * into a second, which is handed back. create and createCover share this path and differ in the
 * opaque flag, which fills the see-through parts of the blur with the sharp capture. cutAround
 * works on a finished cover: it narrows the cover's sprite to a hole and builds sprites for the
 * rest.
 */
#include "ui/BlurSnapshot.h"

#include "cocos2d/render/Shaders.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace BlurSnapshot {

namespace {

// The render texture's picture is upside down: a sprite of it shows it flipped, centred on at.
Sprite* pictureOf(Texture2D* texture, const Vec2& at)
{
  Sprite* sprite = Sprite::createWithTexture(texture);
  sprite->setPosition(at);
  sprite->setScale(1, -1);
  return sprite;
}

RenderTexture* snapshot(float blurRadius, float sampleNum, const std::function<void()>& beforeDraw, const std::function<void()>& afterDraw,
                        bool opaque)
{
  const Size win = Director::getInstance()->getWinSize();
  const int w = static_cast<int>(win.width);
  const int h = static_cast<int>(win.height);
  FileUtils* files = FileUtils::getInstance();
  const std::string source = files->getStringFromFile(files->fullPathForFilename("example_Blur.fsh"));
  GLProgram* program = source.empty() ? nullptr : GLProgram::createWithByteArrays(ccPositionTextureColor_noMVP_vert, source.c_str());
  if (!program) log("blur: no blur shader; the snapshot is shown sharp");

  RenderTexture* capture = RenderTexture::create(w, h);
  if (!capture) return nullptr;
  // Called after the early return above, so beforeDraw is not left without its afterDraw.
  if (beforeDraw) beforeDraw();
  capture->begin();
  if (Scene* running = Director::getInstance()->getRunningScene()) running->visit();
  capture->end();
  if (afterDraw) afterDraw();

  const Vec2 centre(win.width / 2, win.height / 2);
  Sprite* shot = pictureOf(capture->getSprite()->getTexture(), centre);
  if (program) {
    GLProgramState* state = GLProgramState::create(program);
    const Size pixels = shot->getTexture()->getContentSizeInPixels();
    state->setUniformVec2("resolution", Vec2(pixels.width, pixels.height));
    state->setUniformFloat("blurRadius", blurRadius);
    state->setUniformFloat("sampleNum", sampleNum);
    shot->setGLProgramState(state);
  }
  // A second target is needed, since a texture cannot be reliably read while it is being drawn
  // into.
  RenderTexture* blurred = RenderTexture::create(w, h);
  if (!blurred) return nullptr;
  blurred->begin();
  shot->visit();
  if (opaque) {
    // Under the blur, where it lets through, goes the sharp capture: the screen showed it there
    // (its colours are the same drawn over the screen's opaque black as over the capture's clear).
    Sprite* beneath = pictureOf(capture->getSprite()->getTexture(), centre);
    // Adds the sharp copy by the alpha still missing: where the blur left 0.75 a quarter is added,
    // where it left 1 nothing.
    beneath->setBlendFunc({GL_ONE_MINUS_DST_ALPHA, GL_ONE});
    beneath->visit();
    // Must follow the blend above, which reads the alpha this overwrites, and precede end(), while
    // the texture is still the target.
    blurred->clearAlpha(1);
  }
  blurred->end();
  if (opaque) blurred->getSprite()->setOpaque(true);
  return blurred;
}

}  // namespace

RenderTexture* create(float blurRadius, float sampleNum, const std::function<void()>& beforeDraw, const std::function<void()>& afterDraw)
{
  return snapshot(blurRadius, sampleNum, beforeDraw, afterDraw, false);
}

RenderTexture* createCover(float blurRadius, float sampleNum, const std::function<void()>& beforeDraw, const std::function<void()>& afterDraw)
{
  return snapshot(blurRadius, sampleNum, beforeDraw, afterDraw, true);
}

std::vector<Sprite*> cutAround(RenderTexture* snapshot, const Rect& hole)
{
  Sprite* whole = snapshot->getSprite();
  const Size size = whole->getContentSize();
  // The picture's corner in the parent; the sprite is centred on the render texture.
  const Vec2 corner = snapshot->getPosition() - snapshot->getAnchorPointInPoints() - Vec2(size.width / 2, size.height / 2);
  // Rounded outward and clamped to the picture: a hole from 10.4 to 20.2 gives x0 = 10 and x1 =
  // 21.
  const float x0 = std::clamp(std::floor(hole.getMinX() - corner.x), 0.0f, size.width);
  const float x1 = std::clamp(std::ceil(hole.getMaxX() - corner.x), 0.0f, size.width);
  const float y0 = std::clamp(std::floor(hole.getMinY() - corner.y), 0.0f, size.height);
  const float y1 = std::clamp(std::ceil(hole.getMaxY() - corner.y), 0.0f, size.height);
  whole->setDrawnPart(Rect(x0, y0, x1 - x0, y1 - y0));
  // Below and above take the full width, left and right the hole's height, so the parts never
  // overlap. In 100 by 100 with a hole from 20 to 60 both ways they cover 2000, 4000, 800 and
  // 1600, which with the hole's 1600 makes 10000.
  const Rect parts[] = {
      Rect(0, 0, size.width, y0),                 // below
      Rect(0, y1, size.width, size.height - y1),  // above
      Rect(0, y0, x0, y1 - y0),                   // left
      Rect(x1, y0, size.width - x1, y1 - y0),     // right
  };
  std::vector<Sprite*> pieces;
  for (const Rect& part : parts) {
    // A hole that reaches an edge leaves an empty strip there, which needs no sprite.
    if (part.size.width <= 0 || part.size.height <= 0) continue;
    Sprite* piece = Sprite::createWithTexture(whole->getTexture());
    piece->setFlippedY(true);
    piece->setBlendFunc(whole->getBlendFunc());
    piece->setOpacityModifyRGB(whole->isOpacityModifyRGB());
    // Centred like the whole sprite; the drawn part alone decides which strip a piece shows.
    piece->setPosition(corner + Vec2(size.width / 2, size.height / 2));
    piece->setDrawnPart(part);
    piece->setOpaque(true);
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace BlurSnapshot
