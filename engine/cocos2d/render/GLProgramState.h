#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/math/Mat4.h"
#include "cocos2d/math/Vec2.h"
#include "cocos2d/math/Vec3.h"
#include "cocos2d/math/Vec4.h"
#include "cocos2d/render/GLProgram.h"

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <variant>
#include <vector>

NS_CC_BEGIN

class Texture2D;

// A program with the values of its own uniforms. States from getOrCreateWith... are shared by
// every node that draws with the plain program, which lets the renderer batch them; create()
// gives a private one for per-node uniforms. Unknown uniform names are logged and ignored.
class GLProgramState : public Ref {
 public:
  using UniformCallback = std::function<void(GLProgram*, GLProgram::Uniform*)>;

  static GLProgramState* create(GLProgram* glprogram);
  static GLProgramState* getOrCreateWithGLProgram(GLProgram* glprogram);
  // nullptr (logged) when the cache has no program of that name.
  static GLProgramState* getOrCreateWithGLProgramName(const std::string& glProgramName);

  ~GLProgramState() override;

  GLProgramState* clone() const;

  // applyGLProgram + applyAttributes + applyUniforms.
  void apply(const Mat4& modelView);
  // Uses the program and sets the built-ins for the model-view.
  void applyGLProgram(const Mat4& modelView);
  // Enables the vertex attributes the program reads.
  void applyAttributes(bool applyAttribFlags = true);
  void applyUniforms();

  void setGLProgram(GLProgram* glprogram);
  GLProgram* getGLProgram() const { return _glprogram; }
  uint32_t getVertexAttribsFlags() const;
  ssize_t getUniformCount() const { return static_cast<ssize_t>(_uniforms.size()); }

  void setUniformInt(const std::string& uniformName, int value);
  void setUniformFloat(const std::string& uniformName, float value);
  void setUniformVec2(const std::string& uniformName, const Vec2& value);
  void setUniformVec3(const std::string& uniformName, const Vec3& value);
  void setUniformVec4(const std::string& uniformName, const Vec4& value);
  void setUniformMat4(const std::string& uniformName, const Mat4& value);
  void setUniformFloatv(const std::string& uniformName, ssize_t size, const float* pointer);
  void setUniformVec2v(const std::string& uniformName, ssize_t size, const Vec2* pointer);
  void setUniformVec3v(const std::string& uniformName, ssize_t size, const Vec3* pointer);
  void setUniformVec4v(const std::string& uniformName, ssize_t size, const Vec4* pointer);
  void setUniformCallback(const std::string& uniformName, const UniformCallback& callback);
  // Samplers get texture units from 1 up (unit 0 is CC_Texture0); the texture is retained.
  void setUniformTexture(const std::string& uniformName, Texture2D* texture);
  void setUniformTexture(const std::string& uniformName, GLuint textureId);

  void setUniformInt(GLint uniformLocation, int value);
  void setUniformFloat(GLint uniformLocation, float value);
  void setUniformVec2(GLint uniformLocation, const Vec2& value);
  void setUniformVec3(GLint uniformLocation, const Vec3& value);
  void setUniformVec4(GLint uniformLocation, const Vec4& value);
  void setUniformMat4(GLint uniformLocation, const Mat4& value);
  void setUniformTexture(GLint uniformLocation, Texture2D* texture);

 protected:
  GLProgramState() = default;
  bool init(GLProgram* glprogram);

 private:
  struct FloatArray {
    int components = 1;
    std::vector<float> values;
  };
  struct TextureUnit {
    GLuint textureId = 0;
    GLuint unit = 0;
  };
  using Value = std::variant<int, float, Vec2, Vec3, Vec4, Mat4, FloatArray, TextureUnit, UniformCallback>;

  void setValue(const std::string& uniformName, Value value);
  // The name of the program's uniform at a location; empty (logged) when there is none.
  std::string nameForLocation(GLint location);
  void applyValue(GLProgram::Uniform* uniform, const Value& value);
  GLuint textureUnitFor(const std::string& uniformName);
  void retainTexture(const std::string& uniformName, Texture2D* texture);

  GLProgram* _glprogram = nullptr;
  std::unordered_map<std::string, Value> _uniforms;
  std::unordered_map<std::string, GLuint> _textureUnits;
  std::unordered_map<std::string, Texture2D*> _textures;
};

NS_CC_END
