#pragma once
// CORNER_UNDER_ASAN is defined when this file is compiled with AddressSanitizer (GCC says so with
// __SANITIZE_ADDRESS__, clang through __has_feature): tests that run far slower there, or measure
// memory that its quarantine holds on purpose, choose their length and checks by it.
#if defined(__SANITIZE_ADDRESS__)
#define CORNER_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORNER_UNDER_ASAN 1
#endif
#endif
