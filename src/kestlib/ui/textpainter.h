#pragma once
// clTextPainter: anti-aliased text, optionally with a shadow, drawn onto a
// 32-bit surface in memory (blue, green, red, alpha; rows bottom-up, as
// clImage keeps them). Colours are 0x00BBGGRR values.
//
//   clTextPainter text;
//   text.CreateFont(16, 700, false);
//   text.SetShadowOffset(1, 1);
//   text.Attach(picture);               // any image with Pixels/Width/Height/Stride
//   text.DrawCentred("Tessellan", 0, 250, 400, 30);
//   text.Detach();
#include <cstdint>
#include <memory>
#include <string>

class QFont;
class QRect;

class clTextPainter {
 public:
  clTextPainter();
  virtual ~clTextPainter();
  clTextPainter(const clTextPainter&) = delete;
  clTextPainter& operator=(const clTextPainter&) = delete;

  // The sans-serif font at `height` pixels and weight (400 normal, 700 bold).
  bool CreateFont(int height, int weight, bool underline);
  void DeleteFont();

  bool Attach(uint8_t* pixels, int width, int height, int stride);
  template <class Image>
  bool Attach(const Image& surface) {
    return Attach(surface.Pixels(), surface.Width(), surface.Height(), surface.Stride());
  }
  void Detach();
  bool IsAttached() const { return pixels_ != nullptr; }

  void SetTextColour(uint32_t colour) { textColour_ = colour; }
  // Both also turn the shadow on.
  void SetShadowColour(uint32_t colour);
  void SetShadowOffset(int x, int y);
  void SetShadow(bool on) { shadow_ = on; }
  // Cleared: the text's box is filled with the background (the text
  // colour) before the text, as an opaque background mode does.
  void SetTransparent(bool transparent) { transparent_ = transparent; }

  // Word-wrapped into the box, centred or left-aligned; false when nothing
  // could be drawn (no surface or no font).
  bool DrawCentred(const std::string& text, int x, int y, int width, int height);
  bool DrawLeft(const std::string& text, int x, int y, int width, int height);
  bool Draw(const std::string& text, int left, int top, int right, int bottom);
  // Width and height the text takes on one line.
  int TextWidth(const std::string& text) const;
  int TextHeight() const;

  // Detaches, deletes the font and forgets everything.
  void Clear();

 private:
  bool Paint(const std::string& text, int x, int y, int width, int height, int flags);

  std::unique_ptr<QFont> font_;
  uint8_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  bool shadow_ = false;
  bool transparent_ = true;
  uint32_t textColour_ = 0xFFFFFF;
  uint32_t shadowColour_ = 0x404040;
  int shadowX_ = 1;
  int shadowY_ = 1;
};
