#pragma once
// clMatch's Demo while it plays: the pairs still to come, where the player's
// game stood, and the watcher that stops the show at any key or click.
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <memory>
#include <vector>

#include "game/tile.h"
#include "matching/ui/match.h"

struct clMatch::clDemo {
  std::vector<clTilePair> pairs;
  std::size_t next = 0;
  std::size_t from = 0;     // the history's position when the demo began
  bool clockWasRunning = false;
  bool stopping = false;    // a key or click came; the stop is on its way
  QTimer timer;
  std::unique_ptr<QObject> watcher;
};
