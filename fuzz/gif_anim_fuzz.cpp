// libFuzzer target: the animated GIF tools' block walks on damaged frames. The input is cut into
// frame files at each "\x3B;;" mark; they are assembled, the result split again, and each frame's
// timing read. A sequence the assembler takes must split into as many frames as it holds. Frames
// of small screens also go through the rewrites (restore, pack, UNI palette) in memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/codecs/gif_anim.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::span<const std::uint8_t>> files;
  for (std::size_t from = 0; from <= size && files.size() < 8;) {
    std::size_t at = all.find("\x3B;;", from);
    if (at == std::string_view::npos) at = size;
    else at += 1;   // the trailer stays with its frame
    files.emplace_back(data + from, at - from);
    from = at + 2;
  }
  std::vector<formats::AnimFrame> frames;
  for (const auto& f : files) {
    const formats::GifTiming t = formats::gif_frame_timing(f);
    if (t.disposal < 1 || t.disposal > 3 || t.delay_ms < 0) __builtin_trap();
    frames.push_back({f, t.delay_ms, t.disposal});
  }
  bool small = true;
  for (const auto& f : files) small = small && f.size() >= 10 && (f[6] | f[7] << 8) * (long long)(f[8] | f[9] << 8) <= 4096;
  if (small) {
    std::vector<std::vector<std::uint8_t>> store;
    for (const auto& f : files) store.emplace_back(f.begin(), f.end());
    formats::FrameFiles io;
    io.count = int(store.size());
    io.read = [&](int n, std::vector<std::uint8_t>& b) {
      b = store[std::size_t(n - 1)];
      return true;
    };
    io.write = [&](int n, std::span<const std::uint8_t> b) {
      store[std::size_t(n - 1)].assign(b.begin(), b.end());
      return true;
    };
    formats::gif_frames_share_palette(io);
    formats::restore_gif_frames(io);
    formats::optimize_gif_frames(io);
    core::Palette768 uni{};
    formats::uni_gif_frames(io, [](int r, int g, int b) { return (r + g + b) & 255; }, uni);
  }
  const formats::AssembleResult r = formats::assemble_gif(frames, int(size));
  if (!r.ok()) {
    if (!r.bytes.empty() || r.frame < 1 || r.frame > int(frames.size())) __builtin_trap();
    return 0;
  }
  const formats::SplitResult back = formats::split_gif(r.bytes);
  if (!back.ok() || back.frames.size() != frames.size()) __builtin_trap();
  for (const auto& f : back.frames) formats::gif_frame_timing(f);
  formats::split_gif(std::span<const std::uint8_t>(data, size));
  return 0;
}
