#pragma once
#include <cstdint>

int ReadFrom(volatile int* address);
void WriteTo(volatile int* address);
int Divide(int a, int b);
// Faults inside a function that has a destructor to run.
int ReadWithCleanup(volatile int* address);
// Runs out of stack.
int Recurse(int depth);
// Faults with the frame pointer set to `frame`.
void ReadWithBrokenFrameChain(uint64_t frame);
