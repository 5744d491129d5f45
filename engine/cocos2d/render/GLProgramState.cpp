/*
 * Stores uniform values by name for one GL program and uploads them when the state is applied. The
 * typed setters wrap their argument in a Value variant and pass through setValue, which rejects
 * unknown names if the program is built and otherwise leaves the check to applyUniforms. Applying
 * makes the program current, enables its attributes, then looks up each name again and uploads its
 * value. Because names rather than locations are stored, values survive a rebuild or a change of
 * program.
 */
#include "cocos2d/render/GLProgramState.h"

#include "cocos2d/render/GLProgramCache.h"
#include "cocos2d/render/GLProgramStateCache.h"
#include "cocos2d/render/GLStateCache.h"
#include "cocos2d/render/Texture2D.h"

NS_CC_BEGIN

GLProgramState* GLProgramState::create(GLProgram* glprogram)
{
  // The apply and set methods dereference the program without a check, so a state is never created
  // without one.
  if (!glprogram) {
    return nullptr;
  }
  auto* state = new (std::nothrow) GLProgramState();
  if (state && state->init(glprogram)) {
    // The caller receives a borrowed, autoreleased object and must retain it to keep it beyond the
    // current pool.
    state->autorelease();
    return state;
  }
  // Also reached when the nothrow allocation failed; deleting a null pointer does nothing.
  delete state;
  return nullptr;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* glprogram)
{
  // The result is shared, so a uniform set on it shows in everything else drawn with the same
  // state.
  return GLProgramStateCache::getInstance()->getGLProgramState(glprogram);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& glProgramName)
{
  GLProgram* program = GLProgramCache::getInstance()->getGLProgram(glProgramName);
  if (!program) {
    log("GLProgramState: no program named '%s'", glProgramName.c_str());
    return nullptr;
  }
  return getOrCreateWithGLProgram(program);
}

GLProgramState::~GLProgramState()
{
  // Gives back the references taken by retainTexture or clone.
  for (auto& entry : _textures) {
    entry.second->release();
  }
  CC_SAFE_RELEASE(_glprogram);
}

bool GLProgramState::init(GLProgram* glprogram)
{
  setGLProgram(glprogram);
  return _glprogram != nullptr;
}

GLProgramState* GLProgramState::clone() const
{
  auto* copy = create(_glprogram);
  if (copy) {
    // The values are copied, so later sets on either state leave the other alone. Copying the unit
    // map as well keeps each sampler on the unit already recorded in its TextureUnit.
    copy->_uniforms = _uniforms;
    copy->_textureUnits = _textureUnits;
    copy->_textures = _textures;
    // Copying the map copies only the raw pointers. Each state releases its textures when
    // destroyed, so the copy needs references of its own.
    for (auto& entry : copy->_textures) {
      entry.second->retain();
    }
  }
  return copy;
}

void GLProgramState::setGLProgram(GLProgram* glprogram)
{
  if (glprogram == _glprogram) {
    return;
  }
  // The new program is retained before the old is released, in case the old one held the last
  // reference to it. Stored uniforms are kept; those the new program lacks are dropped by
  // applyUniforms once it is built.
  CC_SAFE_RETAIN(glprogram);
  CC_SAFE_RELEASE(_glprogram);
  _glprogram = glprogram;
}

uint32_t GLProgramState::getVertexAttribsFlags() const
{
  uint32_t flags = 0;
  if (_glprogram) {
    for (const auto& entry : _glprogram->getVertexAttribs()) {
      // Sets one bit per attribute index, the form GL::enableVertexAttribs expects: indices 0 and
      // 2 give 1 | 4 = 5.
      flags |= 1u << entry.second.index;
    }
  }
  return flags;
}

void GLProgramState::apply(const Mat4& modelView)
{
  // The program has to come first, since GL uniform calls write to the program in use.
  applyGLProgram(modelView);
  applyAttributes();
  applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView)
{
  _glprogram->use();
  _glprogram->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyAttributes(bool applyAttribFlags)
{
  // Passing false leaves the enabled attributes as they are, for callers that manage them on their
  // own.
  if (applyAttribFlags) {
    GL::enableVertexAttribs(getVertexAttribsFlags());
  }
}

void GLProgramState::applyUniforms()
{
  // The loop header does not advance the iterator, because erase already returns the next one.
  // Each entry is uploaded, erased as unknown, or kept for later.
  for (auto it = _uniforms.begin(); it != _uniforms.end();) {
    GLProgram::Uniform* uniform = _glprogram->getUniform(it->first);
    if (uniform) {
      // A held texture's name, which a context loss renews.
      if (auto* unit = std::get_if<TextureUnit>(&it->second)) {
        auto held = _textures.find(it->first);
        if (held != _textures.end()) unit->textureId = held->second->getName();
      }
      applyValue(uniform, it->second);
      ++it;
    } else if (_glprogram->getProgram() != 0) {
      // Set before the program was built; now known not to exist.
      log("GLProgramState: uniform '%s' not found; ignored", it->first.c_str());
      it = _uniforms.erase(it);
    } else {
      // The program has no GL object yet, so a missing name proves nothing; the value waits for a
      // later apply.
      ++it;
    }
  }
}

void GLProgramState::applyValue(GLProgram::Uniform* uniform, const Value& value)
{
  GLProgram* program = _glprogram;
  const GLint location = uniform->location;
  // A local struct cannot see the function's variables, so it carries copies. std::visit picks the
  // overload by the stored type; a new alternative in Value needs one here too.
  struct Visitor {
    GLProgram* program;
    GLProgram::Uniform* uniform;
    GLint location;
    void operator()(int v) const { program->setUniformLocationWith1i(location, v); }
    void operator()(float v) const { program->setUniformLocationWith1f(location, v); }
    void operator()(const Vec2& v) const { program->setUniformLocationWith2f(location, v.x, v.y); }
    void operator()(const Vec3& v) const { program->setUniformLocationWith3f(location, v.x, v.y, v.z); }
    void operator()(const Vec4& v) const { program->setUniformLocationWith4f(location, v.x, v.y, v.z, v.w); }
    void operator()(const Mat4& v) const { program->setUniformLocationWithMatrix4fv(location, v.m, 1); }
    void operator()(const FloatArray& v) const
    {
      // GL counts array elements, not floats: 6 floats with 3 components are 2 vec3s. The setters
      // store 1 to 4 components, so the divisor is never zero.
      const auto count = static_cast<unsigned int>(v.values.size() / static_cast<size_t>(v.components));
      switch (v.components) {
        case 1: program->setUniformLocationWith1fv(location, v.values.data(), count); break;
        case 2: program->setUniformLocationWith2fv(location, v.values.data(), count); break;
        case 3: program->setUniformLocationWith3fv(location, v.values.data(), count); break;
        default: program->setUniformLocationWith4fv(location, v.values.data(), count); break;
      }
    }
    void operator()(const TextureUnit& v) const
    {
      // The sampler uniform receives the unit number, not the texture's name: texture 57 on unit 2
      // is bound there and the uniform is set to 2.
      GL::bindTexture2DN(v.unit, v.textureId);
      program->setUniformLocationWith1i(location, static_cast<GLint>(v.unit));
    }
    // Runs at every applyUniforms, not when it is set, so whatever the callback captured must live
    // as long as this state.
    void operator()(const UniformCallback& callback) const { callback(program, uniform); }
  };
  std::visit(Visitor{program, uniform, location}, value);
}

void GLProgramState::setValue(const std::string& uniformName, Value value)
{
  // A deferred program cannot tell its uniforms yet; applyUniforms checks them later.
  if (_glprogram->ensureBuilt() && !_glprogram->getUniform(uniformName)) {
    log("GLProgramState: uniform '%s' not found; ignored", uniformName.c_str());
    return;
  }
  // Replaces any earlier value of that name, even one of another type.
  _uniforms[uniformName] = std::move(value);
}

void GLProgramState::setUniformInt(const std::string& uniformName, int value)
{
  setValue(uniformName, value);
}

void GLProgramState::setUniformFloat(const std::string& uniformName, float value)
{
  setValue(uniformName, value);
}

void GLProgramState::setUniformVec2(const std::string& uniformName, const Vec2& value)
{
  setValue(uniformName, value);
}

void GLProgramState::setUniformVec3(const std::string& uniformName, const Vec3& value)
{
  setValue(uniformName, value);
}

void GLProgramState::setUniformVec4(const std::string& uniformName, const Vec4& value)
{
  setValue(uniformName, value);
}

void GLProgramState::setUniformMat4(const std::string& uniformName, const Mat4& value)
{
  setValue(uniformName, value);
}

void GLProgramState::setUniformFloatv(const std::string& uniformName, ssize_t size, const float* pointer)
{
  // The floats are copied, so the caller's array may go away after the call. Here size is the
  // number of floats.
  setValue(uniformName, FloatArray{1, std::vector<float>(pointer, pointer + size)});
}

void GLProgramState::setUniformVec2v(const std::string& uniformName, ssize_t size, const Vec2* pointer)
{
  // Flattened to x, y pairs; size counts vectors, so 3 of them store 6 floats.
  FloatArray array{2, {}};
  for (ssize_t i = 0; i < size; ++i) {
    array.values.insert(array.values.end(), {pointer[i].x, pointer[i].y});
  }
  setValue(uniformName, std::move(array));
}

void GLProgramState::setUniformVec3v(const std::string& uniformName, ssize_t size, const Vec3* pointer)
{
  FloatArray array{3, {}};
  for (ssize_t i = 0; i < size; ++i) {
    array.values.insert(array.values.end(), {pointer[i].x, pointer[i].y, pointer[i].z});
  }
  setValue(uniformName, std::move(array));
}

void GLProgramState::setUniformVec4v(const std::string& uniformName, ssize_t size, const Vec4* pointer)
{
  FloatArray array{4, {}};
  for (ssize_t i = 0; i < size; ++i) {
    array.values.insert(array.values.end(), {pointer[i].x, pointer[i].y, pointer[i].z, pointer[i].w});
  }
  setValue(uniformName, std::move(array));
}

void GLProgramState::setUniformCallback(const std::string& uniformName, const UniformCallback& callback)
{
  // Shares the map with plain values, so a callback and a value under one name replace each other.
  setValue(uniformName, callback);
}

void GLProgramState::setUniformTexture(const std::string& uniformName, Texture2D* texture)
{
  if (!texture) {
    log("GLProgramState: null texture for uniform '%s'; ignored", uniformName.c_str());
    return;
  }
  setUniformTexture(uniformName, texture->getName());
  // setValue may have rejected the name; then no entry exists and the texture is not retained for
  // a uniform that will never use it.
  if (_uniforms.count(uniformName)) {
    retainTexture(uniformName, texture);
  }
}

void GLProgramState::setUniformTexture(const std::string& uniformName, GLuint textureId)
{
  // Only the GL name is stored, with no reference to a Texture2D.
  setValue(uniformName, TextureUnit{textureId, textureUnitFor(uniformName)});
}

GLuint GLProgramState::textureUnitFor(const std::string& uniformName)
{
  auto found = _textureUnits.find(uniformName);
  if (found != _textureUnits.end()) {
    return found->second;
  }
  // Units are handed out in order of first use: the first sampler gets 1, the second 2. Entries
  // are never removed, so size() + 1 is always unused and a sampler keeps its unit when its
  // texture changes.
  const auto unit = static_cast<GLuint>(_textureUnits.size() + 1);
  _textureUnits[uniformName] = unit;
  return unit;
}

void GLProgramState::retainTexture(const std::string& uniformName, Texture2D* texture)
{
  // Retain first, so that setting the same texture again cannot free it when the old reference is
  // released.
  texture->retain();
  auto [entry, inserted] = _textures.emplace(uniformName, texture);
  if (!inserted) {
    entry->second->release();
    entry->second = texture;
  }
}

std::string GLProgramState::nameForLocation(GLint location)
{
  // A linear search that runs on each set by location; setting by name avoids it.
  for (const auto& entry : _glprogram->getUniforms()) {
    if (entry.second.location == location) {
      return entry.first;
    }
  }
  log("GLProgramState: no uniform at location %d; ignored", location);
  return "";
}

void GLProgramState::setUniformInt(GLint uniformLocation, int value)
{
  // The location is turned into a name at once and not stored, so the value stays valid if a
  // rebuild moves the uniform. The other location overloads work the same way.
  if (auto name = nameForLocation(uniformLocation); !name.empty()) {
    setUniformInt(name, value);
  }
}

void GLProgramState::setUniformFloat(GLint uniformLocation, float value)
{
  if (auto name = nameForLocation(uniformLocation); !name.empty()) {
    setUniformFloat(name, value);
  }
}

void GLProgramState::setUniformVec2(GLint uniformLocation, const Vec2& value)
{
  if (auto name = nameForLocation(uniformLocation); !name.empty()) {
    setUniformVec2(name, value);
  }
}

void GLProgramState::setUniformVec3(GLint uniformLocation, const Vec3& value)
{
  if (auto name = nameForLocation(uniformLocation); !name.empty()) {
    setUniformVec3(name, value);
  }
}

void GLProgramState::setUniformVec4(GLint uniformLocation, const Vec4& value)
{
  if (auto name = nameForLocation(uniformLocation); !name.empty()) {
    setUniformVec4(name, value);
  }
}

void GLProgramState::setUniformMat4(GLint uniformLocation, const Mat4& value)
{
  if (auto name = nameForLocation(uniformLocation); !name.empty()) {
    setUniformMat4(name, value);
  }
}

void GLProgramState::setUniformTexture(GLint uniformLocation, Texture2D* texture)
{
  if (auto name = nameForLocation(uniformLocation); !name.empty()) {
    // Takes the Texture2D overload, so the texture is retained here as well.
    setUniformTexture(name, texture);
  }
}

NS_CC_END
