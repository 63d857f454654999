#pragma once
// The sprite layer over the display's surface: tile painting under a shared,
// growing clip rectangle; a dragged tile or pile carried under the mouse with
// a save-under buffer; and a tile image moved smoothly to a target in timed
// steps while the window keeps working.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/tile.h"
#include "graphics/image.h"

class clDisplay;
class QEvent;

// What the board view needs from the window around it; the interface
// implements it.
class clBoardHost {
 public:
  virtual ~clBoardHost() = default;
  // Queue MSG_ANIMATION_TICK to the main window; its handler calls the
  // current game's AnimationStep, which calls clBoardView::AnimationStep.
  virtual void PostAnimationTick() = 0;
  // Capture or release the mouse for the main window.
  virtual void CaptureMouse(bool capture) = 0;
  // The game area: its size in pixels, and its top in the main window's
  // client coordinates (below the menu and tool bar).
  virtual int32_t GameAreaWidth() const = 0;
  virtual int32_t GameAreaHeight() const = 0;
  virtual int32_t GameAreaTop() const = 0;
  // The "blockdrag" option: drag whole piles rather than their first tile.
  virtual bool BlockDrag() const = 0;
  // Extra events (posted commands, game switches) that must not run while a
  // move is animated; the common input events are covered already.
  virtual bool StopsAnimation(const QEvent& /*event*/) const { return false; }
};

class clBoardView {
 public:
  clBoardView(clDisplay& display, clBoardHost& host);
  ~clBoardView();
  clBoardView(const clBoardView&) = delete;
  clBoardView& operator=(const clBoardView&) = delete;

  // ---- clip rectangle
  void SetClipToTile(const clTile* tile);
  void ExtendClipToTile(const clTile* tile);
  void ClearClip() { activeClip_ = nullptr; }
  const clRect* ActiveClip() const { return activeClip_; }
  // The background over the surface inside the clip (everywhere without
  // one), and the whole window repainted.
  void RestoreBackground();

  // ---- painting (limited by the clip, reporting the tile's rectangle)
  void DrawTile(const clTile& tile);
  // Explicit clip; reports nothing.
  void DrawTile(const clTile& tile, const clRect* clip);
  void DrawBack(const clTile& tile);
  void DrawBlank(const clTile& tile);
  void EraseTile(const clTile& tile);
  void DrawGlyph(int index, double x, double y);
  // The tile image at a random place in the game area (the end-of-game show).
  void ScatterTile(const clTile& tile);

  // ---- dragging (surface = game coordinates)
  bool BeginDragPile(std::span<const clTile* const> tiles);
  bool BeginDragTile(const clTile& tile);
  bool BeginDragBlank(int32_t x, int32_t y);
  // The image's top-left goes to (x - W/2, y - H/2).
  void MoveDrag(int32_t x, int32_t y);
  void EndDrag();
  bool Dragging() const { return dragging_; }
  bool DragDrawn() const { return drag_.drawn; }
  clRect DragRect() const;

  // ---- move animation
  // Null entries leave an empty slot in the pile.
  bool PreparePile(std::span<const clTile* const> tiles);
  bool PrepareTile(const clTile& tile);
  // Runs the animation to its end, or until input that could change the game
  // arrives; that input is handled after Animate returns.
  void Animate(int32_t targetX, int32_t targetY, int32_t interval, int32_t steps);
  // The first half of Animate: the state set and the first frame shown;
  // the ticks then carry it on.
  void StartAnimation(int32_t targetX, int32_t targetY, int32_t interval, int32_t steps);
  // One frame; from the game's AnimationStep on MSG_ANIMATION_TICK.
  void AnimationStep();
  bool Moving() const { return moving_; }
  int32_t Step() const { return step_; }
  int32_t CurrentX() const { return currentX_; }
  int32_t CurrentY() const { return currentY_; }
  // Erases the frame shown and ends the animation.
  void StopAnimation();

  // Whether an event arriving during an animation stops it: key presses,
  // shortcuts, button presses, closing and quitting, a left button release
  // above the game area or in a pop-up (a menu), and the host's own events.
  bool StopsAnimation(const QObject* receiver, const QEvent& event) const;

 private:
  class clEventGate;

  // A sprite: its image (grown, never shrunk), the used part, the pixels it
  // covers, where it is and which part of the area it saved.
  struct clSprite {
    clImage image;
    clImage view;
    clImage saveUnder;
    int32_t x = 0, y = 0;
    clRect saved;  // area rectangle held by saveUnder
    bool drawn = false;
  };

  bool BuildImage(clSprite& sprite, std::span<const clTile* const> tiles, bool pile);
  bool BuildBlank(clSprite& sprite);
  bool Reserve(clSprite& sprite, int32_t w, int32_t h);
  void ShowSprite(clSprite& sprite, int32_t x, int32_t y);
  void HideSprite(clSprite& sprite);
  void ReportAll();

  clDisplay& display_;
  clBoardHost& host_;

  clSprite drag_;
  bool dragging_ = false;

  clSprite move_;
  int32_t startX_ = 0, startY_ = 0;
  int32_t targetX_ = 0, targetY_ = 0;
  int32_t currentX_ = 0, currentY_ = 0;
  int32_t interval_ = 0;
  int32_t steps_ = 0;
  int32_t step_ = 0;
  bool moving_ = false;

  clRect clip_;
  const clRect* activeClip_ = nullptr;

  // Owns the pending one-shot timers, so none fires after the view is gone.
  std::unique_ptr<QObject> timerOwner_;
};
