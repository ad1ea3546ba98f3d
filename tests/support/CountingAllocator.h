#pragma once

// A test binary that links test_counting_allocator has its global operator
// new replaced by one that counts every allocation, so a test can assert
// that some work allocates nothing.
namespace testsupport {

// Allocations made through operator new since the program started.
long allocationsSoFar();

}  // namespace testsupport
