#pragma once

// Counts the heap blocks the test program takes through operator new (HeapCounter.cpp replaces
// it; link that file into the program to use this).
namespace test_support {

long heapBlocksTaken();

}  // namespace test_support
