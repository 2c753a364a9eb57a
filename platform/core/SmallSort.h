#pragma once
// A stable sort for short lists that works in place: std::stable_sort takes a temporary buffer
// from the heap on every call, which per-frame lists (voices, canvases) cannot afford.
#include <algorithm>
#include <iterator>

namespace engine {

// Insertion sort: stable, no allocation, quadratic (meant for tens of elements).
template <class It, class Less> void SmallStableSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i)
        std::rotate(std::upper_bound(first, i, *i, less), i, std::next(i));
}

} // namespace engine
