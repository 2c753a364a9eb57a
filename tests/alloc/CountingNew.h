#pragma once
// Heap allocations counted on the calling thread: this test program replaces the global operator
// new (CountingNew.cpp) with one that forwards to malloc and counts while counting is on. Under
// AddressSanitizer the same replacement is used: it forwards to the sanitizer's malloc, which
// still checks every block, so the count means the same in both builds.
namespace corner::test {

// Allocations counted so far on this thread while counting was on.
long CountedAllocations();
void SetCountingAllocations(bool on);

// Counts the allocations made on this thread during its life.
class AllocationCount {
public:
    AllocationCount() : start_(CountedAllocations()) { SetCountingAllocations(true); }
    ~AllocationCount() { SetCountingAllocations(false); }
    long value() const { return CountedAllocations() - start_; }

private:
    long start_;
};

} // namespace corner::test
