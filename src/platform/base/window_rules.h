// What the window-system stand-in decides without asking Qt: whether a window lies wholly off
// the screens, how a window is brought inside a work area, and which key a caption's
// accelerator mark names.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
// A rectangle in screen pixels: left, top, width, height.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

// True when the window shares no pixel with any screen; false while there is no screen at all
// (nothing to be off).
bool wholly_off_screens(const Box& window, const std::vector<Box>& screens);

// The window system's frame around a window's inner box, in pixels on each side.
struct FrameMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

// The inner box moved, then shrunk, so that with its frame it lies inside the area: it is moved
// first; only what still does not fit is taken off its width or height (never below 1). A box
// that fits is given back unchanged.
Box fit_in_area(Box inner, FrameMargins frame, const Box& area);

// The virtual key of the accelerator that '&' marks in a caption (code page 1251), 0 when none:
// "&&" is a plain ampersand; a Latin letter or digit is its own key, a Russian letter the key
// that carries it on the Russian layout (shortcuts follow the physical key).
std::uint16_t mnemonic_key(std::string_view caption);
// The virtual key that carries an upper-case Russian letter on the Russian layout, 0 for another
// character.
std::uint16_t key_of_russian_letter(char32_t upper);
}  // namespace platform
