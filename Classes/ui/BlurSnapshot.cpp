#include "ui/BlurSnapshot.h"

#include "cocos2d/render/Shaders.h"

USING_NS_CC;

namespace BlurSnapshot {

RenderTexture* create(float blurRadius, float sampleNum, const std::function<void()>& beforeDraw, const std::function<void()>& afterDraw)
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
  if (beforeDraw) beforeDraw();
  capture->begin();
  if (Scene* running = Director::getInstance()->getRunningScene()) running->visit();
  capture->end();
  if (afterDraw) afterDraw();

  // The render texture's picture is upside down.
  Sprite* shot = Sprite::createWithTexture(capture->getSprite()->getTexture());
  shot->setPosition(win.width / 2, win.height / 2);
  shot->setScale(1, -1);
  if (program) {
    GLProgramState* state = GLProgramState::create(program);
    const Size pixels = shot->getTexture()->getContentSizeInPixels();
    state->setUniformVec2("resolution", Vec2(pixels.width, pixels.height));
    state->setUniformFloat("blurRadius", blurRadius);
    state->setUniformFloat("sampleNum", sampleNum);
    shot->setGLProgramState(state);
  }
  RenderTexture* blurred = RenderTexture::create(w, h);
  if (!blurred) return nullptr;
  blurred->begin();
  shot->visit();
  blurred->end();
  return blurred;
}

}  // namespace BlurSnapshot
