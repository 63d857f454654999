#include "matching/ui/legendsheet.h"

#include <QGuiApplication>
#include <algorithm>
#include <QScreen>

#include <QPainter>
#include <cmath>

#include "game/interface.h"
#include "graphics/display.h"
#include "graphics/tileset.h"
#include "kestlib/ui/textpainter.h"

namespace tilesheet {
namespace {

int Column(int c, int w) { return static_cast<int>((c + 0.5) * w); }
int At(double units, int size) { return static_cast<int>(units * size); }

// The rows of the suits: discards and the layouts other than the ordinary
// legend use 0.5, 1.75 and 3.0 H.
clPlace Suit(int face, int w, int h, const double rows[3]) {
  return {true, Column(face % 9, w), At(rows[face / 9], h)};
}

clPlace Place(int kind, int face, int w, int h, bool legend) {
  if (face < 0 || face >= tileface::kFaces) return {};
  static constexpr double kDiscardRows[3] = {0.5, 1.75, 3.0};
  static constexpr double kLegendRows[3] = {0.5, 2.0, 3.5};
  const bool ordinary = kind != kCustom && kind != kAbstract;
  // The ordinary discards share the legend's rows: the room above each row
  // holds its suit's caption and the piles' upper tiles.
  if (face < 27) return Suit(face, w, h, ordinary ? kLegendRows : kDiscardRows);
  if (ordinary) {
    const double honours = 5.0;
    const double bonus = 6.5;
    if (face < 30) return {true, (face - 27 + 1) * w, At(honours, h)};
    if (face < 34) return {true, At(face - 30 + 5.5, w), At(honours, h)};
    if (face < 38) return {true, Column(face - 34, w), At(bonus, h)};
    return {true, At(face - 38 + 5.5, w), At(bonus, h)};
  }
  if (kind == kCustom) {
    if (face < 34) return {true, At(face - 27 + 1.5, w), At(4.25, h)};
    if (face < 38) return {true, Column(face - 34, w), At(5.5, h)};
    return {true, At(face - 38 + 5.5, w), At(5.5, h)};
  }
  // Type 3: one row of honours, then one place for all flowers and one for
  // all seasons; the legend shows only faces 34 and 38 there.
  if (face < 34) return {true, Column(face - 27, w), At(4.25, h)};
  if (legend && face != 34 && face != 38) return {};
  return {true, At(face < 38 ? 7.5 : 8.5, w), At(4.25, h)};
}

}  // namespace

int KindOf(const clTileSetInfo* info) {
  if (!info) return kOrdinary;
  if (info->custom || info->type == kCustom) return kCustom;
  if (info->type == kAbstract) return kAbstract;
  return kOrdinary;
}

// The caption row of an ordinary face: the three suits, the honours, the
// flowers and seasons.
int CaptionRow(int face) { return face < 27 ? face / 9 : face < 34 ? 3 : 4; }

clPlace DiscardPlace(int kind, int face, int w, int h, int depth) {
  clPlace p = Place(kind, face, w, h, false);
  // Each ordinary row moves down by its piles' rise (three sides' depth)
  // and, for every row above it, by that row's rise and lower side, so that
  // no pile reaches a caption.
  const int d = std::max(depth, 0), row = CaptionRow(face);
  if (p.shown && kind != kCustom && kind != kAbstract) p.y += (row + 1) * 3 * d + row * d;
  return p;
}
clPlace LegendPlace(int kind, int face, int w, int h) { return Place(kind, face, w, h, true); }

int DiscardHeight(int kind, int h, int depth) {
  if (kind == kCustom) return 7 * h;
  if (kind == kAbstract) return 23 * h / 4;
  return 8 * h + 5 * 4 * std::max(depth, 0);
}

namespace {

struct clCaption {
  const char* text;
  double x, y, width;
  int row;
};
constexpr clCaption kCaptions[] = {
    {"Circles (Dots)", 0.5, 0.15, 9, 0}, {"Bamboos (Bams)", 0.5, 1.65, 9, 1}, {"Characters (Craks)", 0.5, 3.15, 9, 2},
    {"Dragons", 0.5, 4.65, 4, 3},        {"Winds", 5.5, 4.65, 4, 3},          {"Flowers", 0.5, 6.15, 4, 4},
    {"Seasons", 5.5, 6.15, 4, 4},
};

}  // namespace

// A caption's font is 0.35 H high; its box is a little taller, reaching up,
// so that letters below the line (the g of "Dragons") keep their tails.
constexpr double kCaptionFont = 0.35, kCaptionBox = 0.4;

std::vector<clCaptionBox> Captions(int w, int h, int depth) {
  const int height = std::max(static_cast<int>(kCaptionBox * h), 1);
  const double lift = kCaptionBox - kCaptionFont;
  std::vector<clCaptionBox> boxes;
  for (const clCaption& c : kCaptions) {
    boxes.push_back({c.text, static_cast<int>(c.x * w),
                     static_cast<int>((c.y - lift) * h) + c.row * 4 * std::max(depth, 0), static_cast<int>(c.width * w),
                     height});
  }
  return boxes;
}

void DrawCaptions(clImage& surface, int w, int h, int depth) {
  clTextPainter text;
  const std::vector<clCaptionBox> boxes = Captions(w, h, depth);
  if (!text.CreateFont(std::max(static_cast<int>(kCaptionFont * h), 1), 900, false) || !text.Attach(surface)) return;
  text.SetTextColour(kYellow);
  text.SetShadowColour(0x202020);
  text.SetShadowOffset(1, 1);
  for (const clCaptionBox& c : boxes) text.DrawLeft(c.text, c.x, c.y, c.width, c.height);
  text.Detach();
}

int LegendHeight(int kind, int h) {
  if (kind == kCustom) return 7 * h;
  if (kind == kAbstract) return 23 * h / 4;
  return 8 * h;
}

int MarkGlyph(int kind, int face) {
  if (face < 0 || face >= tileface::kFaces) return -1;
  const bool ordinary = kind != kCustom && kind != kAbstract;
  if (face < 27) return ordinary ? glyph::Number(face % 9 + 1) : glyph::kMark;
  if (!ordinary) {
    // Type 3 marks the nine places of its fourth row once each.
    if (kind == kAbstract && face > 34 && face != 38) return -1;
    return glyph::kMark;
  }
  if (face < 30) return glyph::Dragon(face);
  if (face < 34) return glyph::Wind(face);
  return glyph::kMark;
}

}  // namespace tilesheet

clTileSheet::~clTileSheet() { Close(); }

bool clTileSheet::MakeSurface(int width, int height) {
  if (width < 1 || height < 1) return false;
  if (surface_.Width() < width || surface_.Height() < height) {
    clImage grown;
    if (!grown.CreateImage(std::max(width, surface_.Width()), std::max(height, surface_.Height()))) return false;
    surface_ = std::move(grown);
  }
  width_ = width;
  height_ = height;
  Clear();
  return true;
}

void clTileSheet::Clear() { surface_.Fill(tilesheet::kBackground); }

bool clTileSheet::CreateWindow(const std::string& className, const std::string& title, int width, int height,
                               bool keepTopOnScreen) {
  clWindow& main = Interface().MainWindow();
  // The sheet is drawn with the board's tiles, in the board's pixels.
  scale_ = GameDisplay().Scale();
  const QRect start(0, 0, Logical(width), Logical(height));
  if (!window_.Create(className, title, kStyleOverlapped, &start, main.Handle(), 0, kStyleToolWindow)) return false;
  SetClientSize(width, height);
  window_.CenterOnParent();
  if (keepTopOnScreen && window_.WindowRect().top() < 0) window_.Move(window_.WindowRect().left(), 0);
  window_.Show();
  window_.Update();
  return true;
}

int clTileSheet::Logical(int pixels) const {
  return scale_ == 1.0 ? pixels : static_cast<int>(std::ceil(pixels / scale_));
}

void clTileSheet::SetClientSize(int width, int height) {
  QWidget* w = window_.Handle();
  if (!w) return;
  scale_ = GameDisplay().Scale();
  width = Logical(width);
  height = Logical(height);
  // The frame around the client area: nothing but a caption outside it.
  const QSize client = window_.ClientSize();
  w->setFixedSize(width + std::max(w->width() - client.width(), 0), height + std::max(w->height() - client.height(), 0));
}

void clTileSheet::Close() {
  if (window_.IsValid()) window_.Destroy();
  window_.Forget();
}

void clTileSheet::Invalidate() {
  window_.Invalidate();
  window_.Update();
}

void clTileSheet::Paint() {
  QRect damaged;
  if (!window_.BeginPaint(&damaged)) return;
  clImage view;
  view.View(surface_, 0, 0, width_, height_);
  if (scale_ == 1.0) {
    window_.PaintFrom(view, damaged, damaged.left(), damaged.top());
  } else if (QPainter* painter = window_.Painter(); painter && !view.IsEmpty()) {
    // Surface pixels one to one onto the screen's device pixels.
    PaintSurfaceScaled(painter, view, scale_);
  }
  window_.EndPaint();
}

void clTileSheet::DrawImage(const clImage* image, int x, int y) {
  if (!image || image->IsEmpty()) return;
  const clRect clip{0, 0, width_, height_};
  surface_.AlphaOver(*image, x, y, nullptr, &clip);
}
