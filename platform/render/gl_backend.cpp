/*
 * Draws camera passes with OpenGL ES 3 into two offscreen screen textures or into render textures,
 * then blits the screens to the window or reads them back. Init must succeed with a current
 * context before anything else is drawn. In a frame, BeginFrame drops the GL objects of dead
 * textures, RenderPass runs for each pass, and PresentTo or ReadScreens takes the result.
 * RenderPass flattens the meshes into one vertex stream and draws a call per batch, with programs
 * and textures made on first use and cached in Impl. GL state carries over between calls, so the
 * order in which it is set matters throughout.
 */
#include "platform/render/gl_backend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/log.h"

namespace plat::render {
namespace {

// Positions arrive already in world space, because RenderPass transforms them on the CPU; that is
// why there is no model matrix here and why items with different transforms can share a draw call.
const char* kVertexSource = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = u_viewProj * vec4(a_pos, 1.0);
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = a_color;
}
)";

// One program; the shader's name picks which parts are compiled in.
const char* kFragmentBody = R"(
precision highp float;
precision highp int;
uniform sampler2D _MainTex;
uniform sampler2D _PaletteTex;
uniform float _AlphaVal;
uniform float _BlendVal;
uniform float _BrightnessABS;
uniform float _BrightnessOffset;
uniform float _PaletteBase;
uniform vec4 _Color;
uniform vec4 u_mosaic;  // _FactorAW, _FactorAH, _FactorBW, _FactorBH
uniform vec2 u_wrap;    // the material's texture wrap periods; 0: none
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

vec4 SampleMain(vec2 uv) {
#ifdef MOSAIC
  uv = floor(uv * u_mosaic.xy) * u_mosaic.zw;
#endif
#ifdef PALETTE
  int e = int(texture(_MainTex, uv).r * 255.0 + 0.5) + int(_PaletteBase * 256.0 + 0.5);
  ivec2 size = textureSize(_PaletteTex, 0);
  e = clamp(e, 0, size.x * size.y - 1);
  // Rows were uploaded bottom first: entry 0 is in the palette picture's top row.
  return texelFetch(_PaletteTex, ivec2(e % size.x, size.y - 1 - e / size.x), 0);
#else
  return texture(_MainTex, uv);
#endif
}

vec3 Effect(vec3 c) {
  float l = dot(c, vec3(0.299, 0.587, 0.114));
#if EFFECT == 1
  return vec3(l);
#elif EFFECT == 2
  return clamp(vec3(l * 1.07, l * 0.74, l * 0.43), 0.0, 1.0);
#elif EFFECT == 3
  return clamp(vec3(l * 0.98, l * 0.86, l * 0.66) + 0.06, 0.0, 1.0);
#elif EFFECT == 4
  return vec3(1.0) - c;
#else
  return c;
#endif
}

// The coordinates folded into the first period from the left and top edges (v counts
// upwards, so the top is v = 1); past the texture in its period nothing is drawn. Compiled in
// only for materials that wrap, so the others keep their program as it was.
vec2 Wrapped(vec2 uv) {
#ifdef WRAP
  if (u_wrap.x > 0.0) {
    uv.x = mod(uv.x, u_wrap.x);
    if (uv.x >= 1.0) discard;
  }
  if (u_wrap.y > 0.0) {
    float down = mod(1.0 - uv.y, u_wrap.y);
    if (down >= 1.0) discard;
    uv.y = 1.0 - down;
  }
#endif
  return uv;
}

void main() {
  vec4 c = SampleMain(Wrapped(v_uv)) * v_color;
#if EFFECT != 0
  c.rgb = mix(c.rgb, Effect(c.rgb), clamp(_BlendVal, 0.0, 1.0));
#endif
#ifdef TINT
  c *= _Color;
  c.rgb = c.rgb * (1.0 - _BrightnessABS) + _BrightnessOffset;
  c.a *= _AlphaVal;
#endif
#ifdef MASK
  if (c.a < 0.5) discard;
#endif
  o_color = c;
}
)";

// The layout of the vertex buffer, 24 bytes each: five floats, then four colour bytes. Init
// describes these offsets to GL, so a changed field needs its attribute pointer changed as well.
struct Vertex {
  float x, y, z, u, v;
  uint8_t r, g, b, a;
};

// The return after the switch serves a value outside the enum; it also keeps the switch free of a
// default, so compilers can warn about an enumerator left out.
GLenum Factor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

GLenum Compare(CompareFunc c) {
  switch (c) {
    case CompareFunc::Less: return GL_LESS;
    case CompareFunc::Equal: return GL_EQUAL;
    case CompareFunc::LessEqual: return GL_LEQUAL;
    case CompareFunc::NotEqual: return GL_NOTEQUAL;
    case CompareFunc::Always: return GL_ALWAYS;
  }
  return GL_ALWAYS;
}

// Clamps first, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255 instead of
// wrapping round.
uint8_t ToByte(float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Gives 0 on failure, with the shader object already deleted and the driver's message, cut at 2047
// characters, in log. On success log is left untouched.
GLuint Compile(GLenum kind, const std::string& src, std::string* log) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    *log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// An id of 0 marks a variant that failed to build. A location stays -1 when the variant has no
// such uniform, which SetUniforms uses to skip looking up its value.
struct Program {
  GLuint id = 0;
  GLint viewProj = -1, mainST = -1, mainTex = -1, paletteTex = -1, alpha = -1, blendVal = -1, brightAbs = -1,
        brightOfs = -1, paletteBase = -1, color = -1, mosaic = -1, wrap = -1;
};

// What GL holds for one Texture. The owner is weak so that this cache does not keep a texture
// alive; the two version fields remember which contents and which sampler settings were last sent.
// fbo is nonzero only for a render target.
struct GlTexture {
  std::weak_ptr<Texture> owner;
  GLuint id = 0;
  GLuint fbo = 0;
  GLuint depth = 0;
  uint64_t version = 0;
  uint64_t samplerVersion = 0;
};

}  // namespace

// The cached textures are keyed by bare address, which can be reused after a texture dies, so an
// entry counts only while its owner matches. The vertex, index and staging vectors are kept
// between calls just to reuse their memory.
struct GlBackend::Impl {
  std::unordered_map<int, Program> programs;
  std::unordered_map<const Texture*, GlTexture> textures;
  std::shared_ptr<Texture> screens[2];
  std::shared_ptr<Texture> white;
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<uint8_t> staging;
  int drawCalls = 0, uploads = 0;
  unsigned long long presented = 0;

  // Each combination of shader features has its own program, found by a bit key: palette, tint,
  // effect 2 and wrap give 1 + 4 + 0x20 + 0x100 = 0x125. The effect has the four bits from 4 to 7,
  // so a value above 15 would run into the wrap bit. The result is null when the variant cannot be
  // built.
  const Program* ProgramFor(const Shader& sh, bool wrap) {
    int key = (sh.palette ? 1 : 0) | (sh.mosaic ? 2 : 0) | (sh.tint ? 4 : 0) |
              (sh.stencil == StencilUse::Write ? 8 : 0) | (static_cast<int>(sh.effect) << 4) | (wrap ? 0x100 : 0);
    auto it = programs.find(key);
    if (it != programs.end()) return it->second.id ? &it->second : nullptr;
    // The entry goes in before compiling, so a failure leaves id 0 behind and later requests
    // return null at once instead of compiling and logging every frame. References into an
    // unordered_map survive rehashing, so the pointers handed out stay valid as programs are
    // added.
    Program& p = programs[key];
    // The version directive has to come first in the source, so the defines go between it and the
    // shared body.
    std::string defs = "#version 300 es\n";
    if (sh.palette) defs += "#define PALETTE 1\n";
    if (sh.mosaic) defs += "#define MOSAIC 1\n";
    if (sh.tint) defs += "#define TINT 1\n";
    if (sh.stencil == StencilUse::Write) defs += "#define MASK 1\n";
    if (wrap) defs += "#define WRAP 1\n";
    defs += "#define EFFECT " + std::to_string(static_cast<int>(sh.effect)) + "\n";
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexSource, &log);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, defs + kFragmentBody, &log) : 0;
    if (!vs || !fs) {
      LogError("shader " + sh.name + " does not compile: " + log);
      if (vs) glDeleteShader(vs);
      return nullptr;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // GL keeps an attached shader until its program is deleted, so these calls only give up our
    // hold on them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char buf[2048] = {};
      glGetProgramInfoLog(id, sizeof buf, nullptr, buf);
      LogError("shader " + sh.name + " does not link: " + buf);
      glDeleteProgram(id);
      return nullptr;
    }
    p.id = id;
    auto loc = [&](const char* n) { return glGetUniformLocation(id, n); };
    p.viewProj = loc("u_viewProj");
    p.mainST = loc("_MainTex_ST");
    p.mainTex = loc("_MainTex");
    p.paletteTex = loc("_PaletteTex");
    p.alpha = loc("_AlphaVal");
    p.blendVal = loc("_BlendVal");
    p.brightAbs = loc("_BrightnessABS");
    p.brightOfs = loc("_BrightnessOffset");
    p.paletteBase = loc("_PaletteBase");
    p.color = loc("_Color");
    p.mosaic = loc("u_mosaic");
    p.wrap = loc("u_wrap");
    // Sampler units are part of the program's own state and never change here, so they are set
    // once: 0 for the main texture, 1 for the palette. glUniform1i acts on the program in use,
    // hence the call before it.
    glUseProgram(id);
    if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
    if (p.paletteTex >= 0) glUniform1i(p.paletteTex, 1);
    return &p;
  }

  // The GL texture for t, created, uploaded and set up as needed.
  GlTexture& Ensure(const std::shared_ptr<Texture>& t) {
    // On return the texture is bound to whichever unit is active, which BindTexture relies on. A
    // new key gets an empty entry with id 0, and that leads into the creation branch below.
    GlTexture& g = textures[t.get()];
    if (g.id != 0 && g.owner.lock() != t) {  // the address was reused by a new texture
      // Release leaves the old handles in the struct, so it is reset as well; the zero id then
      // makes the storage anew at the new texture's size and format.
      Release(g);
      g = GlTexture{};
    }
    const bool index = t->format() == TextureFormat::Index8, oneByte = t->bytesPerPixel() == 1;
    if (g.id == 0) {
      g.owner = t;
      glGenTextures(1, &g.id);
      glBindTexture(GL_TEXTURE_2D, g.id);
      glTexImage2D(GL_TEXTURE_2D, 0, oneByte ? GL_R8 : GL_RGBA8, t->width(), t->height(), 0,
                   oneByte ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      if (t->format() == TextureFormat::WhiteAlpha8) {
        // Sampled as the white RGBA8 picture it stands for, so no shader needs to know.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
      }
      if (t->isRenderTarget()) {
        // Made while another target may be bound (sampled before drawn into): put it back.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGenFramebuffers(1, &g.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.id, 0);
        if (t->hasDepthStencil()) {
          glGenRenderbuffers(1, &g.depth);
          glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
          glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t->width(), t->height());
          glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
          LogError("render texture " + t->name() + " is not usable as a target");
        // glClear obeys both the scissor box and the colour mask, so a leftover box or a
        // stencil-writing batch could keep the new target from being cleared whole. The scissor
        // switch is put back afterwards; the colour mask is not, and callers set it again.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor) glEnable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        glBindTexture(GL_TEXTURE_2D, g.id);
      }
    }
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.samplerVersion != t->samplerVersion()) {
      // Palette indices must not be blended: a linear filter between entries 10 and 20 would give
      // 15, an unrelated colour. Index textures are therefore sampled nearest whatever filter they
      // ask for.
      GLint filter = (index || t->filter() == FilterMode::Point) ? GL_NEAREST : GL_LINEAR;
      GLint wrap = t->wrap() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      g.samplerVersion = t->samplerVersion();
    }
    // A render target's picture is made by GL itself, so its CPU side is not uploaded over it. For
    // other textures a changed version count triggers the upload.
    if (!t->isRenderTarget() && g.version != t->version()) {
      DirtyRect d = t->TakeDirty();
      // Storage was allocated without data, so the first upload must cover the whole texture even
      // if only part is marked dirty. A new version with no dirty area is also sent whole.
      if (d.empty() || g.version == 0) d = {0, 0, t->width(), t->height()};
      Upload(*t, d);
      g.version = t->version();
    }
    return g;
  }

  // GL rows run bottom to top, so v counts upwards as the meshes expect.
  void Upload(const Texture& t, const DirtyRect& d) {
    // The dirty rectangle excludes x1 and y1, and its rows are turned over on the way. For rows 0
    // to 9 of a 768-row texture, y1 is 10: the first staged row is source row 9, and the block
    // lands at GL row 758.
    const int bpp = t.bytesPerPixel(), w = d.x1 - d.x0, h = d.y1 - d.y0;
    staging.resize(static_cast<size_t>(w) * h * bpp);
    for (int row = 0; row < h; ++row) {
      int srcY = d.y1 - 1 - row;
      std::memcpy(&staging[static_cast<size_t>(row) * w * bpp],
                  &t.pixels()[(static_cast<size_t>(srcY) * t.width() + d.x0) * bpp], static_cast<size_t>(w) * bpp);
    }
    // Staged rows are packed without gaps. GL's default alignment of 4 would expect a one-byte row
    // 3 pixels wide to take 4 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, d.x0, t.height() - d.y1, w, h, bpp == 4 ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE,
                    staging.data());
    ++uploads;
  }

  // The handles are not zeroed, so the caller has to erase or reset the entry afterwards.
  void Release(GlTexture& g) {
    if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
    if (g.depth) glDeleteRenderbuffers(1, &g.depth);
    if (g.id) glDeleteTextures(1, &g.id);
  }

  // Sets blending, depth, stencil and colour mask for a batch without counting on what the batch
  // before it left.
  void ApplyState(const RenderState& s) {
    // Alpha 0.5 drawn twice over an empty target leaves 0.5 and then 0.5 + 0.5 * 0.5 = 0.75,
    // whatever factors the colour uses.
    if (s.blend) {
      glEnable(GL_BLEND);
      // Alpha accumulates as coverage, so a render texture keeps what was drawn into it.
      glBlendFuncSeparate(Factor(s.src), Factor(s.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    // GL writes depth only while the depth test is enabled, so a batch that writes without testing
    // turns it on with a comparison that always passes.
    if (s.depthTest || s.depthWrite) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(s.depthTest ? GL_LEQUAL : GL_ALWAYS);
      glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    switch (s.stencil) {
      case StencilUse::None:
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        break;
      case StencilUse::Test:
        glEnable(GL_STENCIL_TEST);
        // The reference 1 is the value the Write case stores, so Equal draws inside the mask and
        // NotEqual outside it. Testing leaves the stencil as it is, so several batches can use one
        // mask.
        glStencilFunc(Compare(s.stencilCompare), 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        break;
      case StencilUse::Write:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        // Marks the pixels that survive the fragment shader and the depth test. The MASK variant
        // discards alpha below 0.5, so the mask takes the picture's shape and not that of its
        // triangles; colour writes are off meanwhile.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilMask(0xFF);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        break;
    }
  }

  // A null texture is replaced by the white one, so an untextured material shows its vertex
  // colours unchanged.
  void BindTexture(int unit, const std::shared_ptr<Texture>& t) {
    glActiveTexture(GL_TEXTURE0 + unit);
    Ensure(t ? t : white);
  }

  // The program must already be in use, since glUniform calls act on the current one. Values are
  // sent for every batch because materials sharing a program may differ.
  void SetUniforms(const Program& p, const Material& m, const Mat4& vp) {
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, vp.m.data());
    Vec2 s = m.textureScale(), o = m.textureOffset();
    if (p.mainST >= 0) glUniform4f(p.mainST, s.x, s.y, o.x, o.y);
    if (p.wrap >= 0) glUniform2f(p.wrap, m.textureWrap().x, m.textureWrap().y);
    auto f = [&](GLint loc, const char* name) {
      if (loc >= 0) glUniform1f(loc, m.GetFloat(name));
    };
    f(p.alpha, "_AlphaVal");
    f(p.blendVal, "_BlendVal");
    f(p.brightAbs, "_BrightnessABS");
    f(p.brightOfs, "_BrightnessOffset");
    f(p.paletteBase, "_PaletteBase");
    if (p.color >= 0) {
      Color c = m.GetColor("_Color");
      glUniform4f(p.color, c.r, c.g, c.b, c.a);
    }
    if (p.mosaic >= 0) {
      // Unset factors mean blocks of one texel.
      const auto& t = m.mainTexture();
      // For a 64-texel width the defaults are 64 and 1/64, so u = 0.51 becomes floor(32.64) / 64 =
      // 0.5, the left edge of its own texel. Larger blocks come from factors the material sets.
      float w = t ? float(t->width()) : float(kScreenUnitsW), h = t ? float(t->height()) : float(kScreenUnitsH);
      auto g = [&](const char* n, float def) { return m.HasFloat(n) ? m.GetFloat(n) : def; };
      glUniform4f(p.mosaic, g("_FactorAW", w), g("_FactorAH", h), g("_FactorBW", 1 / w), g("_FactorBH", 1 / h));
    }
  }
};

GlBackend::GlBackend() : impl_(std::make_unique<Impl>()) {}

// Deletes GL objects, so the context they were made in must still be current here.
GlBackend::~GlBackend() {
  for (auto& [k, g] : impl_->textures) impl_->Release(g);
  for (auto& [k, p] : impl_->programs)
    if (p.id) glDeleteProgram(p.id);
  if (impl_->vao) glDeleteVertexArrays(1, &impl_->vao);
  if (impl_->vbo) glDeleteBuffers(1, &impl_->vbo);
  if (impl_->ibo) glDeleteBuffers(1, &impl_->ibo);
}

// Makes the screens, the white texture and the vertex setup. A false return fills error if one was
// given; the version check comes before any GL object is made.
bool GlBackend::Init(std::string* error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr || std::strstr(version, "OpenGL ES 3") == nullptr) {
    if (error) *error = std::string("OpenGL ES 3 needed, the context offers ") + (version ? version : "nothing");
    return false;
  }
  Impl& d = *impl_;
  d.white = Texture::Create(1, 1, TextureFormat::Rgba8, "white");
  std::fill(d.white->MutablePixels().begin(), d.white->MutablePixels().end(), uint8_t{255});
  d.screens[0] = Texture::CreateRenderTarget(kScreenUnitsW, kScreenUnitsH, true, "upper screen");
  d.screens[1] = Texture::CreateRenderTarget(kScreenUnitsW, kScreenUnitsH, true, "lower screen");
  // Ensure clears a new target to transparent black; the screens are cleared again with alpha 1,
  // so one that no camera draws to is opaque black.
  for (auto& s : d.screens) {
    GlTexture& g = d.Ensure(s);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glGenVertexArrays(1, &d.vao);
  glGenBuffers(1, &d.vbo);
  glGenBuffers(1, &d.ibo);
  // The vertex array records the index buffer and the attribute pointers, each with the array
  // buffer bound when it is set. The buffers therefore have to be bound before the pointers are
  // described.
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  // Normalized, so the bytes 0 to 255 reach the shader as 0.0 to 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
  glDisable(GL_CULL_FACE);
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(err) + " while setting up";
    return false;
  }
  return true;
}

// Starts the counts for a new frame. A texture that dies during a frame keeps its GL objects until
// this sweep, unless a new one at the same address takes over its entry in Ensure.
void GlBackend::BeginFrame() {
  Impl& d = *impl_;
  d.drawCalls = d.uploads = 0;
  // GL objects of textures nobody holds any more.
  for (auto it = d.textures.begin(); it != d.textures.end();) {
    if (it->second.owner.expired()) {
      d.Release(it->second);
      it = d.textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Clears the camera's viewport, gathers all batches into one vertex and index stream, then draws
// them in order. A pass with an unusable target or an empty viewport does nothing at all, not even
// the clear.
void GlBackend::RenderPass(const CameraPass& pass) {
  Impl& d = *impl_;
  const Camera& cam = *pass.camera;
  const auto& target = cam.targetTexture ? cam.targetTexture : d.screens[cam.screen == Screen::Upper ? 0 : 1];
  GlTexture& tg = d.Ensure(target);
  // Only render targets have a framebuffer, and binding 0 would draw into the window instead.
  if (tg.fbo == 0) return;
  Rect vp = cam.PixelViewport();
  if (vp.width <= 0 || vp.height <= 0) return;
  // The edges are rounded and the size is taken from them, so neighbouring viewports meet without
  // a gap: 0 to 341.33 covers pixels 0 to 341, and the next, up to 682.67, starts at 341 and is
  // 342 wide.
  int x = static_cast<int>(vp.x + 0.5f), w = static_cast<int>(vp.x + vp.width + 0.5f) - x;
  int yTop = static_cast<int>(vp.y + 0.5f), h = static_cast<int>(vp.y + vp.height + 0.5f) - yTop;
  int y = target->height() - (yTop + h);
  glBindFramebuffer(GL_FRAMEBUFFER, tg.fbo);
  glViewport(x, y, w, h);
  // glClear ignores the viewport but honours the scissor box, which keeps the clear from wiping
  // what other cameras drew on the same target.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  if (cam.clear != ClearMode::Nothing) {
    // Clearing also honours the write masks, and an earlier batch may have switched some off.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    // A covered pass skips just the colour clear; depth and stencil are still reset for its own
    // drawing.
    if (cam.clear == ClearMode::Color && !pass.covered) {
      const Color& c = cam.clearColor;  // negative components (a darkened backdrop) show black
      glClearColor(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                   std::clamp(c.a, 0.f, 1.f));
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
  }
  if (pass.batches.empty()) return;

  // Every item's vertices in world space in one stream, so a batch is one call.
  d.vertices.clear();
  d.indices.clear();
  std::vector<std::pair<size_t, size_t>> ranges;  // index offset and count per batch
  for (const Batch& b : pass.batches) {
    size_t first = d.indices.size();
    for (const DrawItem* it : b.items) {
      const Mesh& m = *it->mesh;
      // Checked again as it is read: a post-render hook of an earlier pass may have changed it.
      if (auto err = m.Validate(); !err.empty()) {
        LogError("draw item \"" + it->label + "\" not drawn: its mesh " + m.name + " changed: " + err);
        continue;
      }
      // Mesh indices count from the mesh's own first vertex and have to be shifted in the shared
      // stream: after a mesh of 4 vertices, index 2 of the next becomes 6.
      uint32_t base = static_cast<uint32_t>(d.vertices.size());
      for (size_t i = 0; i < m.positions.size(); ++i) {
        Vec3 p = it->transform.TransformPoint(m.positions[i]);
        Vec2 uv = m.uvs.empty() ? Vec2{} : m.uvs[i];
        Color c = m.colors.empty() ? Color{1, 1, 1, 1} : m.colors[i];
        d.vertices.push_back({p.x, p.y, p.z, uv.x, uv.y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
      }
      for (uint32_t ix : m.indices) d.indices.push_back(base + ix);
    }
    // Recorded even when every item was skipped, because ranges is read with the batch's own index
    // below.
    ranges.emplace_back(first, d.indices.size() - first);
  }
  // Binding the vertex array brings the index buffer back with it, but not the array buffer, which
  // has to be bound separately before the upload.
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glBufferData(GL_ARRAY_BUFFER, d.vertices.size() * sizeof(Vertex), d.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, d.indices.size() * sizeof(uint32_t), d.indices.data(), GL_STREAM_DRAW);

  Mat4 viewProj = cam.ViewProjection();
  for (size_t i = 0; i < pass.batches.size(); ++i) {
    const Batch& b = pass.batches[i];
    const Vec2 wrap = b.material->textureWrap();
    const Program* p = d.ProgramFor(*b.material->shader(), wrap.x > 0 || wrap.y > 0);
    if (p == nullptr || ranges[i].second == 0) continue;
    glUseProgram(p->id);
    d.SetUniforms(*p, *b.material, viewProj);
    // Textures come before ApplyState: Ensure may create a render target here and turn all colour
    // writes on, which would spoil a stencil-only batch if its state were already set.
    d.BindTexture(0, b.material->mainTexture());
    if (b.material->shader()->palette) d.BindTexture(1, b.material->GetTexture("_PaletteTex"));
    d.ApplyState(b.state);
    if (b.scissor) {
      // Target pixels from the top-left; GL counts rows from the bottom.
      const Rect& r = *b.scissor;
      int sx = static_cast<int>(r.x + 0.5f), sw = static_cast<int>(r.x + r.width + 0.5f) - sx;
      int sTop = static_cast<int>(r.y + 0.5f), sh = static_cast<int>(r.y + r.height + 0.5f) - sTop;
      glScissor(sx, target->height() - (sTop + sh), sw, sh);
    } else {
      // Back to the viewport's box, as the previous batch may have set a narrower one.
      glScissor(x, y, w, h);
    }
    // With an index buffer bound, the last argument is a byte offset and not a pointer: a batch
    // starting at index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(ranges[i].second), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(ranges[i].first * sizeof(uint32_t)));
    ++d.drawCalls;
  }
  // A stencil-writing batch at the end would otherwise leave colour writes off for whatever draws
  // next.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_STENCIL_TEST);
}

// Stacks the upper screen above the lower in one picture, 768 rows each. GL returns the bottom row
// first, so row 0 of a screen is copied from row 767 of what was read. The read waits for pending
// drawing to finish.
Image GlBackend::ReadScreens() {
  Impl& d = *impl_;
  Image out(kScreenUnitsW, 2 * kScreenUnitsH);
  std::vector<uint8_t> rows(static_cast<size_t>(kScreenUnitsW) * kScreenUnitsH * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int s = 0; s < 2; ++s) {
    glBindFramebuffer(GL_FRAMEBUFFER, d.Ensure(d.screens[s]).fbo);
    glReadPixels(0, 0, kScreenUnitsW, kScreenUnitsH, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < kScreenUnitsH; ++y)
      std::memcpy(out.Pixel(0, s * kScreenUnitsH + y), &rows[static_cast<size_t>(kScreenUnitsH - 1 - y) * kScreenUnitsW * 4],
                  kScreenUnitsW * 4);
  }
  return out;
}

void GlBackend::PresentTo(int drawableW, int drawableH) {
  Impl& d = *impl_;
  ++d.presented;
  ScreenLayout l = ScreenLayout::Fit(drawableW, drawableH);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // RenderPass leaves the scissor test on, and it would cut both the clear and the blits below.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawableW, drawableH);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.10f, 0.10f, 0.12f, 1);  // the frames beside (or above and below) the screens
  glClear(GL_COLOR_BUFFER_BIT);
  const Rect* rects[2] = {&l.upper, &l.lower};
  for (int s = 0; s < 2; ++s) {
    const Rect& r = *rects[s];
    // Only the read binding changes, so the window stays the draw target for both blits.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.Ensure(d.screens[s]).fbo);
    int x0 = static_cast<int>(r.x + 0.5f), x1 = static_cast<int>(r.x + r.width + 0.5f);
    // Layout rows count down from the top and GL's count up: in a window 900 high, a rectangle at
    // y 0 with height 400 fills GL rows 500 to 900.
    int y1 = drawableH - static_cast<int>(r.y + 0.5f), y0 = drawableH - static_cast<int>(r.y + r.height + 0.5f);
    glBlitFramebuffer(0, 0, kScreenUnitsW, kScreenUnitsH, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Blocks until GL has carried out everything issued so far.
void GlBackend::Finish() { glFinish(); }

int GlBackend::drawCalls() const { return impl_->drawCalls; }
int GlBackend::uploads() const { return impl_->uploads; }
// Counts PresentTo calls over the backend's whole life; BeginFrame resets the other two counts but
// not this one.
unsigned long long GlBackend::presented() const { return impl_->presented; }

}  // namespace plat::render
