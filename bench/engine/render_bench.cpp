// Update + draw of 2,000 sheet sprites and 200 labels through the Director, against the same
// number of quads drawn by a bare GL loop (one VBO, one program, one glDrawElements).
#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

// Times one engine frame and one hand-written GL frame in each benchmark iteration, so both run
// under the same conditions. The scene's sprites and the bare quads sample one sheet texture and
// are scattered with the same seed and ranges. The two paths share GL state, so the engine's state
// cache is invalidated after the bare code has touched it. The scene's time is what the benchmark
// reports; the bare time and the ratio of the two appear as counters.
USING_NS_CC;

namespace {

constexpr int kSprites = 2000;
constexpr int kLabels = 200;
// Labels count as one quad each; the bare loop draws them as further sheet squares, 2,200 quads in
// all.
constexpr int kQuads = kSprites + kLabels;
constexpr int kCell = 32;
constexpr float kFrame = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

// A 2x2 sheet of opaque-edged squares in four colours.
Texture2D* makeSheetTexture()
{
  const int size = kCell * 2;
  std::vector<unsigned char> pixels(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Cells are numbered row by row: x = 40, y = 10 gives 0 * 2 + 1 = cell 1. Bit 0 then picks
      // the red value and bit 1 the green, so the four cells differ.
      const int cell = (y / kCell) * 2 + x / kCell;
      unsigned char* px = &pixels[(size_t(y) * size + x) * 4];
      px[0] = cell & 1 ? 230 : 60;
      px[1] = cell & 2 ? 200 : 90;
      px[2] = 140;
      px[3] = 255;
    }
  }
  auto* image = new Image();
  image->initWithRawData(pixels.data(), ssize_t(pixels.size()), size, size, 8, true);
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, "bench/sheet");
  image->release();
  return texture;
}

Scene* makeScene(Texture2D* sheet)
{
  // The fixed seed repeats the same layout on each run, which keeps timings comparable.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(0, 640);
  std::uniform_real_distribution<float> y(0, 1136);
  auto* scene = Scene::create();
  for (int i = 0; i < kSprites; ++i) {
    // Sprites cycle through the four cells: i = 3 takes the one at (32, 32).
    const Rect cell(float((i % 2) * kCell), float((i / 2 % 2) * kCell), kCell, kCell);
    auto* sprite = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(sheet, cell));
    sprite->setPosition(x(random), y(random));
    // A running rotation changes the sprite's transform each frame, so the engine can't reuse last
    // frame's vertices.
    sprite->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    scene->addChild(sprite);
  }
  for (int i = 0; i < kLabels; ++i) {
    auto* label = Label::createWithSystemFont(StringUtils::format("Label %d", i), "DejaVu Sans", 18);
    label->setPosition(x(random), y(random));
    scene->addChild(label, 1);
  }
  return scene;
}

const char* const kBareVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  gl_Position = u_mvp * a_position;
  v_color = a_color;
  v_texCoord = a_texCoord;
}
)";

const char* const kBareFragment = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

GLuint compile(GLenum type, const char* source)
{
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// The same quads, rotated on the CPU each frame like the sprites, in one buffer and one draw.
class BareQuads {
 public:
  explicit BareQuads(GLuint texture) : _texture(texture)
  {
    _program = glCreateProgram();
    glAttachShader(_program, compile(GL_VERTEX_SHADER, kBareVertex));
    glAttachShader(_program, compile(GL_FRAGMENT_SHADER, kBareFragment));
    // Locations take effect at link time, so they are bound before glLinkProgram. They must match
    // the attribute numbers 0, 1 and 2 in drawFrame.
    glBindAttribLocation(_program, 0, "a_position");
    glBindAttribLocation(_program, 1, "a_color");
    glBindAttribLocation(_program, 2, "a_texCoord");
    glLinkProgram(_program);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 640);
    std::uniform_real_distribution<float> y(0, 1136);
    for (int i = 0; i < kQuads; ++i) {
      _centres.push_back(Vec2(x(random), y(random)));
    }
    _vertices.resize(size_t(kQuads) * 4);
    std::vector<GLushort> indices;
    for (int q = 0; q < kQuads; ++q) {
      // Two triangles share the edge between corners 1 and 2. The highest index is 2200 * 4 - 1 =
      // 8799; 16-bit indices would run out above 16,384 quads.
      for (int corner : {0, 1, 2, 3, 2, 1}) {
        indices.push_back(GLushort(q * 4 + corner));
      }
    }
    glGenBuffers(2, _buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
  }

  ~BareQuads()
  {
    glDeleteBuffers(2, _buffers);
    glDeleteProgram(_program);
  }

  void drawFrame(float angle)
  {
    // Half the cell size is folded into both terms, so the corners are plain sums. At angle 0, c =
    // 16 and s = 0, giving (-16, -16), (16, -16), (-16, 16) and (16, 16): bottom left, bottom
    // right, top left, top right.
    const float c = std::cos(angle) * kCell / 2;
    const float s = std::sin(angle) * kCell / 2;
    const Vec2 corners[4] = {Vec2(-c + s, -s - c), Vec2(c + s, s - c), Vec2(-c - s, -s + c), Vec2(c - s, s + c)};
    const Tex2F uvs[4] = {Tex2F(0, 1), Tex2F(0.5f, 1), Tex2F(0, 0.5f), Tex2F(0.5f, 0.5f)};
    for (int q = 0; q < kQuads; ++q) {
      for (int k = 0; k < 4; ++k) {
        V3F_C4B_T2F& v = _vertices[size_t(q) * 4 + k];
        v.vertices = Vec3(_centres[q].x + corners[k].x, _centres[q].y + corners[k].y, 0);
        v.colors = Color4B(255, 255, 255, 255);
        v.texCoords = uvs[k];
      }
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(_program);
    const Mat4& projection = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    glUniformMatrix4fv(glGetUniformLocation(_program, "u_mvp"), 1, GL_FALSE, projection.m);
    glUniform1i(glGetUniformLocation(_program, "u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, _buffers[0]);
    // The whole vertex array is uploaded again each frame, so the bare time includes the transfer
    // as well as the corner maths.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(V3F_C4B_T2F)), _vertices.data(),
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = GLsizei(sizeof(V3F_C4B_T2F));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(V3F_C4B_T2F, vertices));
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0 and leaves the
    // texel unchanged.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(V3F_C4B_T2F, colors));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(V3F_C4B_T2F, texCoords));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffers[1]);
    glDrawElements(GL_TRIANGLES, kQuads * 6, GL_UNSIGNED_SHORT, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }

 private:
  // Borrowed: the destructor leaves it alone, so the texture must outlive the drawing.
  GLuint _texture;
  GLuint _program = 0;
  GLuint _buffers[2] = {0, 0};
  std::vector<Vec2> _centres;
  std::vector<V3F_C4B_T2F> _vertices;
};

double secondsSince(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SceneAgainstBareQuads(benchmark::State& state)
{
  // Declared before bare and therefore destroyed after it, so the driver is still there when
  // bare's destructor makes its GL calls.
  testing::TestDriver driver;
  Texture2D* sheet = makeSheetTexture();
  driver.runWithScene(makeScene(sheet));
  BareQuads bare(sheet->getName());
  // The state cache of the engine does not know about the bare loop's GL calls.
  GL::invalidateStateCache();

  double sceneSeconds = 0;
  double bareSeconds = 0;
  float angle = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    driver.step(1, kFrame);
    // Waits until the GL work is complete; otherwise the clock would stop with drawing still
    // queued, and that cost would fall into the bare measurement.
    glFinish();
    const double scene = secondsSince(start);
    sceneSeconds += scene;

    start = Clock::now();
    // Adds 90 degrees per second, or 1.5 degrees a frame, the same rate as the sprites' RotateBy.
    angle += kFrame * float(M_PI) / 2;
    bare.drawFrame(angle);
    glFinish();
    bareSeconds += secondsSince(start);
    // The bare frame changed the program, texture and blending; with a stale cache the next engine
    // frame could skip calls it needs.
    GL::invalidateStateCache();
    state.SetIterationTime(scene);
  }
  const double frames = double(state.iterations());
  state.counters["scene_ms"] = sceneSeconds / frames * 1000;
  state.counters["bare_ms"] = bareSeconds / frames * 1000;
  state.counters["ratio"] = sceneSeconds / bareSeconds;
  state.counters["quads"] = kQuads;
}

}  // namespace

BENCHMARK(BM_SceneAgainstBareQuads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

