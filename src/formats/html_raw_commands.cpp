// src/formats/html_raw_commands.cpp: File > Save > HTM (the picture as a page of coloured
// blocks) and File > Open > binary (any file's bytes as pixels).
#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/image.h"
#include "formats/raw_html.h"
#include "platform/bitmap.h"
#include "platform/base/file_read.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/lg.h"

int TForm1::vga(int num) { return int(formats::vga_colour(num)); }

void TForm1::HTM1Click(TObject*) {
  AnsiString name;
  if (!ask_save_name("HTM|*.htm", "HTM =>", ".htm", true, name)) return;
  Unit1::TCV = 0;
  const int picked = GetColorFromPicXY(0, 0, 1);
  if (picked < 0) return;
  const std::optional<std::uint32_t> transparent =
      picked == 1 ? std::optional<std::uint32_t>(std::uint32_t(Unit1::TCV)) : std::nullopt;
  PrepareForceEff(ui::gr_text(1093), ui::gr_text(638), ui::gr_text(639), 1, 1000, Unit1::htmtx, false);
  const int tx = GetForceEff();
  if (tx < 1) return;
  Unit1::htmtx = tx;
  PrepareForceEff(ui::gr_text(1093), ui::gr_text(640), ui::gr_text(639), 1, 1000, Unit1::htmty, false);
  const int ty = GetForceEff();
  if (ty < 1) return;
  Unit1::htmty = ty;

  const int w = Unit1::bm->Width, h = Unit1::bm->Height;
  PrepareProgressBar(ui::gr_text(1092), 0, std::max(0, h - 1), 0);
  std::vector<std::uint32_t> values;
  values.reserve(std::size_t(w) * std::size_t(h));
  {
    // The read-out moves the strip too (its memory taken row by row); the page's rows then run
    // on it from 0 again.
    const canvas::LongJob job(ui::gr_text(1092));
    canvas::in_bands(h, w, [&](int first, int end) {
      for (int y = first; y < end; ++y)
        for (int x = 0; x < w; ++x) values.push_back(std::uint32_t(GetPica(x, y)));
    });
  }
  PrepareProgressBar(ui::gr_text(1092), 0, std::max(0, h - 1), 0);
  const std::string page = formats::html_page(
      values, w, h,
      [this](std::uint32_t c) { return formats::rgb(R(int(c)), G(int(c)), B(int(c))); }, tx, ty, transparent,
      [this](std::int64_t done, std::int64_t) { SetProgressBar(int(done) - 1); });
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(page.data());
  // Mended: a file that cannot be written gets the program's message, not the crash window.
  std::string why;
  if (!formats::write_file(name.ToUtf8(), std::span<const std::uint8_t>(bytes, page.size()), &why)) {
    canvas::report_write_failure(name, why);
    return;
  }
  name_saved_file(name);
}

namespace {
// Up to `count` bytes of the file from `offset`; false when it could not be read.
bool read_range(const std::string& path, std::uint64_t offset, std::uint64_t count, std::vector<std::uint8_t>& out) {
  platform::FileReader file(path);
  if (!file.seek(offset)) return false;
  try {
    out.resize(std::size_t(count));
    out.resize(file.read(out.data(), out.size()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return file.error().empty();
}
}  // namespace

void TForm1::Binary1Click(TObject*) {
  if (Unit1::OldMode) {
    Unit1::MsgBoxStop(ui::gr_text(538), ui::gr_text(218));
    return;
  }
  OpenDialog1->Filter = "*.*|*.*";
  OpenDialog1->Title = "<= ??? 10010110";
  Unit1::ld = true;
  if (!OpenDialog1->Execute()) return;
  const AnsiString name = OpenDialog1->FileName;
  int si = 0, sp = Unit1::impbin;
  const int layout = canvas::choose_from_list(80, si, sp);
  if (layout < 0) return;
  Unit1::impbin = layout;
  if (!InputNumber(Unit1::offbin, ui::gr_text(1095), ui::gr_text(1096), ui::gr_text(1097), "#:")) return;
  Unit1::offbin = std::max(0, int(Form13->SpinEdit1->Value));

  // Mended: the undo point is the picture before the import, taken before it is cleared, so one
  // Undo brings it back even when the file is refused.
  const canvas::LongJob job(ui::gr_text(1094));
  WriteUndo();
  ResetSelBorders();
  ClearSelection();
  const int w = Unit1::bm->Width, h = Unit1::bm->Height;
  PrepareProgressBar(ui::gr_text(1094), 0, std::max(0, h - 1), 0);
  const std::string path = name.ToUtf8();
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(path, ec);
  const std::uint64_t offset = std::uint64_t(Unit1::offbin);
  if (!ec && offset >= size) {
    Unit1::MsgBoxStop(ui::gr_text(1098), ui::ert_text(3));
    return;
  }
  std::vector<std::uint8_t> data;
  const bool read = !ec && read_range(path, offset, std::min(size - offset, formats::raw_bytes_needed(layout, w, h)), data);
  if (read) {
    formats::Image32 img = formats::image_of(*Unit1::bm);
    PrepareProgressBar(ui::gr_text(1094), 0, std::max(0, h - 1), 0);   // its range again after the read-out's
    formats::raw_fill(data, layout, img, [this](std::int64_t done, std::int64_t) { SetProgressBar(int(done) - 1); });
    formats::assign_image(*Unit1::bm, img);
    ZeroBMpointers();
  } else {
    Unit1::MsgBoxStop(ui::ert_text(6), ui::ert_text(5));
  }
  Unit1::curopndfile = name;
  ShowTitla();
  RepaintImg();
  ResetSelBorders();
}
