// The interface renderer.
//
// Sections:
//   1. Shaders: one source, compiled in a variant per colour source and shape
//   2. Quads: corners, attributes and clipping
//   3. Recording: quads in batches; an opaque full-screen quad drops what came
//      before it, see-through ones (fades) are laid over it instead of drawn
//   4. Submitting: the frame's vertices sent once, then a draw per batch
//   5. The public calls
#include "render/Renderer2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "render/Font.h"
#include "render/Gl.h"
#include "render/GlyphAtlas.h"
#include "render/ShaderProgram.h"
#include "render/TextBlocks.h"
#include "render/Utf8.h"

namespace render {

namespace {

// --- 1. Shaders ------------------------------------------------------------------
//
// Software rendering pays for every value passed on to the fragments and for
// every instruction run on them, taken or not, so each kind of quad has a
// program of its own: a solid rectangle passes one flat colour and writes it;
// an image adds its texture coordinates and a fetch; text a coverage fetch;
// only quads with rounded corners or a fill (SHAPED) pay for the distance
// and fill maths.

constexpr const char* kVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in float aFill;
layout(location = 6) in vec3 aAdd;
layout(location = 7) in vec4 aRim;
uniform vec2 uFramebuffer;
flat out vec4 vColour;
#ifdef IMAGE
flat out vec3 vAdd;
#endif

#if defined(IMAGE) || defined(COVERAGE) || defined(OUTLINED)
out vec2 vUv;
#endif
#ifdef OUTLINED
flat out vec4 vRim;
#endif
#ifdef SHAPED
out vec2 vLocal;
flat out vec4 vShape;
flat out int vFill;
#endif
void main() {
  vColour = aColour;
#if defined(IMAGE) || defined(COVERAGE) || defined(OUTLINED)
  vUv = aUv;
#endif
#ifdef OUTLINED
  vRim = aRim;
#endif
#ifdef IMAGE
  vAdd = aAdd;
#endif

#ifdef SHAPED
  vLocal = aLocal;
  vShape = aShape;
  vFill = int(aFill + 0.5);
#endif
  // Pixels from the top left, Y down, to clip space.
  gl_Position = vec4(aPos.x / uFramebuffer.x * 2.0 - 1.0, 1.0 - aPos.y / uFramebuffer.y * 2.0, 0.0, 1.0);
}
)";

// vLocal is the fragment's offset in pixels from the shape's centre, vShape
// holds the half size, corner radius and fill amount, vFill the fill method;
// vAdd is added to an image's colour (a veil laid over it, see takeVeil);
// an outlined text has its rim's colour in vRim, how much its rim covers
// (its opacity included) in the first channel and its own coverage in the
// second, and comes out as the text over its rim (un-premultiplied for the
// blending all quads share).
constexpr const char* kFs = R"(
flat in vec4 vColour;
#if defined(IMAGE) || defined(COVERAGE) || defined(OUTLINED)
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef OUTLINED
flat in vec4 vRim;
#endif
#ifdef IMAGE
flat in vec3 vAdd;
#endif

#ifdef SHAPED
in vec2 vLocal;
flat in vec4 vShape;
flat in int vFill;
const float TAU = 6.28318530718;
#endif
out vec4 fragColour;
void main() {
  vec4 c = vColour;
#ifdef IMAGE
  c *= texture(uTexture, vUv);
  c.rgb += vAdd;
#endif
#ifdef COVERAGE
  c.a *= texture(uTexture, vUv).r;
#endif
#ifdef OUTLINED
  vec2 cover = texture(uTexture, vUv).rg;
  float fill = c.a * cover.g;
  float rim = cover.r * (1.0 - fill);
  c.a = fill + rim;
  if (c.a <= 0.0) discard;
  c.rgb = (c.rgb * fill + vRim.rgb * rim) / c.a;
#endif
#ifdef SHAPED
  vec2 hs = vShape.xy;
  float radius = vShape.z;
  float amount = vShape.w;
  if (radius > 0.0) {
    vec2 q = abs(vLocal) - (hs - vec2(radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (vFill == 1) {
    if ((vLocal.x + hs.x) / max(2.0 * hs.x, 1e-4) > amount) discard;
  } else if (vFill == 2) {
    if ((hs.y - vLocal.y) / max(2.0 * hs.y, 1e-4) > amount) discard;
  } else if (vFill == 3) {
    float a = atan(vLocal.x, -vLocal.y);
    if (a < 0.0) a += TAU;
    if (a / TAU > amount) discard;
  }
#endif
#if defined(COVERAGE) || defined(SHAPED)
  if (c.a <= 0.0) discard;
#endif
  fragColour = c;
}
)";

// Where a quad's colour comes from.
enum class Source { Colour, Image, Coverage, Outlined };

// A program per source, plain and shaped.
constexpr int kVariants = 8;
int variantOf(Source source, bool shaped) { return static_cast<int>(source) * 2 + (shaped ? 1 : 0); }

std::string definesOf(int variant) {
  std::string defines;
  if (variant / 2 == static_cast<int>(Source::Image)) defines += "#define IMAGE\n";
  if (variant / 2 == static_cast<int>(Source::Coverage)) defines += "#define COVERAGE\n";
  if (variant / 2 == static_cast<int>(Source::Outlined)) defines += "#define OUTLINED\n";
  if (variant % 2 == 1) defines += "#define SHAPED\n";
  return defines;
}

struct Program {
  ShaderProgram program;
  int framebuffer = -1;
  int texture = -1;
};

// --- 2. Quads --------------------------------------------------------------------

struct Vertex2D {
  glm::vec2 pos;
  glm::vec2 uv;
  glm::vec4 colour;
  glm::vec2 local;
  glm::vec4 shape;
  float fill;
  glm::vec3 add;
  glm::vec4 rim;  // an outlined text's rim colour
};

// An axis-aligned quad in framebuffer pixels with its attributes at the
// top-left (0) and bottom-right (1) corners; every attribute is linear in x
// and y, so clipping only moves corners.
struct Quad {
  glm::vec2 p0, p1;
  glm::vec2 uv0, uv1;
  glm::vec2 local0, local1;
  Colour colour;
  glm::vec4 shape{0.0f, 0.0f, 0.0f, 1.0f};
  FillMethod fill = FillMethod::None;
  Source source = Source::Colour;
  unsigned texture = 0;
  Colour rim{0.0f};

  bool shaped() const { return shape.z > 0.0f || fill != FillMethod::None; }
  bool solid() const { return source == Source::Colour && !shaped(); }
  bool covers(Size fb) const { return p0.x <= 0.0f && p0.y <= 0.0f && p1.x >= fb.width && p1.y >= fb.height; }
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

// Consecutive quads with the same program, texture and blending, or a clear.
struct Batch {
  int variant = 0;
  unsigned texture = 0;
  bool blend = true;  // off for opaque solid quads, which then cost a plain write
  int first = 0;
  int count = 0;
  bool clear = false;
  Colour clearColour{0.0f};
};

constexpr int kQuadVertices = 6;

// Quads of one kind that can be drawn together (see regroup).
struct Group {
  int batch = 0;           // whose kind it is
  std::vector<int> quads;  // their first vertices
};

}  // namespace

struct Renderer2D::Impl {
  LogFn log;
  std::array<Program, kVariants> programs;
  bool ready = false;
  unsigned vao = 0;
  unsigned vbo = 0;
  std::unique_ptr<Font> fonts[2];
  std::unique_ptr<GlyphAtlas> atlas;
  TextBlocks blocks;
  // Atlases that filled up during this frame: their glyphs are still to be
  // drawn, so they live until the frame has been sent.
  std::vector<std::unique_ptr<GlyphAtlas>> fullAtlases;

  bool inFrame = false;
  Size framebuffer;
  CanvasTransform canvas;
  std::vector<Rect> clips;
  // Turns of what is drawn, in framebuffer pixels (columns of a 2D affine map).
  std::vector<glm::mat3> turns;
  std::vector<Vertex2D> vertices;
  std::vector<Vertex2D> spareVertices;  // where dropVeilQuads and regroup copy to, kept to spare allocations
  std::vector<Group> spareGroups;
  std::vector<Batch> spareBatches;
  std::vector<Batch> batches;
  // The first vertex of each see-through solid quad over the whole
  // framebuffer (a fade), in order; see takeVeil.
  std::vector<int> veils;
  std::vector<Source> sources;  // of each quad recorded, by its first vertex / 6
  std::vector<Rect> opaque;     // see opaqueRects
  bool hidesBelow = false;
  FrameStats2D stats;

  void say(const std::string& line) const {
    if (log) log(line);
  }

  const Font* font(FontStyle s) const { return fonts[s == FontStyle::Bold ? 1 : 0].get(); }

  // --- 3. Recording --------------------------------------------------------------

  void emit(Quad q) {
    if (!clipQuad(q, clips.back())) return;
    const bool solid = q.solid();
    const bool turned = turns.size() > 1;
    if (solid && !turned && q.colour.a >= 1.0f && q.covers(framebuffer)) {
      // Nothing recorded so far can show through.
      vertices.clear();
      batches.clear();
      veils.clear();
      sources.clear();
      opaque.clear();
      stats.quads = 0;
      hidesBelow = true;
    }
    if (solid && !turned && q.colour.a >= 1.0f) opaque.push_back({q.p0.x, q.p0.y, q.p1.x - q.p0.x, q.p1.y - q.p0.y});
    if (solid && !turned && q.colour.a < 1.0f && q.covers(framebuffer))
      veils.push_back(static_cast<int>(vertices.size()));
    const int variant = variantOf(q.source, q.shaped());
    const unsigned texture = q.source == Source::Colour ? 0u : q.texture;
    const bool blend = !(solid && q.colour.a >= 1.0f);
    if (batches.empty() || batches.back().clear || batches.back().variant != variant ||
        batches.back().texture != texture || batches.back().blend != blend) {
      batches.push_back({variant, texture, blend, static_cast<int>(vertices.size()), 0, false, {}});
    }
    const glm::mat3& turn = turns.back();
    auto v = [&](glm::vec2 p, glm::vec2 uv, glm::vec2 local) {
      if (turned) p = glm::vec2(turn * glm::vec3(p, 1.0f));
      vertices.push_back({p, uv, q.colour, local, q.shape, static_cast<float>(q.fill), glm::vec3(0.0f), q.rim});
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
    batches.back().count += kQuadVertices;
    sources.push_back(q.source);
    ++stats.quads;
  }

  // Lays the veil (colour, strength in alpha) over the quads recorded
  // before vertex `end`: drawing them veiled then drawing nothing gives what
  // drawing them and then the veil over them gives, blended or not.
  void veilQuadsBefore(int end, Colour veil) {
    const glm::vec3 add = glm::vec3(veil) * veil.a;
    const float keep = 1.0f - veil.a;
    for (int v = 0; v < end; ++v) {
      Vertex2D& x = vertices[static_cast<std::size_t>(v)];
      const Source source = sources[static_cast<std::size_t>(v / kQuadVertices)];
      if (source == Source::Image) {
        // Its colour is the tint times the texture, plus the add.
        x.colour = Colour(glm::vec3(x.colour) * keep, x.colour.a);
        x.add = x.add * keep + add;
      } else {
        x.colour = Colour(glm::vec3(x.colour) * keep + add, x.colour.a);
        if (source == Source::Outlined) x.rim = Colour(glm::vec3(x.rim) * keep + add, x.rim.a);
      }
    }
  }

  // The vertices and batches without the veils' quads.
  void dropVeilQuads() {
    std::vector<Vertex2D>& kept = spareVertices;
    kept.clear();
    std::size_t nextVeil = 0;
    for (Batch& b : batches) {
      if (b.clear) continue;
      const int first = static_cast<int>(kept.size());
      for (int v = b.first; v < b.first + b.count; v += kQuadVertices) {
        if (nextVeil < veils.size() && veils[nextVeil] == v) {
          ++nextVeil;
          --stats.quads;
          continue;
        }
        kept.insert(kept.end(), vertices.begin() + v, vertices.begin() + v + kQuadVertices);
      }
      b.first = first;
      b.count = static_cast<int>(kept.size()) - first;
    }
    std::swap(vertices, kept);
    veils.clear();
  }

  Quad shapeQuad(const Rect& canvasRect, Colour colour, float radius, ImageFill fill) const {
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
    q.fill = fill.method;
    return q;
  }

  // --- 4. Submitting -------------------------------------------------------------

  // Quads that do not overlap may be drawn in either order, so each goes
  // into the first batch of its kind after the last batch holding a quad it
  // overlaps: runs that the interface's order splits (a button, its label,
  // the next button, ...) join, and each draw costs the driver time.
  void regroup() {
    // Kept from frame to frame with their vectors: only the first `used` count.
    std::vector<Group>& groups = spareGroups;
    std::size_t used = 0;
    const std::size_t firstQuadBatch = !batches.empty() && batches.front().clear ? 1 : 0;
    // A quad's box: its corners' least and greatest (a turned quad's first
    // and third corners are not those).
    auto box = [&](int q) {
      glm::vec2 lo = vertices[static_cast<std::size_t>(q)].pos, hi = lo;
      for (int i = 1; i < kQuadVertices; ++i) {
        lo = glm::min(lo, vertices[static_cast<std::size_t>(q + i)].pos);
        hi = glm::max(hi, vertices[static_cast<std::size_t>(q + i)].pos);
      }
      return std::pair{lo, hi};
    };
    auto overlaps = [&](int a, int b) {
      const auto [a0, a1] = box(a);
      const auto [b0, b1] = box(b);
      return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y;
    };
    auto sameKind = [&](const Batch& x, const Batch& y) {
      return x.variant == y.variant && x.texture == y.texture && x.blend == y.blend;
    };
    for (std::size_t bi = firstQuadBatch; bi < batches.size(); ++bi) {
      const Batch& b = batches[bi];
      for (int q = b.first; q < b.first + b.count; q += kQuadVertices) {
        int after = -1;
        for (int g = static_cast<int>(used) - 1; g >= 0 && after < 0; --g) {
          for (int other : groups[static_cast<std::size_t>(g)].quads) {
            if (overlaps(q, other)) {
              after = g;
              break;
            }
          }
        }
        std::size_t g = static_cast<std::size_t>(after + 1);
        while (g < used && !sameKind(batches[static_cast<std::size_t>(groups[g].batch)], b)) ++g;
        if (g == used) {
          if (used == groups.size()) groups.emplace_back();
          groups[used].batch = static_cast<int>(bi);
          groups[used].quads.clear();
          ++used;
        }
        groups[g].quads.push_back(q);
      }
    }
    std::vector<Vertex2D>& ordered = spareVertices;
    ordered.clear();
    std::vector<Batch>& regrouped = spareBatches;
    regrouped.clear();
    if (firstQuadBatch == 1) regrouped.push_back(batches.front());
    for (std::size_t i = 0; i < used; ++i) {
      const Group& g = groups[i];
      Batch b = batches[static_cast<std::size_t>(g.batch)];
      b.first = static_cast<int>(ordered.size());
      for (int q : g.quads) ordered.insert(ordered.end(), vertices.begin() + q, vertices.begin() + q + kQuadVertices);
      b.count = static_cast<int>(ordered.size()) - b.first;
      regrouped.push_back(b);
    }
    std::swap(vertices, ordered);
    std::swap(batches, regrouped);
  }

  void submit() {
    if (batches.empty()) return;
    regroup();
    glViewport(0, 0, std::max(framebuffer.width, 0), std::max(framebuffer.height, 0));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    bool blending = false;
    glDisable(GL_BLEND);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)), vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    const Program* current = nullptr;
    for (const Batch& b : batches) {
      if (b.clear) {
        glClearColor(b.clearColour.r, b.clearColour.g, b.clearColour.b, b.clearColour.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        continue;
      }
      if (b.count == 0) continue;
      const Program& p = programs[static_cast<std::size_t>(b.variant)];
      if (current != &p) {
        current = &p;
        p.program.use();
        glUniform2f(p.framebuffer, static_cast<float>(std::max(framebuffer.width, 1)),
                    static_cast<float>(std::max(framebuffer.height, 1)));
        glUniform1i(p.texture, 0);
      }
      if (b.texture != 0) glBindTexture(GL_TEXTURE_2D, b.texture);
      if (b.blend != blending) {
        blending = b.blend;
        blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      }
      glDrawArrays(GL_TRIANGLES, b.first, b.count);
      ++stats.drawCalls;
    }
    vertices.clear();
    batches.clear();
    sources.clear();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
  }
};

// --- 5. The public calls -------------------------------------------------------------

Renderer2D::Renderer2D(LogFn log, const FontFiles& fonts) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.log = std::move(log);
  m.ready = true;
  for (int v = 0; v < kVariants; ++v) {
    Program& p = m.programs[static_cast<std::size_t>(v)];
    p.program = ShaderProgram(kVs, kFs, definesOf(v));
    if (!p.program.valid()) {
      if (m.ready) m.say("UI renderer disabled, " + p.program.error());
      m.ready = false;
    }
    p.framebuffer = p.program.uniform("uFramebuffer");
    p.texture = p.program.uniform("uTexture");
  }

  const std::string* paths[2] = {&fonts.regular, &fonts.bold};
  for (int i = 0; i < 2; ++i) {
    std::string error;
    m.fonts[i] = Font::load(*paths[i], error);
    if (!m.fonts[i]) m.say("Font not loaded, its text will not show: " + error);
  }
  m.atlas = std::make_unique<GlyphAtlas>();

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
  attribute(5, 1, offsetof(Vertex2D, fill));
  attribute(6, 3, offsetof(Vertex2D, add));
  attribute(7, 4, offsetof(Vertex2D, rim));
  glBindVertexArray(0);
}

Renderer2D::~Renderer2D() {
  glDeleteBuffers(1, &impl_->vbo);
  glDeleteVertexArrays(1, &impl_->vao);
}

bool Renderer2D::ready() const { return impl_->ready; }
bool Renderer2D::hasFont(FontStyle style) const { return impl_->font(style) != nullptr; }
const CanvasTransform& Renderer2D::canvas() const { return impl_->canvas; }
const FrameStats2D& Renderer2D::stats() const { return impl_->stats; }

void Renderer2D::begin(Size framebuffer, CanvasScaling scaling) {
  Impl& m = *impl_;
  m.inFrame = true;
  m.framebuffer = framebuffer;
  m.canvas = CanvasTransform(framebuffer, scaling);
  m.clips.assign(1, Rect{0.0f, 0.0f, static_cast<float>(framebuffer.width), static_cast<float>(framebuffer.height)});
  m.turns.assign(1, glm::mat3(1.0f));
  m.vertices.clear();
  m.batches.clear();
  m.fullAtlases.clear();
  m.blocks.beginFrame();
  m.veils.clear();
  m.sources.clear();
  m.opaque.clear();
  m.hidesBelow = false;
  m.stats = {};
}

void Renderer2D::clear(Colour colour) {
  Impl& m = *impl_;
  if (!m.inFrame) return;
  m.vertices.clear();
  m.batches.clear();
  m.veils.clear();
  m.sources.clear();
  m.opaque.clear();
  m.stats.quads = 0;
  m.hidesBelow = true;
  Batch b;
  b.clear = true;
  b.clearColour = colour;
  m.batches.push_back(b);
}

void Renderer2D::fillRect(const Rect& rect, Colour colour, float cornerRadius) {
  drawImage(rect, nullptr, colour, {}, cornerRadius);
}

void Renderer2D::drawImage(const Rect& rect, const Texture* texture, Colour tint, ImageFill fill,
                           float cornerRadius) {
  Impl& m = *impl_;
  if (!m.inFrame || !ready() || rect.empty() || tint.a <= 0.0f) return;
  if (fill.method != FillMethod::None && fill.amount <= 0.0f) return;
  if (fill.method != FillMethod::None && fill.amount >= 1.0f) fill.method = FillMethod::None;
  Quad q = m.shapeQuad(rect, tint, cornerRadius, fill);
  if (texture != nullptr && texture->valid()) {
    q.source = Source::Image;
    q.texture = texture->id();
  }
  m.emit(q);
}

void Renderer2D::drawText(const Rect& rect, std::string_view utf8, const TextStyle& style) {
  Impl& m = *impl_;
  const Font* font = m.font(style.font);
  if (!m.inFrame || !ready() || font == nullptr || utf8.empty() || rect.empty() || style.size <= 0.0f ||
      style.colour.a <= 0.0f)
    return;

  // Laid out at the size the glyphs are drawn at, so that advances and
  // bitmaps agree; a quarter pixel is the finest size step kept apart.
  // Glyphs sit at whole pixels from the box's corner less its fraction of a
  // pixel, so the same text moved by whole pixels looks the same.
  const float pixelSize = std::max(std::round(style.size * m.canvas.scale() * 4.0f) / 4.0f, 1.0f);
  const Rect box = m.canvas.toPixels(rect);
  const glm::vec2 corner(std::floor(box.x), std::floor(box.y));
  const TextBlockStyle block{pixelSize, style.horizontal, style.vertical, style.wrap, style.lineSpacing};
  const int fontId = style.font == FontStyle::Bold ? 1 : 0;
  const bool outlined = style.outline.a > 0.0f && style.outlineWidth > 0.0f;
  const TextBlocks::Key key{utf8,
                            fontId,
                            pixelSize,
                            block,
                            {box.w, box.h},
                            {box.x - corner.x, box.y - corner.y},
                            outlined ? style.outlineWidth * m.canvas.scale() : 0.0f,
                            outlined ? style.outline.a : 1.0f};

  // An outline may reach out of the box by its width.
  const float reach = key.rim;
  m.clips.push_back(m.clips.back().intersect({box.x - reach, box.y - reach, box.w + 2 * reach, box.h + 2 * reach}));
  auto emit = [&](glm::vec2 p0, glm::vec2 size, glm::vec2 uv0, glm::vec2 uv1, unsigned texture, Colour colour,
                  Source source) {
    Quad q;
    q.p0 = p0;
    q.p1 = p0 + size;
    q.uv0 = uv0;
    q.uv1 = uv1;
    q.local0 = q.local1 = glm::vec2(0.0f);
    q.colour = colour;
    q.source = source;
    q.texture = texture;
    q.rim = style.outline;
    m.emit(q);
  };
  if (const TextBlocks::Block* b = m.blocks.find(key, *font)) {
    if (b->size.x > 0.0f) {
      emit(corner + b->offset, b->size, b->uv0, b->uv1, b->texture, style.colour,
           outlined ? Source::Outlined : Source::Coverage);
    }
    m.clips.pop_back();
    return;
  }
  // Glyph by glyph: the text laid out in a box at `at` (whole pixels) plus `fraction`.
  const std::u32string text = decodeUtf8(utf8);
  auto glyphs = [&](glm::vec2 at, glm::vec2 fraction, Colour colour) {
    const TextLayout layout = layoutText(*font, text, block, Rect{fraction.x, fraction.y, box.w, box.h});
    for (const PlacedGlyph& g : layout.glyphs) {
      auto entry = m.atlas->find(*font, fontId, pixelSize, g.glyph);
      if (!entry) {
        // Full: glyphs already recorded keep the full atlas until the frame is sent.
        m.fullAtlases.push_back(std::move(m.atlas));
        m.atlas = std::make_unique<GlyphAtlas>();
        entry = m.atlas->find(*font, fontId, pixelSize, g.glyph);
        if (!entry) continue;
      }
      if (entry->width == 0) continue;
      const glm::vec2 p0 = at + glm::vec2(std::round(g.pen.x) + entry->left, std::round(g.pen.y) + entry->top);
      emit(p0, glm::vec2(entry->width, entry->height), entry->uv0, entry->uv1, m.atlas->texture().id(), colour,
           Source::Coverage);
    }
  };
  if (outlined) {
    // The rim: the text in the outline's colour, shifted all round.
    for (const glm::vec2 o : TextBlocks::rimOffsets(key.rim)) {
      const glm::vec2 shifted = key.fraction + o;
      const glm::vec2 whole = glm::floor(shifted);
      glyphs(corner + whole, shifted - whole, style.outline);
    }
  }
  glyphs(corner, key.fraction, style.colour);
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

void Renderer2D::pushTurn(glm::vec2 pivot, float degrees) {
  Impl& m = *impl_;
  // Turning anticlockwise on a screen whose Y runs down.
  const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  const glm::vec2 p = m.canvas.toPixels(pivot);
  glm::mat3 turn(1.0f);
  turn[0] = glm::vec3(c, -s, 0.0f);
  turn[1] = glm::vec3(s, c, 0.0f);
  turn[2] = glm::vec3(p - glm::vec2(c * p.x + s * p.y, -s * p.x + c * p.y), 1.0f);
  m.turns.push_back(m.turns.back() * turn);
}

void Renderer2D::popTurn() {
  Impl& m = *impl_;
  if (m.turns.size() > 1) m.turns.pop_back();
}

bool Renderer2D::hidesWhatIsBelow() const { return impl_->hidesBelow; }

std::span<const Rect> Renderer2D::opaqueRects() const { return impl_->opaque; }

std::optional<Colour> Renderer2D::takeVeil() {
  Impl& m = *impl_;
  if (m.veils.empty()) return std::nullopt;
  // Each veil lies over everything recorded before it; several in a row
  // make one: keep what the first leaves, then what the next leaves of that.
  glm::vec3 add(0.0f);
  float keep = 1.0f;
  for (int at : m.veils) {
    const Colour veil = m.vertices[static_cast<std::size_t>(at)].colour;
    m.veilQuadsBefore(at, veil);
    if (Batch& first = m.batches.front(); first.clear) {
      first.clearColour = Colour(glm::mix(glm::vec3(first.clearColour), glm::vec3(veil), veil.a), first.clearColour.a);
    }
    add = add * (1.0f - veil.a) + glm::vec3(veil) * veil.a;
    keep *= 1.0f - veil.a;
  }
  m.dropVeilQuads();
  const float strength = 1.0f - keep;
  return Colour(strength > 0.0f ? add / strength : glm::vec3(0.0f), strength);
}

void Renderer2D::end() {
  Impl& m = *impl_;
  if (!m.inFrame) return;
  m.inFrame = false;
  if (!ready()) return;
  m.submit();
  m.fullAtlases.clear();
}

}  // namespace render
