// What the picture held each time the main window's progress strip moved during a job: tells
// whether a long job showed its progress from its start (during its undo copy, the new picture's
// fill, the read-out of its values) or only from its main loop on.
#pragma once
#include <cstring>
#include <functional>
#include <vector>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"

namespace support {
class StripMoves {
public:
  struct Move {
    int index = 0;           // the job's first move is 0
    AnsiString caption;      // what the strip showed under it
    int max = 0;             // the strip's range is 0 to max
    int width = 0, height = 0;   // the picture's size
    int index_width = -1;        // the index plane's width (-1 without one)
    bool undo_partial = false;   // the undo copy of the picture (or of its index plane) half made:
                                 // its first rows in memory (the bottom ones) the picture's, its
                                 // last (the top one) not yet
    bool clip_partial = false;   // the internal clipboard's copy of the whole picture half made,
                                 // from the top: its first row the picture's, its last not yet
  };
  StripMoves() : m_saved(Form1->pb->OnChange) {
    Form1->pb->OnChange = [this](TObject* sender) {
      record();
      if (m_saved) m_saved(sender);
    };
  }
  ~StripMoves() { Form1->pb->OnChange = m_saved; }
  StripMoves(const StripMoves&) = delete;
  StripMoves& operator=(const StripMoves&) = delete;

  std::vector<Move> moves;

  // Whether a move was seen that `during` says came in a stretch of the job.
  bool seen(const std::function<bool(const Move&)>& during) const {
    for (const Move& m : moves)
      if (during(m)) return true;
    return false;
  }

private:
  static bool half_copied(const TBitmap* copy, const TBitmap* b) {
    if (!b || !copy || copy->Width != b->Width || copy->Height != b->Height || b->Height == 0) return false;
    const std::size_t row = std::size_t(b->Width) * 4;
    const int last = b->Height - 1;
    return std::memcmp(copy->row32(last), b->row32(last), row) == 0 && std::memcmp(copy->row32(0), b->row32(0), row) != 0;
  }
  static bool half_copied_from_top(const TBitmap* copy, const TBitmap* b) {
    if (!b || !copy || copy->Width != b->Width || copy->Height != b->Height || b->Height == 0) return false;
    const std::size_t row = std::size_t(b->Width) * 4;
    const int last = b->Height - 1;
    return std::memcmp(copy->row32(0), b->row32(0), row) == 0 && std::memcmp(copy->row32(last), b->row32(last), row) != 0;
  }
  void record() {
    const TBitmap* b = Unit1::bm;
    Move m;
    m.index = int(moves.size());
    m.caption = Form1->Label23->Caption;
    m.max = Form1->pb->Max;
    m.width = b ? int(b->Width) : 0;
    m.height = b ? int(b->Height) : 0;
    m.index_width = Unit1::bm256 ? int(Unit1::bm256->Width) : -1;
    m.undo_partial = half_copied(Form1->Uimg->Picture->Bitmap, b) ||
                     (Unit1::OldMode && half_copied(Form1->U256->Picture->Bitmap, Unit1::bm256));
    m.clip_partial = Unit1::wascb && half_copied_from_top(Unit1::cbm, b);
    moves.push_back(m);
  }
  std::function<void(TObject*)> m_saved;
};
}  // namespace support
