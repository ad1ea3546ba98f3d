#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "render/Canvas.h"
#include "render/TextLayout.h"
#include "render/Texture.h"
#include "render/Types.h"

namespace render {

// How much of an image shows: Horizontal fills from the left, Vertical from
// the bottom, Radial clockwise from twelve o'clock. amount runs 0..1.
enum class FillMethod { None, Horizontal, Vertical, Radial };

struct ImageFill {
  FillMethod method = FillMethod::None;
  float amount = 1.0f;
};

enum class FontStyle { Regular, Bold };

struct TextStyle {
  FontStyle font = FontStyle::Regular;
  // Em size in reference-canvas pixels.
  float size = 24.0f;
  Colour colour{1.0f};
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
  bool wrap = false;
  float lineSpacing = 1.0f;
  // A rim around every letter in this colour (none while see-through), so
  // the text reads on any ground; its width in reference-canvas pixels.
  Colour outline{0.0f};
  float outlineWidth = 2.0f;
};

struct FontFiles {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

struct FrameStats2D {
  int quads = 0;
  int drawCalls = 0;
};

// Draws the UI over the 3D view: rectangles, images and text, all placed in
// reference-canvas units (1280x720, origin top left, Y down; see
// CanvasTransform for how that maps to the window). Calls between begin()
// and end() only record; end() sends the frame, in order, with one draw per
// run of quads of the same kind and texture, so the caller may draw the 3D
// view after recording the UI and before end(). Textures passed in must live
// until end(). Needs a current OpenGL 3.3 context.
class Renderer2D {
 public:
  explicit Renderer2D(LogFn log = {}, const FontFiles& fonts = {});
  ~Renderer2D();
  Renderer2D(const Renderer2D&) = delete;
  Renderer2D& operator=(const Renderer2D&) = delete;

  // False when the shader could not be built (the reason went to the log).
  bool ready() const;
  // A face that failed to load is logged once and its text draws nothing.
  bool hasFont(FontStyle style) const;

  void begin(Size framebuffer, CanvasScaling scaling = CanvasScaling::MatchHeight);
  const CanvasTransform& canvas() const;
  // For frames with no 3D view under the UI: wipes the whole framebuffer.
  void clear(Colour colour);

  void fillRect(const Rect& rect, Colour colour, float cornerRadius = 0.0f);
  // A null texture draws the tint as a solid colour.
  void drawImage(const Rect& rect, const Texture* texture, Colour tint = Colour(1.0f), ImageFill fill = {},
                 float cornerRadius = 0.0f);
  // The text is aligned inside rect and cut off at its edges.
  void drawText(const Rect& rect, std::string_view utf8, const TextStyle& style);
  // Size of the text block in reference pixels; with wrapping on, lines break at maxWidth.
  glm::vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0.0f) const;

  // Everything drawn until the matching popClip is cut to rect (intersected
  // with the clip already in force).
  void pushClip(const Rect& rect);
  void popClip();

  // Everything drawn until the matching popTurn is turned by `degrees`
  // (anticlockwise on screen) about `pivot` (reference-canvas units), and
  // then by the turns already in force. Clipping applies before turning.
  void pushTurn(glm::vec2 pivot, float degrees);
  void popTurn();

  // An opaque solid quad over the whole framebuffer (or a clear) was
  // recorded: nothing before it is drawn, and a 3D view under the UI need
  // not be either.
  bool hidesWhatIsBelow() const;
  // The opaque solid quads recorded so far (not turned), in framebuffer
  // pixels from the top left: what of a 3D view under the interface is
  // covered and need not be shaded.
  std::span<const Rect> opaqueRects() const;
  // See-through solid quads over the whole framebuffer (fades) cost a
  // blended pass over every pixel. This takes them out of the frame and lays
  // them over the quads recorded before them instead (recoloured, which
  // gives the same picture), and gives what is left to lay over whatever
  // lies below the interface (the 3D view): a colour, and in alpha how
  // strongly it covers. Nothing when the frame has no such quad.
  std::optional<Colour> takeVeil();

  void end();
  const FrameStats2D& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace render
