#pragma once
// Context texts: a failing step of a multi-step set-up raises a constant text
// naming its class and step; the nearest handler cleans up and turns it into
// a false result. The text is never shown to the player.

struct clContextError {
  const char* text;
};

[[noreturn]] inline void RaiseContext(const char* text) { throw clContextError{text}; }
