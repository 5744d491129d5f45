/*
 * Keeps compiled shader programs under string names and fills itself with a built-in set. The GLSL
 * strings are paired by kDefaultPrograms; the first getInstance call builds each pair and stores
 * it through addGLProgram. Lookups then return borrowed pointers, while the map holds one
 * reference to each program until it is replaced or the cache is destroyed. After a context loss
 * the stored objects are rebuilt in place, so pointers held elsewhere remain usable.
 */
#include "cocos2d/render/GLProgramCache.h"

#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/Shaders.h"

NS_CC_BEGIN

namespace {

// Vertex stages.
const char* kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
  gl_Position = CC_MVPMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

// For vertices the renderer already moved to world space.
const char* kPositionTextureColorNoMvpVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
  gl_Position = CC_PMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

// Untextured geometry in node space. It writes no v_texCoord, so it can only be paired with a
// fragment stage that reads colour alone.
const char* kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
void main()
{
  gl_Position = CC_MVPMatrix * a_position;
  v_fragmentColor = a_color;
}
)";

// As above for vertices already in world space: applying the model-view again would transform them
// twice, so only the projection is used.
const char* kPositionColorNoMvpVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
void main()
{
  gl_Position = CC_PMatrix * a_position;
  v_fragmentColor = a_color;
}
)";

// a_texCoord.x is the point size.
const char* kPositionColorPointSizeVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying lowp vec4 v_fragmentColor;
void main()
{
  gl_Position = CC_MVPMatrix * a_position;
  gl_PointSize = a_texCoord.x;
  v_fragmentColor = a_color;
}
)";

// Has no colour attribute; a tint can only come from a uniform in the fragment stage.
const char* kPositionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
void main()
{
  gl_Position = CC_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
}
)";

// One colour and one point size for the whole draw, taken from uniforms. The colour still travels
// through v_fragmentColor so that kPositionColorFrag can be reused.
const char* kPositionUColorVert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;
varying lowp vec4 v_fragmentColor;
void main()
{
  gl_Position = CC_MVPMatrix * a_position;
  gl_PointSize = u_pointSize;
  v_fragmentColor = u_color;
}
)";

// Antialiased lines and dots: a_texCoord runs from -1 to 1 across the shape.
const char* kPositionLengthTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  v_texCoord = a_texCoord;
  gl_Position = CC_MVPMatrix * a_position;
}
)";

// Fragment stages.
const char* kPositionTextureColorFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
  gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

const char* kAlphaTestFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform float CC_alpha_value;
void main()
{
  vec4 texColor = texture2D(CC_Texture0, v_texCoord);
  if (texColor.a <= CC_alpha_value)
    discard;
  gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* kPositionColorFrag = R"(
varying lowp vec4 v_fragmentColor;
void main()
{
  gl_FragColor = v_fragmentColor;
}
)";

const char* kPositionTextureFrag = R"(
varying mediump vec2 v_texCoord;
void main()
{
  gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

// The uniform u_color replaces the per-vertex tint, which is why this pairs with a vertex stage
// that has no a_color.
const char* kPositionTextureUColorFrag = R"(
uniform vec4 u_color;
varying mediump vec2 v_texCoord;
void main()
{
  gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

// Only the texture's alpha is used; its rgb is ignored. Vertex colour (1, 0, 0, 0.5) over texture
// alpha 0.5 gives (1, 0, 0, 0.25).
const char* kPositionTextureA8ColorFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
  gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

// Keeps pixels within distance 1 of the shape's centre. A length of 0.5 gives step(0.0, 0.5) = 1,
// exactly 1 is still kept, and 1.2 gives step(0.0, -0.2) = 0, which blanks colour and alpha
// together.
const char* kPositionLengthTextureColorFrag = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
  gl_FragColor = v_color * step(0.0, 1.0 - length(v_texCoord));
}
)";

// The weights add up to 1, so white stays white; pure green (0, 1, 0) becomes gray 0.7152. The
// texture's alpha is kept, and the vertex colour tints the gray result.
const char* kGrayScaleFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
  vec4 c = texture2D(CC_Texture0, v_texCoord);
  float gray = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
  gl_FragColor = v_fragmentColor * vec4(gray, gray, gray, c.a);
}
)";

// Glyph coverage in alpha, tinted with u_textColor.
const char* kLabelNormalFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform vec4 u_textColor;
void main()
{
  gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

// Glyph coverage in alpha and outline coverage in red; the outline takes u_effectColor.
const char* kLabelOutlineFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
void main()
{
  vec4 texel = texture2D(CC_Texture0, v_texCoord);
  float fontAlpha = texel.a;
  float outlineAlpha = texel.r;
  if (outlineAlpha > 0.0) {
    vec4 color = u_textColor * fontAlpha + u_effectColor * (1.0 - fontAlpha);
    gl_FragColor = v_fragmentColor * vec4(color.rgb, max(fontAlpha, outlineAlpha) * color.a);
  } else {
    discard;
  }
}
)";

// One row of the table: the cache key and the two stages to link. The stage pointers refer to
// string literals, so nothing here is owned or freed.
struct ProgramSource {
  const char* name;
  const char* vert;
  const char* frag;
};

// Each varying a fragment stage reads must be written by the vertex stage beside it, or linking
// fails: kPositionLengthTextureColorFrag reads v_color, which only kPositionLengthTextureColorVert
// writes. The grayscale row uses the projection-only vertex stage, so its vertices must already be
// in world space.
const ProgramSource kDefaultPrograms[] = {
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, kPositionTextureColorVert, kPositionTextureColorFrag},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, kPositionTextureColorNoMvpVert, kPositionTextureColorFrag},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, kPositionTextureColorVert, kAlphaTestFrag},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV, kPositionTextureColorNoMvpVert, kAlphaTestFrag},
    {GLProgram::SHADER_NAME_POSITION_COLOR, kPositionColorVert, kPositionColorFrag},
    {GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE, kPositionColorPointSizeVert, kPositionColorFrag},
    {GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, kPositionColorNoMvpVert, kPositionColorFrag},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE, kPositionTextureVert, kPositionTextureFrag},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, kPositionTextureVert, kPositionTextureUColorFrag},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, kPositionTextureColorVert, kPositionTextureA8ColorFrag},
    {GLProgram::SHADER_NAME_POSITION_U_COLOR, kPositionUColorVert, kPositionColorFrag},
    {GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR, kPositionLengthTextureColorVert,
     kPositionLengthTextureColorFrag},
    {GLProgram::SHADER_NAME_POSITION_GRAYSCALE, kPositionTextureColorNoMvpVert, kGrayScaleFrag},
    {GLProgram::SHADER_NAME_LABEL_NORMAL, kPositionTextureColorVert, kLabelNormalFrag},
    {GLProgram::SHADER_NAME_LABEL_OUTLINE, kPositionTextureColorVert, kLabelOutlineFrag},
};

// Null until the first getInstance and again after destroyInstance, so a later getInstance starts
// a fresh cache.
GLProgramCache* s_sharedCache = nullptr;

}  // namespace

// The strings above are local to this file; these pointers expose three of them under external
// names without copying the text.
const GLchar* ccPositionTextureColor_vert = kPositionTextureColorVert;
const GLchar* ccPositionTextureColor_noMVP_vert = kPositionTextureColorNoMvpVert;
const GLchar* ccPositionTextureColor_frag = kPositionTextureColorFrag;

GLProgramCache* GLProgramCache::getInstance()
{
  if (!s_sharedCache) {
    s_sharedCache = new GLProgramCache();
    s_sharedCache->loadDefaultGLPrograms();
  }
  return s_sharedCache;
}

void GLProgramCache::destroyInstance()
{
  // Drops the reference from new. If nobody else retained the cache, its destructor runs and gives
  // back the programs.
  CC_SAFE_RELEASE_NULL(s_sharedCache);
}

GLProgramCache::~GLProgramCache()
{
  // Pairs with the retain in addGLProgram; a program that others retained outlives the cache.
  for (auto& entry : _programs) {
    entry.second->release();
  }
}

void GLProgramCache::loadDefaultGLPrograms()
{
  for (const auto& source : kDefaultPrograms) {
    if (auto* program = GLProgram::createWithByteArrays(source.vert, source.frag)) {
      addGLProgram(program, source.name);
    } else {
      // A failed default leaves its name absent, so getGLProgram returns nullptr for it and the
      // remaining defaults still load.
      log("GLProgramCache: default program %s did not build", source.name);
    }
  }
}

void GLProgramCache::reloadDefaultGLPrograms()
{
  for (const auto& source : kDefaultPrograms) {
    // The lookup is by name, so if the game replaced a default under the same name, its
    // replacement is the one reloaded.
    auto found = _programs.find(source.name);
    if (found == _programs.end()) {
      continue;
    }
    if (!found->second->reload()) {
      log("GLProgramCache: default program %s did not rebuild", source.name);
    }
  }
}

GLProgram* GLProgramCache::getGLProgram(std::string_view key)
{
  // KeyHash and std::equal_to<> are both transparent, which lets find take the string_view
  // directly without building a std::string.
  auto found = _programs.find(key);
  return found == _programs.end() ? nullptr : found->second;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key)
{
  if (!program) {
    return;
  }
  // Retaining before any release makes adding the same program under its own key harmless: the
  // count goes up one, then down one, and never touches zero between.
  program->retain();
  auto [entry, inserted] = _programs.emplace(key, program);
  // emplace leaves an existing entry untouched, so the old program is released and the pointer
  // swapped by hand.
  if (!inserted) {
    entry->second->release();
    entry->second = program;
  }
}

NS_CC_END
