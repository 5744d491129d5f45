#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/math/Mat4.h"
#include "cocos2d/render/GL.h"

#include <string>
#include <unordered_map>
#include <vector>

NS_CC_BEGIN

// A linked vertex + fragment shader pair. Every source gets the built-in uniform declarations
// (CC_PMatrix, CC_MVMatrix, CC_MVPMatrix, CC_Time, CC_Texture0...) prepended, and fragment
// sources a default float precision, so shaders written for the stock engine compile unchanged.
class GLProgram : public Ref {
 public:
  enum {
    VERTEX_ATTRIB_POSITION,
    VERTEX_ATTRIB_COLOR,
    VERTEX_ATTRIB_TEX_COORD,
    VERTEX_ATTRIB_TEX_COORD1,
    VERTEX_ATTRIB_TEX_COORD2,
    VERTEX_ATTRIB_TEX_COORD3,
    VERTEX_ATTRIB_NORMAL,
    VERTEX_ATTRIB_BLEND_WEIGHT,
    VERTEX_ATTRIB_BLEND_INDEX,
    VERTEX_ATTRIB_MAX,
    VERTEX_ATTRIB_TEX_COORDS = VERTEX_ATTRIB_TEX_COORD,
  };

  enum {
    UNIFORM_P_MATRIX,
    UNIFORM_MV_MATRIX,
    UNIFORM_MVP_MATRIX,
    UNIFORM_NORMAL_MATRIX,
    UNIFORM_TIME,
    UNIFORM_SIN_TIME,
    UNIFORM_COS_TIME,
    UNIFORM_RANDOM01,
    UNIFORM_SAMPLER0,
    UNIFORM_SAMPLER1,
    UNIFORM_SAMPLER2,
    UNIFORM_SAMPLER3,
    UNIFORM_MAX,
  };

  struct VertexAttrib {
    GLuint index = 0;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
  };

  struct Uniform {
    GLint location = -1;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
  };

  // Program names in GLProgramCache.
  static const char* SHADER_NAME_POSITION_TEXTURE_COLOR;
  static const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
  static const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST;
  static const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV;
  static const char* SHADER_NAME_POSITION_COLOR;
  static const char* SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE;
  static const char* SHADER_NAME_POSITION_COLOR_NO_MVP;
  static const char* SHADER_NAME_POSITION_TEXTURE;
  static const char* SHADER_NAME_POSITION_TEXTURE_U_COLOR;
  static const char* SHADER_NAME_POSITION_TEXTURE_A8_COLOR;
  static const char* SHADER_NAME_POSITION_U_COLOR;
  static const char* SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR;
  static const char* SHADER_NAME_POSITION_GRAYSCALE;
  static const char* SHADER_NAME_LABEL_NORMAL;
  static const char* SHADER_NAME_LABEL_OUTLINE;

  // Built-in uniform names.
  static const char* UNIFORM_NAME_P_MATRIX;
  static const char* UNIFORM_NAME_MV_MATRIX;
  static const char* UNIFORM_NAME_MVP_MATRIX;
  static const char* UNIFORM_NAME_NORMAL_MATRIX;
  static const char* UNIFORM_NAME_TIME;
  static const char* UNIFORM_NAME_SIN_TIME;
  static const char* UNIFORM_NAME_COS_TIME;
  static const char* UNIFORM_NAME_RANDOM01;
  static const char* UNIFORM_NAME_SAMPLER0;
  static const char* UNIFORM_NAME_SAMPLER1;
  static const char* UNIFORM_NAME_SAMPLER2;
  static const char* UNIFORM_NAME_SAMPLER3;
  static const char* UNIFORM_NAME_ALPHA_TEST_VALUE;

  // Attribute names, bound to the VERTEX_ATTRIB_* indices at link time.
  static const char* ATTRIBUTE_NAME_POSITION;
  static const char* ATTRIBUTE_NAME_COLOR;
  static const char* ATTRIBUTE_NAME_TEX_COORD;
  static const char* ATTRIBUTE_NAME_TEX_COORD1;
  static const char* ATTRIBUTE_NAME_TEX_COORD2;
  static const char* ATTRIBUTE_NAME_TEX_COORD3;
  static const char* ATTRIBUTE_NAME_NORMAL;
  static const char* ATTRIBUTE_NAME_BLEND_WEIGHT;
  static const char* ATTRIBUTE_NAME_BLEND_INDEX;

  // Compiled, linked and with its uniforms looked up; nullptr (and the GL log) on failure.
  // Without a current GL context the sources are kept and built on first use().
  static GLProgram* createWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
  // Shader files found through FileUtils.
  static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);

  GLProgram();
  ~GLProgram() override;

  // After the GL context was lost and a new one made current: every live program is built again
  // from its sources in the new one. Returns the programs that failed to build.
  static size_t reloadAllAfterContextLoss();

  // Compiles both shaders and attaches them; link() and updateUniforms() come next.
  bool initWithByteArrays(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
  bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);

  // Binds the standard attribute names, links, and reads the active attributes and uniforms.
  bool link();
  // Looks up the built-in uniforms and points the samplers at units 0..3.
  void updateUniforms();
  // Builds the program first when it was deferred.
  void use();
  // Forgets the GL objects and cached uniform values (the context is gone or about to be).
  void reset();
  // Rebuilds from the kept sources; false (logged) when that fails.
  bool reload();
  // Builds a deferred program once a context is current; true when it is linked.
  bool ensureBuilt();

  void bindAttribLocation(const std::string& attributeName, GLuint index) const;
  GLint getAttribLocation(const std::string& attributeName) const;
  GLint getUniformLocation(const std::string& uniformName) const;
  GLint getUniformLocationForName(const char* name) const { return getUniformLocation(name); }
  // The active non-built-in uniforms and the active attributes; nullptr when not there.
  Uniform* getUniform(const std::string& name);
  VertexAttrib* getVertexAttrib(const std::string& name);
  const std::unordered_map<std::string, Uniform>& getUniforms() const { return _userUniforms; }
  const std::unordered_map<std::string, VertexAttrib>& getVertexAttribs() const { return _vertexAttribs; }

  // Uniform setters skip the GL call when the location already holds the value.
  void setUniformLocationWith1i(GLint location, GLint i1);
  void setUniformLocationWith2i(GLint location, GLint i1, GLint i2);
  void setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3);
  void setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4);
  void setUniformLocationWith1f(GLint location, GLfloat f1);
  void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
  void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
  void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
  void setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
  void setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
  void setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
  void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
  void setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
  void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);

  // Built-ins from the director: projection, the given (or the director's) model-view, time.
  void setUniformsForBuiltins();
  void setUniformsForBuiltins(const Mat4& modelView);

  std::string getVertexShaderLog() const;
  std::string getFragmentShaderLog() const;
  std::string getProgramLog() const;

  GLuint getProgram() const { return _program; }

 private:
  bool compileShaders();
  bool compileShader(GLuint* shader, GLenum type, const std::string& source);
  void bindPredefinedVertexAttribs();
  void parseVertexAttribs();
  void parseUniforms();
  void deleteShaders();
  // True when the bytes differ from what the location holds (and remembers them).
  bool updateUniformLocation(GLint location, const void* data, size_t bytes);

  GLuint _program = 0;
  GLuint _vertShader = 0;
  GLuint _fragShader = 0;
  std::string _vertSource;
  std::string _fragSource;
  bool _linked = false;
  bool _buildFailed = false;
  GLint _builtInUniforms[UNIFORM_MAX] = {};
  std::unordered_map<std::string, Uniform> _userUniforms;
  std::unordered_map<std::string, VertexAttrib> _vertexAttribs;
  std::unordered_map<GLint, std::vector<unsigned char>> _uniformValues;
};

NS_CC_END
