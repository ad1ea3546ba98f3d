#include "render/Renderer2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "render/Font.h"
#include "render/Gl.h"
#include "render/GlyphAtlas.h"
#include "render/ShaderProgram.h"
#include "render/Utf8.h"

namespace render {

namespace {

constexpr const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aMode;
uniform vec2 uFramebuffer;
out vec2 vUv;
flat out vec4 vColour;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec2 vMode;
void main() {
  vUv = aUv;
  vColour = aColour;
  vLocal = aLocal;
  vShape = aShape;
  vMode = aMode;
  // Pixels from the top left, Y down, to clip space.
  gl_Position = vec4(aPos.x / uFramebuffer.x * 2.0 - 1.0, 1.0 - aPos.y / uFramebuffer.y * 2.0, 0.0, 1.0);
}
)";

// vLocal is the fragment's offset in pixels from the shape's centre, vShape
// holds the half size, corner radius and fill amount, vMode the kind of
// colour source (solid, RGBA texture, glyph coverage) and the fill method.
constexpr const char* kFs = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColour;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec2 vMode;
uniform sampler2D uTexture;
out vec4 fragColour;
const float TAU = 6.28318530718;
void main() {
  vec4 c = vColour;
  int kind = int(vMode.x + 0.5);
  int method = int(vMode.y + 0.5);
  if (kind == 1) c *= texture(uTexture, vUv);
  else if (kind == 2) c.a *= texture(uTexture, vUv).r;
  vec2 hs = vShape.xy;
  float radius = vShape.z;
  float amount = vShape.w;
  if (radius > 0.0) {
    vec2 q = abs(vLocal) - (hs - vec2(radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (method == 1) {
    if ((vLocal.x + hs.x) / max(2.0 * hs.x, 1e-4) > amount) discard;
  } else if (method == 2) {
    if ((hs.y - vLocal.y) / max(2.0 * hs.y, 1e-4) > amount) discard;
  } else if (method == 3) {
    float a = atan(vLocal.x, -vLocal.y);
    if (a < 0.0) a += TAU;
    if (a / TAU > amount) discard;
  }
  if (c.a <= 0.0) discard;
  fragColour = c;
}
)";

struct Vertex2D {
  glm::vec2 pos;
  glm::vec2 uv;
  glm::vec4 colour;
  glm::vec2 local;
  glm::vec4 shape;
  glm::vec2 mode;
};

enum Kind { kSolid = 0, kTexture = 1, kGlyph = 2 };

// An axis-aligned quad in framebuffer pixels with its attributes at the
// top-left (0) and bottom-right (1) corners; every attribute is linear in x
// and y, so clipping only moves corners.
struct Quad {
  glm::vec2 p0, p1;
  glm::vec2 uv0, uv1;
  glm::vec2 local0, local1;
  Colour colour;
  glm::vec4 shape;
  glm::vec2 mode;
};

bool clipQuad(Quad& q, const Rect& clip) {
  float x0 = std::max(q.p0.x, clip.x);
  float y0 = std::max(q.p0.y, clip.y);
  float x1 = std::min(q.p1.x, clip.right());
  float y1 = std::min(q.p1.y, clip.bottom());
  if (x1 <= x0 || y1 <= y0) return false;
  auto remap = [](float v, float a0, float a1, float b0, float b1) {
    return a1 == a0 ? b0 : b0 + (b1 - b0) * (v - a0) / (a1 - a0);
  };
  Quad c = q;
  c.p0 = {x0, y0};
  c.p1 = {x1, y1};
  c.uv0 = {remap(x0, q.p0.x, q.p1.x, q.uv0.x, q.uv1.x), remap(y0, q.p0.y, q.p1.y, q.uv0.y, q.uv1.y)};
  c.uv1 = {remap(x1, q.p0.x, q.p1.x, q.uv0.x, q.uv1.x), remap(y1, q.p0.y, q.p1.y, q.uv0.y, q.uv1.y)};
  c.local0 = {remap(x0, q.p0.x, q.p1.x, q.local0.x, q.local1.x), remap(y0, q.p0.y, q.p1.y, q.local0.y, q.local1.y)};
  c.local1 = {remap(x1, q.p0.x, q.p1.x, q.local0.x, q.local1.x), remap(y1, q.p0.y, q.p1.y, q.local0.y, q.local1.y)};
  q = c;
  return true;
}

}  // namespace

struct Renderer2D::Impl {
  LogFn log;
  ShaderProgram shader;
  int uFramebuffer = -1;
  int uTexture = -1;
  unsigned vao = 0;
  unsigned vbo = 0;
  Texture white;
  std::unique_ptr<Font> fonts[2];
  std::unique_ptr<GlyphAtlas> atlas;

  bool inFrame = false;
  Size framebuffer;
  CanvasTransform canvas;
  std::vector<Rect> clips;
  std::vector<Vertex2D> vertices;
  unsigned boundTexture = 0;
  FrameStats2D stats;

  void say(const std::string& line) const {
    if (log) log(line);
  }

  const Font* font(FontStyle s) const { return fonts[s == FontStyle::Bold ? 1 : 0].get(); }

  void flush() {
    if (vertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)), vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, boundTexture != 0 ? boundTexture : white.id());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    vertices.clear();
    ++stats.drawCalls;
  }

  void useTexture(unsigned id) {
    if (id == boundTexture) return;
    flush();
    boundTexture = id;
  }

  void emit(Quad q) {
    if (!clipQuad(q, clips.back())) return;
    auto v = [&](glm::vec2 p, glm::vec2 uv, glm::vec2 local) {
      vertices.push_back({p, uv, q.colour, local, q.shape, q.mode});
    };
    const glm::vec2 tr(q.p1.x, q.p0.y), bl(q.p0.x, q.p1.y);
    const glm::vec2 uvTr(q.uv1.x, q.uv0.y), uvBl(q.uv0.x, q.uv1.y);
    const glm::vec2 lTr(q.local1.x, q.local0.y), lBl(q.local0.x, q.local1.y);
    v(q.p0, q.uv0, q.local0);
    v(tr, uvTr, lTr);
    v(q.p1, q.uv1, q.local1);
    v(q.p0, q.uv0, q.local0);
    v(q.p1, q.uv1, q.local1);
    v(bl, uvBl, lBl);
    ++stats.quads;
  }

  Quad shapeQuad(const Rect& canvasRect, Colour colour, float radius, ImageFill fill, Kind kind) const {
    Rect px = canvas.toPixels(canvasRect);
    glm::vec2 half(px.w * 0.5f, px.h * 0.5f);
    float r = std::clamp(radius * canvas.scale(), 0.0f, std::min(half.x, half.y));
    Quad q;
    q.p0 = {px.x, px.y};
    q.p1 = {px.right(), px.bottom()};
    q.uv0 = {0.0f, 0.0f};
    q.uv1 = {1.0f, 1.0f};
    q.local0 = -half;
    q.local1 = half;
    q.colour = colour;
    q.shape = {half.x, half.y, r, std::clamp(fill.amount, 0.0f, 1.0f)};
    q.mode = {static_cast<float>(kind), static_cast<float>(fill.method)};
    return q;
  }
};

Renderer2D::Renderer2D(LogFn log, const FontFiles& fonts) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.log = std::move(log);
  m.shader = ShaderProgram(kVs, kFs);
  if (!m.shader.valid()) m.say("UI renderer disabled, " + m.shader.error());
  m.uFramebuffer = m.shader.uniform("uFramebuffer");
  m.uTexture = m.shader.uniform("uTexture");

  const std::string* paths[2] = {&fonts.regular, &fonts.bold};
  for (int i = 0; i < 2; ++i) {
    std::string error;
    m.fonts[i] = Font::load(*paths[i], error);
    if (!m.fonts[i]) m.say("Font not loaded, its text will not show: " + error);
  }
  m.atlas = std::make_unique<GlyphAtlas>();

  PixelImage white(1, 1);
  white.set(0, 0, {255, 255, 255, 255});
  m.white = Texture(white);

  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
  auto attribute = [](GLuint index, GLint count, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex2D, pos));
  attribute(1, 2, offsetof(Vertex2D, uv));
  attribute(2, 4, offsetof(Vertex2D, colour));
  attribute(3, 2, offsetof(Vertex2D, local));
  attribute(4, 4, offsetof(Vertex2D, shape));
  attribute(5, 2, offsetof(Vertex2D, mode));
  glBindVertexArray(0);
}

Renderer2D::~Renderer2D() {
  glDeleteBuffers(1, &impl_->vbo);
  glDeleteVertexArrays(1, &impl_->vao);
}

bool Renderer2D::ready() const { return impl_->shader.valid(); }
bool Renderer2D::hasFont(FontStyle style) const { return impl_->font(style) != nullptr; }
const CanvasTransform& Renderer2D::canvas() const { return impl_->canvas; }
const FrameStats2D& Renderer2D::stats() const { return impl_->stats; }

void Renderer2D::begin(Size framebuffer, CanvasScaling scaling) {
  Impl& m = *impl_;
  m.inFrame = true;
  m.framebuffer = framebuffer;
  m.canvas = CanvasTransform(framebuffer, scaling);
  m.clips.assign(1, Rect{0.0f, 0.0f, static_cast<float>(framebuffer.width), static_cast<float>(framebuffer.height)});
  m.vertices.clear();
  m.boundTexture = 0;
  m.stats = {};
  if (!ready()) return;

  glViewport(0, 0, std::max(framebuffer.width, 0), std::max(framebuffer.height, 0));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  m.shader.use();
  glUniform2f(m.uFramebuffer, static_cast<float>(std::max(framebuffer.width, 1)),
              static_cast<float>(std::max(framebuffer.height, 1)));
  glUniform1i(m.uTexture, 0);
  glBindVertexArray(m.vao);
}

void Renderer2D::clear(Colour colour) {
  Impl& m = *impl_;
  if (!m.inFrame) return;
  m.flush();
  glClearColor(colour.r, colour.g, colour.b, colour.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDepthMask(GL_FALSE);
}

void Renderer2D::fillRect(const Rect& rect, Colour colour, float cornerRadius) {
  drawImage(rect, nullptr, colour, {}, cornerRadius);
}

void Renderer2D::drawImage(const Rect& rect, const Texture* texture, Colour tint, ImageFill fill,
                           float cornerRadius) {
  Impl& m = *impl_;
  if (!m.inFrame || !ready() || rect.empty()) return;
  if (fill.method != FillMethod::None && fill.amount <= 0.0f) return;
  bool textured = texture != nullptr && texture->valid();
  if (textured) m.useTexture(texture->id());
  m.emit(m.shapeQuad(rect, tint, cornerRadius, fill, textured ? kTexture : kSolid));
}

void Renderer2D::drawText(const Rect& rect, std::string_view utf8, const TextStyle& style) {
  Impl& m = *impl_;
  const Font* font = m.font(style.font);
  if (!m.inFrame || !ready() || font == nullptr || utf8.empty() || rect.empty() || style.size <= 0.0f) return;

  // Laid out at the size the glyphs are drawn at, so that advances and
  // bitmaps agree; a quarter pixel is the finest size step kept apart.
  const float pixelSize = std::max(std::round(style.size * m.canvas.scale() * 4.0f) / 4.0f, 1.0f);
  Rect box = m.canvas.toPixels(rect);
  TextBlockStyle block{pixelSize, style.horizontal, style.vertical, style.wrap, style.lineSpacing};
  TextLayout layout = layoutText(*font, decodeUtf8(utf8), block, box);

  m.clips.push_back(m.clips.back().intersect(box));
  const int fontId = style.font == FontStyle::Bold ? 1 : 0;
  for (const PlacedGlyph& g : layout.glyphs) {
    auto entry = m.atlas->find(*font, fontId, pixelSize, g.glyph);
    if (!entry) {
      m.flush();
      m.atlas->clear();
      entry = m.atlas->find(*font, fontId, pixelSize, g.glyph);
      if (!entry) continue;
    }
    if (entry->width == 0) continue;
    m.useTexture(m.atlas->texture().id());
    glm::vec2 p0(std::round(g.pen.x) + entry->left, std::round(g.pen.y) + entry->top);
    Quad q;
    q.p0 = p0;
    q.p1 = p0 + glm::vec2(entry->width, entry->height);
    q.uv0 = entry->uv0;
    q.uv1 = entry->uv1;
    q.local0 = q.local1 = glm::vec2(0.0f);
    q.colour = style.colour;
    q.shape = {0.0f, 0.0f, 0.0f, 1.0f};
    q.mode = {static_cast<float>(kGlyph), static_cast<float>(FillMethod::None)};
    m.emit(q);
  }
  m.clips.pop_back();
}

glm::vec2 Renderer2D::measureText(std::string_view utf8, const TextStyle& style, float maxWidth) const {
  const Font* font = impl_->font(style.font);
  if (font == nullptr) return {0.0f, 0.0f};
  TextBlockStyle block{style.size, HAlign::Left, VAlign::Top, style.wrap && maxWidth > 0.0f, style.lineSpacing};
  return layoutText(*font, decodeUtf8(utf8), block, Rect{0.0f, 0.0f, maxWidth, 0.0f}).size;
}

void Renderer2D::pushClip(const Rect& rect) {
  Impl& m = *impl_;
  if (!m.inFrame) return;
  m.clips.push_back(m.clips.back().intersect(m.canvas.toPixels(rect)));
}

void Renderer2D::popClip() {
  Impl& m = *impl_;
  if (m.clips.size() > 1) m.clips.pop_back();
}

void Renderer2D::end() {
  Impl& m = *impl_;
  if (!m.inFrame) return;
  m.inFrame = false;
  if (!ready()) return;
  m.flush();
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace render
