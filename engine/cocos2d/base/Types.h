/*
 * Defines the plain value types that drawing code passes around: colours, texture coordinates,
 * vertices and quads, blend factors and font settings. The three colour structs convert into one
 * another through explicit constructors, bytes running from 0 to 255 and floats from 0 to 1.
 * Vertex structs are built from those colours and the vector types, and quads from vertices, so a
 * change to a small struct shifts the memory layout of the larger ones. The static_asserts near
 * the vertex types guard part of that layout at compile time.
 */
#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"
#include "cocos2d/math/Vec3.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <functional>
#include <string>

NS_CC_BEGIN

class Ref;

// Declared early because the constructors of Color3B take references to these types before they
// are defined.
struct Color4B;
struct Color4F;

// An opaque colour with one byte per channel. Building one from a four-channel colour drops the
// alpha, without multiplying it in.
struct Color3B {
  GLubyte r = 0;
  GLubyte g = 0;
  GLubyte b = 0;

  constexpr Color3B() = default;
  constexpr Color3B(GLubyte red, GLubyte green, GLubyte blue) : r(red), g(green), b(blue) {}
  explicit Color3B(const Color4B& color);
  explicit Color3B(const Color4F& color);

  constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
  bool equals(const Color3B& other) const { return *this == other; }

  // Only declared here, since a constexpr object of a class cannot be defined while that class is
  // still incomplete. The values follow once all three colour types are complete.
  static const Color3B WHITE;
  static const Color3B YELLOW;
  static const Color3B BLUE;
  static const Color3B GREEN;
  static const Color3B RED;
  static const Color3B MAGENTA;
  static const Color3B BLACK;
  static const Color3B ORANGE;
  static const Color3B GRAY;
};

// Default construction gives transparent black (alpha 0), while converting from Color3B gives
// alpha 255 unless told otherwise.
struct Color4B {
  GLubyte r = 0;
  GLubyte g = 0;
  GLubyte b = 0;
  GLubyte a = 0;

  constexpr Color4B() = default;
  constexpr Color4B(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) : r(red), g(green), b(blue), a(alpha) {}
  explicit constexpr Color4B(const Color3B& color, GLubyte alpha = 255)
      : r(color.r), g(color.g), b(color.b), a(alpha)
  {
  }
  // Channels are scaled by 255 and truncated, as GL does for byte colours.
  explicit Color4B(const Color4F& color);

  constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

  static const Color4B WHITE;
  static const Color4B YELLOW;
  static const Color4B BLUE;
  static const Color4B GREEN;
  static const Color4B RED;
  static const Color4B MAGENTA;
  static const Color4B BLACK;
  static const Color4B ORANGE;
  static const Color4B GRAY;
};

// Float channels, with nothing clamping them. As in Color4B, the default is transparent black.
struct Color4F {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color4F() = default;
  constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
  // Only the colour channels are divided by 255; alpha is already a float, so pass 0.5 for half,
  // not 128.
  explicit constexpr Color4F(const Color3B& color, float alpha = 1.0f)
      : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(alpha)
  {
  }
  explicit constexpr Color4F(const Color4B& color)
      : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(color.a / 255.0f)
  {
  }

  // Exact float comparison, with no tolerance. Color4F(Color3B::ORANGE) has green 127 / 255, about
  // 0.498, so it differs from Color4F::ORANGE with 0.5.
  constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }
  bool equals(const Color4F& other) const { return *this == other; }

  static const Color4F WHITE;
  static const Color4F YELLOW;
  static const Color4F BLUE;
  static const Color4F GREEN;
  static const Color4F RED;
  static const Color4F MAGENTA;
  static const Color4F BLACK;
  static const Color4F ORANGE;
  static const Color4F GRAY;
};

inline Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) {}
// Expects channels from 0 to 1, as the cast does not clamp. The fraction is cut off, not rounded:
// 0.5 gives 127.5 and so 127.
inline Color3B::Color3B(const Color4F& color)
    : r(static_cast<GLubyte>(color.r * 255)), g(static_cast<GLubyte>(color.g * 255)),
      b(static_cast<GLubyte>(color.b * 255))
{
}
inline Color4B::Color4B(const Color4F& color)
    : r(static_cast<GLubyte>(color.r * 255)), g(static_cast<GLubyte>(color.g * 255)),
      b(static_cast<GLubyte>(color.b * 255)), a(static_cast<GLubyte>(color.a * 255))
{
}

inline constexpr Color3B Color3B::WHITE(255, 255, 255);
inline constexpr Color3B Color3B::YELLOW(255, 255, 0);
inline constexpr Color3B Color3B::GREEN(0, 255, 0);
inline constexpr Color3B Color3B::BLUE(0, 0, 255);
inline constexpr Color3B Color3B::RED(255, 0, 0);
inline constexpr Color3B Color3B::MAGENTA(255, 0, 255);
inline constexpr Color3B Color3B::BLACK(0, 0, 0);
inline constexpr Color3B Color3B::ORANGE(255, 127, 0);
// Converting Color4F::GRAY does not give this value: 0.65 * 255 is 165.75, which truncates to 165.
// Compare against constants of the same type.
inline constexpr Color3B Color3B::GRAY(166, 166, 166);

inline constexpr Color4B Color4B::WHITE(255, 255, 255, 255);
inline constexpr Color4B Color4B::YELLOW(255, 255, 0, 255);
inline constexpr Color4B Color4B::GREEN(0, 255, 0, 255);
inline constexpr Color4B Color4B::BLUE(0, 0, 255, 255);
inline constexpr Color4B Color4B::RED(255, 0, 0, 255);
inline constexpr Color4B Color4B::MAGENTA(255, 0, 255, 255);
inline constexpr Color4B Color4B::BLACK(0, 0, 0, 255);
inline constexpr Color4B Color4B::ORANGE(255, 127, 0, 255);
inline constexpr Color4B Color4B::GRAY(166, 166, 166, 255);

inline constexpr Color4F Color4F::WHITE(1, 1, 1, 1);
inline constexpr Color4F Color4F::YELLOW(1, 1, 0, 1);
inline constexpr Color4F Color4F::GREEN(0, 1, 0, 1);
inline constexpr Color4F Color4F::BLUE(0, 0, 1, 1);
inline constexpr Color4F Color4F::RED(1, 0, 0, 1);
inline constexpr Color4F Color4F::MAGENTA(1, 0, 1, 1);
inline constexpr Color4F Color4F::BLACK(0, 0, 0, 1);
inline constexpr Color4F Color4F::ORANGE(1, 0.5f, 0, 1);
inline constexpr Color4F Color4F::GRAY(0.65f, 0.65f, 0.65f, 1);

struct Tex2F {
  GLfloat u = 0.0f;
  GLfloat v = 0.0f;

  constexpr Tex2F() = default;
  constexpr Tex2F(float uu, float vv) : u(uu), v(vv) {}
  constexpr bool operator==(const Tex2F& o) const { return u == o.u && v == o.v; }
};

using Vertex2F = Vec2;
using Vertex3F = Vec3;

// Corners run bl, br, tl, tr, which is not the order of V3F_C4B_T2F_Quad. Copy between quads by
// member name, not by index or as raw memory.
struct T2F_Quad {
  Tex2F bl;
  Tex2F br;
  Tex2F tl;
  Tex2F tr;
};

struct V2F_C4B_T2F {
  Vec2 vertices;
  Color4B colors;
  Tex2F texCoords;
};

// Float colours take 16 bytes where Color4B takes 4, so attribute offsets for the byte-colour
// vertex do not fit this one.
struct V2F_C4F_T2F {
  Vec2 vertices;
  Color4F colors;
  Tex2F texCoords;
};

// Position at byte 0, colour at 12 and texture coordinates at 16, for a stride of 24 bytes.
struct V3F_C4B_T2F {
  Vec3 vertices;
  Color4B colors;
  Tex2F texCoords;
};

struct V2F_C4B_T2F_Triangle {
  V2F_C4B_T2F a;
  V2F_C4B_T2F b;
  V2F_C4B_T2F c;
};

// Same corner order as T2F_Quad, with bl first.
struct V2F_C4B_T2F_Quad {
  V2F_C4B_T2F bl;
  V2F_C4B_T2F br;
  V2F_C4B_T2F tl;
  V2F_C4B_T2F tr;
};

// Corner order in memory is tl, bl, tr, br: two triangles as a strip.
struct V3F_C4B_T2F_Quad {
  V3F_C4B_T2F tl;
  V3F_C4B_T2F bl;
  V3F_C4B_T2F tr;
  V3F_C4B_T2F br;
};

// Vertex buffers are uploaded as raw memory; GL attribute offsets depend on this packing.
static_assert(sizeof(V3F_C4B_T2F) == 24 && offsetof(V3F_C4B_T2F, colors) == 12 &&
              offsetof(V3F_C4B_T2F, texCoords) == 16);
// 20 is 8 bytes of position, 4 of colour and 8 of texture coordinates. The second check makes sure
// a quad is four vertices with no padding, so an array of quads can be read as an array of
// vertices.
static_assert(sizeof(V2F_C4B_T2F) == 20 && sizeof(V3F_C4B_T2F_Quad) == 4 * sizeof(V3F_C4B_T2F));

// A pair of GL blend factors: the drawn colour is multiplied by src, the colour already in the
// target by dst, and the two are added. The members have no defaults, so a plain local declaration
// leaves them unset.
struct BlendFunc {
  GLenum src;
  GLenum dst;

  static const BlendFunc DISABLE;
  static const BlendFunc ALPHA_PREMULTIPLIED;
  static const BlendFunc ALPHA_NON_PREMULTIPLIED;
  static const BlendFunc ADDITIVE;

  constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
  // Orders by src first and dst on a tie, which agrees with operator== and lets the type serve as
  // a key in ordered containers.
  constexpr bool operator<(const BlendFunc& o) const { return src < o.src || (src == o.src && dst < o.dst); }
};

// One times source plus zero times target, so the drawn colour simply replaces what was there.
inline constexpr BlendFunc BlendFunc::DISABLE = {GL_ONE, GL_ZERO};
// For colours already multiplied by their alpha. Using GL_SRC_ALPHA on them would apply alpha
// twice and darken soft edges.
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
// The target keeps its full value, so overlapping draws only get brighter until they saturate.
inline constexpr BlendFunc BlendFunc::ADDITIVE = {GL_SRC_ALPHA, GL_ONE};

enum class TextVAlignment { TOP, CENTER, BOTTOM };
enum class TextHAlignment { LEFT, CENTER, RIGHT };

// Opacity starts at 0, so setting the enabled flag alone still describes a shadow with no opacity.
struct FontShadow {
  bool _shadowEnabled = false;
  Size _shadowOffset;
  float _shadowBlur = 0.0f;
  float _shadowOpacity = 0.0f;
};

// Alpha is kept apart from the colour because Color3B has no alpha channel; the defaults describe
// opaque black of zero size.
struct FontStroke {
  bool _strokeEnabled = false;
  Color3B _strokeColor = Color3B::BLACK;
  GLubyte _strokeAlpha = 255;
  float _strokeSize = 0.0f;
};

// Gathers everything that describes a piece of styled text. The defaults are opaque white, centred
// across, aligned to the top, wrapped, and with shadow and stroke off; the font name and size
// start empty and zero, so callers set them.
struct FontDefinition {
  std::string _fontName;
  int _fontSize = 0;
  TextHAlignment _alignment = TextHAlignment::CENTER;
  TextVAlignment _vertAlignment = TextVAlignment::TOP;
  Size _dimensions = Size::ZERO;
  Color3B _fontFillColor = Color3B::WHITE;
  GLubyte _fontAlpha = 255;
  FontShadow _shadow;
  FontStroke _stroke;
  bool _enableWrap = true;
};

using ccMenuCallback = std::function<void(Ref*)>;

NS_CC_END
