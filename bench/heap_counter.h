// Live and peak bytes of the C++ heap, counted by replacing operator new
// and delete (in heap_counter.cpp, where the compiler cannot see through
// them).
#pragma once

#include <cstddef>

std::size_t HeapLive();
std::size_t HeapPeak();
void ResetHeapPeak();
