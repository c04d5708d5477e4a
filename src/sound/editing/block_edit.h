// src/sound/editing/block_edit.h: an edit of the work file written block by block into its new
// file, for memory mode's edits whose frames each need one frame of the sound (or one frame of
// the sound before the edit): the same bytes as the edit on the whole sound in memory, without
// a copy of the whole sound in memory. No window, no globals.
#pragma once
#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "sound/editing/edit_kernels.h"

namespace sound {

// The sound before the edit, read as the edit asks for it.
class BlockSource {
public:
  BlockSource(int fd, int chans, int bytes) : m_fd(fd), m_chans(chans), m_bytes(bytes) {}
  // Frames first..last (lying in the file) in a buffer kept until the next call; EReadError
  // when they cannot be read.
  const BufferSamples& frames(std::int64_t first, std::int64_t last);
private:
  int m_fd, m_chans, m_bytes;
  std::vector<std::uint8_t> m_buf;
  BufferSamples m_view{nullptr, 0, 1, 1};
};

// block: frames of the sound, in place; before: the sound before the edit.
using BlockEdit = std::function<void(BufferSamples& block, BlockSource& before)>;

// The frames the blocks of edit_in_blocks hold: 1 MiB of stereo 16-bit sound.
constexpr std::int64_t kEditBlockFrames = 1 << 18;

// Writes the file in (frames of chans x bytes) to the file out, at most block_frames frames at
// a time, each block of whole frames through edit first; bytes after the last whole frame as
// they are. EReadError / EWriteError (with the system's words) when a read or a write fails;
// edit's own exceptions (a read of the sound before the edit that failed) pass.
void edit_in_blocks(int in, int out, int chans, int bytes, std::int64_t block_frames, const BlockEdit& edit);

// paste() as a block edit of a sound of datamlen frames with 1- or 2-byte samples, where it
// pastes from the bytes where they lie (pastes_frames, not moving the rest); an empty edit
// where it does not. The clipboard's bytes and progress outlive the edit.
template <class C>
BlockEdit paste_blocks(const C& clip, const PasteParams& p, std::int64_t datamlen, int sound_bytes, const EditProgress& progress) {
  const std::int64_t last = paste_last(p, datamlen);
  if (last < p.curpos || !pastes_frames(p, datamlen, sound_bytes, clip, false)) return {};
  auto t = std::make_shared<Twentieths>(progress, paste_span(p) - 1);
  return [clip, p, last, t](BufferSamples& block, BlockSource&) {
    const std::int64_t a = std::max(p.curpos, block.first_frame()), b = std::min(last, block.last_frame());
    if (a <= b) paste_frames(block, clip, p, a, b, *t);
  };
}

}  // namespace sound
