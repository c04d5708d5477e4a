// src/app/throw_site.h: where the last exception was raised, as the crash window shows it.
#pragma once
#include <cstdint>

namespace app {
// Address of the instruction after the last throw on this thread (0 before any).
std::uintptr_t last_throw_address();
// A code address of this program as the map file counts it: kCodeOrigin plus the offset from
// the image start; 0 for an address outside the image.
std::uint32_t map_address(std::uintptr_t pc);
}  // namespace app
