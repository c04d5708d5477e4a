// src/sound/editing/working_stream.h: runs an edit on the working stream of a bulk operation:
// the kernel sees the memory copy directly in memory mode and the cached work file otherwise.
// When the kernel throws (the work file could not be read or written), its working stream is
// dropped and the exception goes on to the command, which puts the sound back (run_edit).
#pragma once
#include "platform/streams.h"
#include "sound/ask.h"
#include "sound/editing/block_edit.h"
#include "sound/editing/edit_kernels.h"
#include "sound/form31.h"

namespace sound {

template <class Edit>
void on_working_stream(TForm31* f, Edit edit) {
  TMemoryStream* mems = nullptr;
  TStream* cmns = nullptr;
  f->PrepareUsemem(mems, cmns);
  const int bytes = Unit31::bitspersample / 8;
  try {
    if (mems) {
      BufferSamples s(mems->Memory(), mems->GetSize(), Unit31::numchan, bytes);
      edit(s);
    } else {
      StreamSamples s(*cmns, Unit31::numchan, bytes);
      edit(s);
    }
  } catch (...) {
    f->abandon_working_stream(mems, cmns);
    throw;
  }
  f->DoneUsemem(mems, cmns);
}

// An edit that can also go block by block (blocks, when not empty): so in memory mode when the
// work file holds frame last (TForm31::EditInBlocks), on the working stream otherwise.
template <class Edit>
void on_working_blocks(TForm31* f, std::int64_t last, const BlockEdit& blocks, Edit edit) {
  if (!blocks || !f->EditInBlocks(last, blocks)) on_working_stream(f, edit);
}

// Progress of a kernel on the strip.
inline EditProgress strip_progress(ProgressStrip& strip) {
  return [&strip](std::int64_t done, std::int64_t total) { strip.set_every(done, total); };
}

}  // namespace sound
