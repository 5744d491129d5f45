/*
 * Checks shader programs from the cache, from source strings and from files, through to the values
 * that reach GL. A state object collects uniform values for a program, applying it pushes them to
 * GL, and the tests read them back from there. An offscreen context has to be current for a build;
 * the last test creates its context only after making the program and the state. Failures show as
 * a null program or as text in the captured log.
 */
#include "RenderTestSupport.h"

#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramCache.h"
#include "cocos2d/render/GLProgramState.h"

using namespace cocos2d;
using render_test::LogCapture;

namespace {

// Written for the stock engine: the built-ins are used without being declared.
const char* kGameVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main()
{
  gl_Position = CC_MVPMatrix * a_position;
  v_texCoord = a_texCoord + vec2(CC_Time.x * 0.0);
}
)";

const char* kGameFrag = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec2 v_texCoord;
uniform float u_strength;
uniform vec4 u_tint;
void main()
{
  gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_tint * u_strength;
}
)";

// Reads the value back from GL, not from the engine's copy. If the name has no location, GL leaves
// the output untouched and -1 comes back. Use it for float scalars only: a vector uniform would
// write past the single float.
float uniformValue(GLProgram* program, const char* name)
{
  float value = -1.0f;
  glGetUniformfv(program->getProgram(), program->getUniformLocation(name), &value);
  return value;
}

}  // namespace

TEST(GLProgram, DefaultProgramsAllBuild)
{
  render_test::OffscreenGL gl(4, 4);
  ASSERT_TRUE(gl.ready());
  // Capturing starts before the loop, so a message logged while building any program fails the
  // emptiness check below.
  LogCapture logs;
  const char* names[] = {
      GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR,       GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
      GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST,  GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV,
      GLProgram::SHADER_NAME_POSITION_COLOR,               GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE,
      GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP,        GLProgram::SHADER_NAME_POSITION_TEXTURE,
      GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR,     GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR,
      GLProgram::SHADER_NAME_POSITION_U_COLOR,             GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR,
      GLProgram::SHADER_NAME_POSITION_GRAYSCALE,           GLProgram::SHADER_NAME_LABEL_NORMAL,
      GLProgram::SHADER_NAME_LABEL_OUTLINE,
  };
  for (const char* name : names) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(name);
    ASSERT_NE(program, nullptr) << name;
    EXPECT_TRUE(program->ensureBuilt()) << name;
    // The position attribute must sit at the engine's fixed index, because vertex data is bound by
    // that constant and not by name.
    EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION), GLProgram::VERTEX_ATTRIB_POSITION)
        << name;
  }
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
  // This lookup follows the log check, so whatever an unknown name may log cannot affect it.
  EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("NoSuchProgram"), nullptr);
}

TEST(GLProgram, GameShadersCompileAgainstTheBuiltInsAndTakeUniformsByName)
{
  render_test::OffscreenGL gl(4, 4);
  ASSERT_TRUE(gl.ready());
  GLProgram* program = GLProgram::createWithByteArrays(kGameVert, kGameFrag);
  ASSERT_NE(program, nullptr);
  EXPECT_NE(program->getUniform("u_strength"), nullptr);
  EXPECT_EQ(program->getUniform(GLProgram::UNIFORM_NAME_MVP_MATRIX), nullptr);  // built-ins are not user uniforms
  EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD), GLProgram::VERTEX_ATTRIB_TEX_COORD);

  GLProgramState* state = GLProgramState::create(program);
  LogCapture logs;
  state->setUniformFloat("u_strength", 0.25f);
  state->setUniformVec4("u_tint", Vec4(1, 0.5f, 0, 1));
  // The program is already built, so an unknown name is reported at the time of setting.
  state->setUniformFloat("u_missing", 1.0f);
  EXPECT_TRUE(logs.contains("u_missing"));
  // Three values were set, but the unknown one is not kept.
  EXPECT_EQ(state->getUniformCount(), 2);
  state->apply(Mat4::IDENTITY);
  EXPECT_FLOAT_EQ(uniformValue(program, "u_strength"), 0.25f);

  // Shared states are per program; created ones are private.
  EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(program), GLProgramState::getOrCreateWithGLProgram(program));
  EXPECT_NE(GLProgramState::create(program), GLProgramState::getOrCreateWithGLProgram(program));
}

TEST(GLProgram, BuiltInMatricesComeFromTheDirectorsProjection)
{
  render_test::OffscreenGL gl(4, 4);
  ASSERT_TRUE(gl.ready());
  GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
  Mat4 modelView;
  Mat4::createTranslation(10, 20, 0, &modelView);
  // The program must be current first, since glUniform calls act on the program in use.
  program->use();
  program->setUniformsForBuiltins(modelView);
  // The projection goes on the left, so a vertex is translated by (10, 20, 0) before it is
  // projected.
  const Mat4 expected = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) * modelView;
  float mvp[16];
  glGetUniformfv(program->getProgram(), program->getUniformLocation(GLProgram::UNIFORM_NAME_MVP_MATRIX), mvp);
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(mvp[i], expected.m[i]) << i;
  }
}

TEST(GLProgram, CompileAndLinkErrorsAreLoggedWithTheGLText)
{
  render_test::OffscreenGL gl(4, 4);
  ASSERT_TRUE(gl.ready());
  {
    // This scope ends the first capture before the second one begins, so each check sees its own
    // messages.
    LogCapture logs;
    EXPECT_EQ(GLProgram::createWithByteArrays("void main() { gl_Position = undefined_thing; }", kGameFrag), nullptr);
    EXPECT_TRUE(logs.contains("undefined_thing"));
  }
  // The fragment stage reads a varying the vertex stage never writes.
  LogCapture logs;
  const char* frag = "varying vec3 v_never; void main() { gl_FragColor = vec4(v_never, 1.0); }";
  EXPECT_EQ(GLProgram::createWithByteArrays("void main() { gl_Position = vec4(0.0); }", frag), nullptr);
  EXPECT_TRUE(logs.contains("v_never"));
}

TEST(GLProgram, ShaderFilesAreFoundThroughFileUtils)
{
  render_test::OffscreenGL gl(4, 4);
  ASSERT_TRUE(gl.ready());
  // Adding the directory to the search paths lets the bare file names below resolve.
  FileUtils::getInstance()->addSearchPath(render_test::dataDir(), true);
  FileUtils::getInstance()->writeStringToFile(kGameVert, render_test::dataDir() + "game.vsh");
  FileUtils::getInstance()->writeStringToFile(kGameFrag, render_test::dataDir() + "game.fsh");
  GLProgram* program = GLProgram::createWithFilenames("game.vsh", "game.fsh");
  ASSERT_NE(program, nullptr);
  EXPECT_NE(program->getUniform("u_tint"), nullptr);

  LogCapture logs;
  // The vertex file exists, so the missing fragment file alone causes the null result.
  EXPECT_EQ(GLProgram::createWithFilenames("game.vsh", "absent.fsh"), nullptr);
  EXPECT_TRUE(logs.contains("absent.fsh"));
}

// Without a context the sources are kept; the program builds when it is first used with one.
TEST(GLProgram, ProgramsMadeBeforeTheContextBuildOnFirstUse)
{
  // Contexts from earlier tests must be gone by now, or the program could build at once and the
  // deferred path would go untested.
  ASSERT_FALSE(GL::isContextCurrent());
  GLProgram* program = GLProgram::createWithByteArrays(kGameVert, kGameFrag);
  ASSERT_NE(program, nullptr);
  // create() hands back an autoreleased object, so the test takes its own reference and gives it
  // up at the end.
  program->retain();
  GLProgramState* state = GLProgramState::create(program);
  state->retain();
  state->setUniformFloat("u_strength", 0.5f);
  // With nothing built there is no uniform list to check against, so the bad name is accepted for
  // now.
  state->setUniformFloat("u_missing", 1.0f);
  EXPECT_EQ(program->getProgram(), 0u);

  render_test::OffscreenGL gl(4, 4);
  ASSERT_TRUE(gl.ready());
  // Capturing starts after the values were set, so the message about u_missing has to come from
  // apply().
  LogCapture logs;
  state->apply(Mat4::IDENTITY);
  EXPECT_NE(program->getProgram(), 0u);
  EXPECT_FLOAT_EQ(uniformValue(program, "u_strength"), 0.5f);
  EXPECT_TRUE(logs.contains("u_missing"));
  // Building resolves the stored names: u_strength stays and u_missing is dropped, leaving one.
  EXPECT_EQ(state->getUniformCount(), 1);
  // Both references are given up while gl is still in scope, so a context exists if GL objects get
  // deleted here.
  state->release();
  program->release();
}
