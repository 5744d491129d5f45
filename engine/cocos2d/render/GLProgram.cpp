/*
 * Turns a pair of GLSL sources into a linked GL program and feeds it uniform values. Sources are
 * kept as strings, so a build can wait until a context is current or be repeated after one is
 * lost. The path is compile, bind attribute names, link, read the active attributes and uniforms,
 * then look up the built-ins; createWithByteArrays() and ensureBuilt() both follow it. _program,
 * _linked and _buildFailed together tell how far a program got. Uniform values pass through a
 * per-location cache that lives only as long as the GL program it describes.
 */
#include "cocos2d/render/GLProgram.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/GLStateCache.h"

#include <cmath>
#include <cstring>
#include <random>
#include <unordered_set>

NS_CC_BEGIN

const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV = "ShaderPositionTextureColorAlphaTest_NoMV";
const char* GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE = "ShaderPositionColorTexAsPointsize";
const char* GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
const char* GLProgram::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
const char* GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR = "ShaderPositionLengthTextureColor";
const char* GLProgram::SHADER_NAME_POSITION_GRAYSCALE = "ShaderUIGrayScale";
const char* GLProgram::SHADER_NAME_LABEL_NORMAL = "ShaderLabelNormal";
const char* GLProgram::SHADER_NAME_LABEL_OUTLINE = "ShaderLabelOutline";

// These must be spelled as in kBuiltInUniforms below. A name that differs gets location -1, and
// its value is then dropped without an error.
const char* GLProgram::UNIFORM_NAME_P_MATRIX = "CC_PMatrix";
const char* GLProgram::UNIFORM_NAME_MV_MATRIX = "CC_MVMatrix";
const char* GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* GLProgram::UNIFORM_NAME_NORMAL_MATRIX = "CC_NormalMatrix";
const char* GLProgram::UNIFORM_NAME_TIME = "CC_Time";
const char* GLProgram::UNIFORM_NAME_SIN_TIME = "CC_SinTime";
const char* GLProgram::UNIFORM_NAME_COS_TIME = "CC_CosTime";
const char* GLProgram::UNIFORM_NAME_RANDOM01 = "CC_Random01";
const char* GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";
const char* GLProgram::UNIFORM_NAME_SAMPLER1 = "CC_Texture1";
const char* GLProgram::UNIFORM_NAME_SAMPLER2 = "CC_Texture2";
const char* GLProgram::UNIFORM_NAME_SAMPLER3 = "CC_Texture3";
// Has no declaration in kBuiltInUniforms and no UNIFORM_* slot, so a shader that wants it declares
// it itself.
const char* GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE = "CC_alpha_value";

// Unlike the built-in uniforms, attributes are not declared by the preamble; each vertex source
// declares the ones it reads.
const char* GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD1 = "a_texCoord1";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD2 = "a_texCoord2";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD3 = "a_texCoord3";
const char* GLProgram::ATTRIBUTE_NAME_NORMAL = "a_normal";
const char* GLProgram::ATTRIBUTE_NAME_BLEND_WEIGHT = "a_blendWeight";
const char* GLProgram::ATTRIBUTE_NAME_BLEND_INDEX = "a_blendIndex";

namespace {

// Built-in uniforms shared by both stages. They are highp in the fragment stage too (when it
// has highp) so their precision matches the vertex stage's default, as GLSL ES requires.
const char* kBuiltInUniforms =
    "uniform CC_PRECISION mat4 CC_PMatrix;\n"
    "uniform CC_PRECISION mat4 CC_MVMatrix;\n"
    "uniform CC_PRECISION mat4 CC_MVPMatrix;\n"
    "uniform CC_PRECISION mat3 CC_NormalMatrix;\n"
    "uniform CC_PRECISION vec4 CC_Time;\n"
    "uniform CC_PRECISION vec4 CC_SinTime;\n"
    "uniform CC_PRECISION vec4 CC_CosTime;\n"
    "uniform CC_PRECISION vec4 CC_Random01;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform sampler2D CC_Texture1;\n"
    "uniform sampler2D CC_Texture2;\n"
    "uniform sampler2D CC_Texture3;\n"
    "#undef CC_PRECISION\n";

// Goes ahead of kBuiltInUniforms, which uses CC_PRECISION and undefines it at its end so the macro
// does not reach the caller's source.
const char* kVertexPreamble = "#define CC_PRECISION highp\n";

const char* kFragmentPreamble =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "#define CC_PRECISION highp\n"
    "#else\n"
    "#define CC_PRECISION mediump\n"
    "#endif\n";

// GLSL ES gives fragment shaders no default float precision, so a source without its own statement
// would not compile. A precision statement in the source comes later and wins.
const char* kFragmentDefaultPrecision = "precision mediump float;\n";

// Same order as the UNIFORM_* enum: updateUniforms() stores the location of name i in slot i, so a
// misplaced name would send values to the wrong uniform.
const char* kBuiltInUniformNames[GLProgram::UNIFORM_MAX] = {
    GLProgram::UNIFORM_NAME_P_MATRIX, GLProgram::UNIFORM_NAME_MV_MATRIX, GLProgram::UNIFORM_NAME_MVP_MATRIX,
    GLProgram::UNIFORM_NAME_NORMAL_MATRIX, GLProgram::UNIFORM_NAME_TIME, GLProgram::UNIFORM_NAME_SIN_TIME,
    GLProgram::UNIFORM_NAME_COS_TIME, GLProgram::UNIFORM_NAME_RANDOM01, GLProgram::UNIFORM_NAME_SAMPLER0,
    GLProgram::UNIFORM_NAME_SAMPLER1, GLProgram::UNIFORM_NAME_SAMPLER2, GLProgram::UNIFORM_NAME_SAMPLER3,
};

// Reads the info log of a shader, or of a program when isProgram is set, as the two kinds need
// different GL queries.
std::string shaderLog(GLuint object, bool isProgram)
{
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  if (length <= 0) {
    return "";
  }
  std::string text(static_cast<size_t>(length), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  // GL's length counts the terminating null, so a reported 11 means at most 10 characters; this
  // cuts the string at the terminator.
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Decides which uniforms parseUniforms() leaves out of the user table. CC_MVPMatrix is left out;
// CC_alpha_value is kept despite its prefix, as it has no built-in slot and getUniform() must find
// it. An unknown CC_ name lands in neither table.
bool isBuiltInUniform(const std::string& name)
{
  return name.compare(0, 3, "CC_") == 0 && name != GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE;
}

// Inverse transpose of the model-view's upper 3x3, for normals.
void normalMatrix(const Mat4& mv, GLfloat out[9])
{
  // Mat4 is stored by columns, so m[0], m[4], m[8] are the first row. The inverse transpose equals
  // the cofactor matrix divided by the determinant, which saves a full inversion.
  const float* m = mv.m;
  const float a = m[0], b = m[4], c = m[8];
  const float d = m[1], e = m[5], f = m[9];
  const float g = m[2], h = m[6], i = m[10];
  const float cofactors[9] = {e * i - f * h, f * g - d * i, d * h - e * g,
                              c * h - b * i, a * i - c * g, b * g - a * h,
                              b * f - c * e, c * d - a * f, a * e - b * d};
  const float det = a * cofactors[0] + b * cofactors[1] + c * cofactors[2];
  // A model-view flattened to zero scale has no inverse; the result is then all zeros instead of
  // infinities. For a scale of (2, 1, 1) the diagonal cofactors are 1, 2, 2 and det is 2, giving
  // 0.5, 1, 1.
  const float scale = det != 0.0f ? 1.0f / det : 0.0f;
  // Column-major: column n holds the cofactors of row n of the model-view.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // The cofactor at (row, col) goes to the same place in a column-major result: row 0, column
      // 1 is read from cofactors[1] and written to out[3].
      out[col * 3 + row] = cofactors[row * 3 + col] * scale;
    }
  }
}

bool readShaderFiles(const std::string& vertFile, const std::string& fragFile, std::string* vert, std::string* frag)
{
  auto* fileUtils = FileUtils::getInstance();
  *vert = fileUtils->getStringFromFile(fileUtils->fullPathForFilename(vertFile));
  *frag = fileUtils->getStringFromFile(fileUtils->fullPathForFilename(fragFile));
  // An empty file counts as unreadable, so both files need some content.
  if (vert->empty() || frag->empty()) {
    log("GLProgram: cannot read shader files '%s' and '%s'", vertFile.c_str(), fragFile.c_str());
    return false;
  }
  return true;
}

// Calls visit(name, size, type) for each active attribute or uniform, as getActive reports them.
template <class GetActive, class Visit>
void forEachActive(GLuint program, GLenum countQuery, GLenum maxLengthQuery, GetActive getActive, Visit visit)
{
  GLint count = 0;
  GLint maxLength = 0;
  glGetProgramiv(program, countQuery, &count);
  glGetProgramiv(program, maxLengthQuery, &maxLength);
  // At least one byte, so that name.data() is usable even when GL reports a maximum length of 0.
  std::vector<GLchar> name(static_cast<size_t>(std::max(maxLength, 1)));
  for (GLint i = 0; i < count; ++i) {
    GLint size = 0;
    GLenum type = 0;
    getActive(program, static_cast<GLuint>(i), maxLength, nullptr, &size, &type, name.data());
    // The buffer is reused for the next entry, so visit must copy the name if it keeps it.
    visit(name.data(), size, type);
  }
}

float random01()
{
  // One generator with a fixed seed serves all programs, so the sequence repeats from run to run.
  static std::minstd_rand generator(12345);
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
}

}  // namespace

// The result is autoreleased: a caller that wants to keep it must retain it.
GLProgram* GLProgram::createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray)
{
  auto* program = new (std::nothrow) GLProgram();
  if (program && program->initWithByteArrays(vShaderByteArray, fShaderByteArray)) {
    // After a successful init, no program id means there was no context to compile in. Linking is
    // then put off, and updateUniforms() returns at once because nothing is linked yet.
    const bool deferred = program->_program == 0;
    if (deferred || program->link()) {
      program->updateUniforms();
      program->autorelease();
      return program;
    }
  }
  // Reached before autorelease(), so nobody else owns the object and a plain delete is right. It
  // also covers a failed allocation, as deleting null does nothing.
  delete program;
  return nullptr;
}

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename)
{
  std::string vert, frag;
  if (!readShaderFiles(vShaderFilename, fShaderFilename, &vert, &frag)) {
    return nullptr;
  }
  return createWithByteArrays(vert.c_str(), frag.c_str());
}

namespace {

// Programs alive, for a rebuild after a context loss (main thread only, as GL is).
std::unordered_set<GLProgram*>& livePrograms()
{
  // Created on first use, so it is ready for a program constructed during static initialization.
  // The set does not keep programs alive, hence the erase in the destructor.
  static std::unordered_set<GLProgram*> programs;
  return programs;
}

}  // namespace

GLProgram::GLProgram()
{
  livePrograms().insert(this);
}

// Leaves the set first, or a later rebuild would walk into a destroyed object.
GLProgram::~GLProgram()
{
  livePrograms().erase(this);
  reset();
}

size_t GLProgram::reloadAllAfterContextLoss()
{
  size_t failed = 0;
  // reload() rebuilds each object in place and does not add or remove programs, which keeps this
  // iteration valid.
  for (GLProgram* program : livePrograms()) {
    // The old objects died with their context: deleting their names now could hit new ones.
    program->_program = program->_vertShader = program->_fragShader = 0;
    if (program->_vertSource.empty() && program->_fragSource.empty()) continue;  // never given sources
    // reload() finds the ids at zero and so deletes nothing, but it still clears the uniform
    // cache. Values of non-built-in uniforms must be set again afterwards. Programs that failed to
    // build before get another try here.
    if (!program->reload()) ++failed;
  }
  return failed;
}

bool GLProgram::initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray)
{
  // Frees what an earlier init built, so the same object can be given new sources.
  reset();
  // The text is copied because later rebuilds read it again; null becomes an empty source.
  _vertSource = vShaderByteArray ? vShaderByteArray : "";
  _fragSource = fShaderByteArray ? fShaderByteArray : "";
  // reset() does not touch this flag. Left set, it would stop ensureBuilt() from trying the new
  // sources.
  _buildFailed = false;
  if (!GL::isContextCurrent()) {
    return true;  // built by ensureBuilt() once a context is current
  }
  return compileShaders();
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename)
{
  std::string vert, frag;
  return readShaderFiles(vShaderFilename, fShaderFilename, &vert, &frag) &&
         initWithByteArrays(vert.c_str(), frag.c_str());
}

// Needs a current context. Leaves _program nonzero but _linked false, the state in which
// ensureBuilt() steps back and waits for link().
bool GLProgram::compileShaders()
{
  _program = glCreateProgram();
  if (!compileShader(&_vertShader, GL_VERTEX_SHADER, _vertSource) ||
      !compileShader(&_fragShader, GL_FRAGMENT_SHADER, _fragSource)) {
    // Deletes the program and whichever shaders were created; a failed vertex shader means the
    // fragment one was not even tried.
    reset();
    // Keeps ensureBuilt() from compiling the same broken source on every use().
    _buildFailed = true;
    return false;
  }
  glAttachShader(_program, _vertShader);
  glAttachShader(_program, _fragShader);
  CHECK_GL_ERROR_DEBUG();
  return true;
}

// Stores the id in *shader even when compiling fails, so that the caller's reset() can delete it.
bool GLProgram::compileShader(GLuint* shader, GLenum type, const std::string& source)
{
  const bool isVertex = type == GL_VERTEX_SHADER;
  // GL joins the four strings in this order. The caller's source comes last, so it cannot hold a
  // #version line, which GLSL allows only at the very start. GLSL counts lines within each string,
  // so the pieces in front do not shift its line numbers.
  const GLchar* sources[] = {
      isVertex ? kVertexPreamble : kFragmentPreamble,
      kBuiltInUniforms,
      isVertex ? "" : kFragmentDefaultPrecision,
      source.c_str(),
  };
  *shader = glCreateShader(type);
  // Null lengths tell GL that the strings are null-terminated; the count must match the array.
  glShaderSource(*shader, 4, sources, nullptr);
  glCompileShader(*shader);
  GLint status = GL_FALSE;
  glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
  if (status != GL_TRUE) {
    log("GLProgram: failed to compile %s shader: %s", isVertex ? "vertex" : "fragment",
        shaderLog(*shader, false).c_str());
    return false;
  }
  return true;
}

// Gives the standard attributes the same indices in every program, so vertex arrays set up by
// VERTEX_ATTRIB_* fit them all. GL applies these bindings only at the next link, and ignores names
// the shader does not use.
void GLProgram::bindPredefinedVertexAttribs()
{
  static const struct {
    const char* name;
    GLuint index;
  } attributes[] = {
      {ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION},
      {ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR},
      {ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORD},
      {ATTRIBUTE_NAME_TEX_COORD1, VERTEX_ATTRIB_TEX_COORD1},
      {ATTRIBUTE_NAME_TEX_COORD2, VERTEX_ATTRIB_TEX_COORD2},
      {ATTRIBUTE_NAME_TEX_COORD3, VERTEX_ATTRIB_TEX_COORD3},
      {ATTRIBUTE_NAME_NORMAL, VERTEX_ATTRIB_NORMAL},
      {ATTRIBUTE_NAME_BLEND_WEIGHT, VERTEX_ATTRIB_BLEND_WEIGHT},
      {ATTRIBUTE_NAME_BLEND_INDEX, VERTEX_ATTRIB_BLEND_INDEX},
  };
  for (const auto& attribute : attributes) {
    glBindAttribLocation(_program, attribute.index, attribute.name);
  }
}

bool GLProgram::link()
{
  // Tells a program still waiting for a context from a broken one, so waiting is not logged as an
  // error.
  if (_program == 0 && !_buildFailed && !GL::isContextCurrent()) {
    return false;  // deferred: ensureBuilt() links it once a context is current
  }
  // A second link() without a new init also stops here, because the first one deleted the shaders.
  if (_program == 0 || _vertShader == 0) {
    log("GLProgram: cannot link a program that did not compile");
    return false;
  }
  bindPredefinedVertexAttribs();
  glLinkProgram(_program);
  // The linked program no longer needs them. They are still attached, so GL frees them together
  // with the program.
  deleteShaders();
  GLint status = GL_FALSE;
  glGetProgramiv(_program, GL_LINK_STATUS, &status);
  if (status != GL_TRUE) {
    // The log has to be read before reset() deletes the program and zeroes its id.
    log("GLProgram: failed to link program %u: %s", _program, getProgramLog().c_str());
    reset();
    _buildFailed = true;
    return false;
  }
  // Active attributes and uniforms exist only after a successful link, so the tables are filled
  // here and not at compile time.
  parseVertexAttribs();
  parseUniforms();
  _linked = true;
  return true;
}

void GLProgram::parseVertexAttribs()
{
  _vertexAttribs.clear();
  forEachActive(_program, GL_ACTIVE_ATTRIBUTES, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, glGetActiveAttrib,
                [this](const GLchar* name, GLint size, GLenum type) {
                  // The position in GL's active list is not the attribute's location, so the
                  // location is asked for by name.
                  const GLuint index = static_cast<GLuint>(glGetAttribLocation(_program, name));
                  _vertexAttribs[name] = {.index = index, .size = size, .type = type, .name = name};
                });
}

void GLProgram::parseUniforms()
{
  _userUniforms.clear();
  forEachActive(_program, GL_ACTIVE_UNIFORMS, GL_ACTIVE_UNIFORM_MAX_LENGTH, glGetActiveUniform,
                [this](const GLchar* name, GLint size, GLenum type) {
                  Uniform uniform{.size = size, .type = type, .name = name};
                  // Arrays are reported as "name[0]"; they are set through "name".
                  if (uniform.name.size() > 3 && uniform.name.compare(uniform.name.size() - 3, 3, "[0]") == 0) {
                    // "u_points[0]" becomes "u_points", the key callers pass to getUniform().
                    uniform.name.resize(uniform.name.size() - 3);
                  }
                  if (isBuiltInUniform(uniform.name)) {
                    // Leaves only this lambda call; the walk goes on with the next uniform.
                    return;
                  }
                  // For an array, the bare name yields the location of its first element.
                  uniform.location = glGetUniformLocation(_program, uniform.name.c_str());
                  _userUniforms[uniform.name] = uniform;
                });
}

void GLProgram::updateUniforms()
{
  if (!_linked) {
    return;
  }
  for (int i = 0; i < UNIFORM_MAX; ++i) {
    // Gives -1 for a built-in the shader does not use, as the linker drops it. The setters ignore
    // -1, so callers need no check of their own.
    _builtInUniforms[i] = glGetUniformLocation(_program, kBuiltInUniformNames[i]);
  }
  // glUniform calls act on the program in use, so this one must be current first, and it stays
  // current afterwards. _linked is already true, so use() does not come back here through
  // ensureBuilt().
  use();
  for (int unit = 0; unit < 4; ++unit) {
    // A sampler holds a texture unit number, not a texture id. The sampler slots must stay
    // consecutive in the enum: unit 2 goes to slot 8 + 2 = 10.
    setUniformLocationWith1i(_builtInUniforms[UNIFORM_SAMPLER0 + unit], unit);
  }
}

// Cheap enough to call before each use: a linked program returns at the first test, and a failed
// one is not compiled again until reload() or a new init.
bool GLProgram::ensureBuilt()
{
  if (_linked) {
    return true;
  }
  // Compiled and waiting for link(), failed before, or no context to build in.
  if (_program != 0 || _buildFailed || !GL::isContextCurrent()) {
    return false;
  }
  // Either step sets _buildFailed when it fails, so the next call gives up early.
  if (!compileShaders() || !link()) {
    return false;
  }
  updateUniforms();
  return true;
}

// When the program cannot be built, the one used before stays current and nothing is reported to
// the caller.
void GLProgram::use()
{
  if (ensureBuilt()) {
    GL::useProgram(_program);
  }
}

void GLProgram::deleteShaders()
{
  for (GLuint* shader : {&_vertShader, &_fragShader}) {
    // Without a context no GL call may be made; the id is zeroed all the same.
    if (*shader && GL::isContextCurrent()) {
      glDeleteShader(*shader);
    }
    *shader = 0;
  }
}

// Keeps the sources and _buildFailed: reload() needs the first, and compileShaders() and link()
// set the second right after calling this.
void GLProgram::reset()
{
  deleteShaders();
  if (_program && GL::isContextCurrent()) {
    GL::deleteProgram(_program);
  }
  _program = 0;
  _linked = false;
  for (GLint& location : _builtInUniforms) {
    // -1 and not 0, since 0 is a valid location.
    location = -1;
  }
  _userUniforms.clear();
  _vertexAttribs.clear();
  // These values belong to the old program. A newly linked one starts with zeros, so keeping them
  // would make the setters skip calls that are needed.
  _uniformValues.clear();
}

bool GLProgram::reload()
{
  reset();
  // An explicit reload may retry a failed build. Without a current context it returns false, and
  // the program is built on a later use().
  _buildFailed = false;
  return ensureBuilt();
}

// Takes effect at the next link, so it belongs between initWithByteArrays() and link(). While
// _program is 0 the call does nothing.
void GLProgram::bindAttribLocation(const std::string& attributeName, GLuint index) const
{
  if (_program) {
    glBindAttribLocation(_program, index, attributeName.c_str());
  }
}

// Does not build a deferred program, unlike getVertexAttrib(); it answers -1 until there is one.
GLint GLProgram::getAttribLocation(const std::string& attributeName) const
{
  return _program ? glGetAttribLocation(_program, attributeName.c_str()) : -1;
}

// Asks GL directly, so it also finds built-in uniforms, which getUniform() leaves out.
GLint GLProgram::getUniformLocation(const std::string& uniformName) const
{
  return _program ? glGetUniformLocation(_program, uniformName.c_str()) : -1;
}

// The pointer leads into _userUniforms and dies with the next reset(), reload() or link().
GLProgram::Uniform* GLProgram::getUniform(const std::string& name)
{
  ensureBuilt();
  auto found = _userUniforms.find(name);
  return found == _userUniforms.end() ? nullptr : &found->second;
}

GLProgram::VertexAttrib* GLProgram::getVertexAttrib(const std::string& name)
{
  ensureBuilt();
  auto found = _vertexAttribs.find(name);
  return found == _vertexAttribs.end() ? nullptr : &found->second;
}

// Compares raw bytes, so the type does not matter, only size and content. Setting a vec4 stores 16
// bytes; the same four floats again return false and save the GL call, while a different length
// always counts as a change.
bool GLProgram::updateUniformLocation(GLint location, const void* data, size_t bytes)
{
  if (location < 0) {
    return false;
  }
  auto& stored = _uniformValues[location];
  const auto* begin = static_cast<const unsigned char*>(data);
  if (stored.size() == bytes && std::memcmp(stored.data(), data, bytes) == 0) {
    return false;
  }
  stored.assign(begin, begin + bytes);
  return true;
}

// For this and the setters below, this program must be the one in use: glUniform writes to the
// current program, while the cache records the value for this one.
void GLProgram::setUniformLocationWith1i(GLint location, GLint i1)
{
  if (updateUniformLocation(location, &i1, sizeof(i1))) {
    glUniform1i(location, i1);
  }
}

void GLProgram::setUniformLocationWith2i(GLint location, GLint i1, GLint i2)
{
  const GLint ints[] = {i1, i2};
  if (updateUniformLocation(location, ints, sizeof(ints))) {
    glUniform2i(location, i1, i2);
  }
}

void GLProgram::setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3)
{
  const GLint ints[] = {i1, i2, i3};
  if (updateUniformLocation(location, ints, sizeof(ints))) {
    glUniform3i(location, i1, i2, i3);
  }
}

void GLProgram::setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4)
{
  const GLint ints[] = {i1, i2, i3, i4};
  if (updateUniformLocation(location, ints, sizeof(ints))) {
    glUniform4i(location, i1, i2, i3, i4);
  }
}

// The scalar float setters go through the array forms with a count of 1, so both share the same
// cache entry and check.
void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1)
{
  setUniformLocationWith1fv(location, &f1, 1);
}

void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2)
{
  const GLfloat floats[] = {f1, f2};
  setUniformLocationWith2fv(location, floats, 1);
}

void GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3)
{
  const GLfloat floats[] = {f1, f2, f3};
  setUniformLocationWith3fv(location, floats, 1);
}

void GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4)
{
  const GLfloat floats[] = {f1, f2, f3, f4};
  setUniformLocationWith4fv(location, floats, 1);
}

void GLProgram::setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays)
{
  if (updateUniformLocation(location, floats, sizeof(GLfloat) * numberOfArrays)) {
    glUniform1fv(location, static_cast<GLsizei>(numberOfArrays), floats);
  }
}

// The count is in vectors, not floats: 3 vectors are 6 floats, or 24 bytes to compare and store.
void GLProgram::setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays)
{
  if (updateUniformLocation(location, floats, sizeof(GLfloat) * 2 * numberOfArrays)) {
    glUniform2fv(location, static_cast<GLsizei>(numberOfArrays), floats);
  }
}

void GLProgram::setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays)
{
  if (updateUniformLocation(location, floats, sizeof(GLfloat) * 3 * numberOfArrays)) {
    glUniform3fv(location, static_cast<GLsizei>(numberOfArrays), floats);
  }
}

void GLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays)
{
  if (updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * numberOfArrays)) {
    glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
  }
}

void GLProgram::setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices)
{
  if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 9 * numberOfMatrices)) {
    // Matrices are passed by columns; OpenGL ES 2.0 accepts only GL_FALSE for the transpose
    // argument.
    glUniformMatrix3fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
  }
}

void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices)
{
  if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices)) {
    glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
  }
}

void GLProgram::setUniformsForBuiltins()
{
  setUniformsForBuiltins(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
}

// Expects the program to be in use already, as it does not call use() itself for a linked one.
void GLProgram::setUniformsForBuiltins(const Mat4& modelView)
{
  if (!ensureBuilt()) {
    return;
  }
  auto* director = Director::getInstance();
  const Mat4& projection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
  setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_P_MATRIX], projection.m, 1);
  setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MV_MATRIX], modelView.m, 1);
  // The product is computed only when the shader reads it; the normal matrix below is treated the
  // same way.
  if (_builtInUniforms[UNIFORM_MVP_MATRIX] >= 0) {
    // The model-view stands on the right, so it is applied to a vertex before the projection.
    const Mat4 mvp = projection * modelView;
    setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MVP_MATRIX], mvp.m, 1);
  }
  if (_builtInUniforms[UNIFORM_NORMAL_MATRIX] >= 0) {
    GLfloat normal[9];
    normalMatrix(modelView, normal);
    setUniformLocationWithMatrix3fv(_builtInUniforms[UNIFORM_NORMAL_MATRIX], normal, 1);
  }
  if (_builtInUniforms[UNIFORM_TIME] >= 0 || _builtInUniforms[UNIFORM_SIN_TIME] >= 0 ||
      _builtInUniforms[UNIFORM_COS_TIME] >= 0) {
    // Time follows the frame count, not a clock. 120 frames at an interval of 1/60 give 2, so
    // CC_Time becomes (0.2, 2, 4, 8).
    const float time = static_cast<float>(director->getTotalFrames()) * director->getAnimationInterval();
    setUniformLocationWith4f(_builtInUniforms[UNIFORM_TIME], time / 10.0f, time, time * 2, time * 4);
    setUniformLocationWith4f(_builtInUniforms[UNIFORM_SIN_TIME], time / 8.0f, time / 4.0f, time / 2.0f,
                             std::sin(time));
    setUniformLocationWith4f(_builtInUniforms[UNIFORM_COS_TIME], time / 8.0f, time / 4.0f, time / 2.0f,
                             std::cos(time));
  }
  if (_builtInUniforms[UNIFORM_RANDOM01] >= 0) {
    // Draws four new numbers per call, so two draws in one frame see different values.
    setUniformLocationWith4f(_builtInUniforms[UNIFORM_RANDOM01], random01(), random01(), random01(), random01());
  }
}

// Has text only between initWithByteArrays() and link(), since linking or a failed compile deletes
// the shader; compileShader() logs compile errors itself.
std::string GLProgram::getVertexShaderLog() const
{
  return _vertShader ? shaderLog(_vertShader, false) : "";
}

std::string GLProgram::getFragmentShaderLog() const
{
  return _fragShader ? shaderLog(_fragShader, false) : "";
}

std::string GLProgram::getProgramLog() const
{
  return _program ? shaderLog(_program, true) : "";
}

NS_CC_END
