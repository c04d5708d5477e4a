// The text tool's heavy paths, each beside an outside program doing the same job: rich text
// rendered into a bitmap (pango-view), a 12-size MLF font set (otf2bdf, asked with -l for the
// same glyphs the set's files hold, not the font's thousands), the ASCII-art generator on a
// 4000 x 3000 photo (jp2a) and an RTF file of 20,000 paragraphs opened (unrtf --html). The
// outside programs run once per iteration.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app_bench.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "platform/edits.h"
#include "platform/base/cp1251.h"
#include "text/form25.h"
#include "text/letter_files.h"
#include "text/rtf_text.h"

namespace {
QString sample_text() {
  QString s;
  while (s.size() < 5000) s += QStringLiteral("The quick brown fox jumps over the lazy dog. Съешь же ещё этих мягких булок.\n");
  return s.left(5000);
}

// otf2bdf ends with a non-zero code after a good run: the output file is what tells.
bool run(const QString& program, const QStringList& args, const QString& output = {}) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000) || !p.waitForFinished(600000)) return false;
  return output.isEmpty() ? p.exitCode() == 0 : QFileInfo(output).size() > 0;
}

QString font_file(const char* name) {
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/liberation2/"}) {
    const QString path = QString::fromLatin1(dir) + QString::fromLatin1(name);
    if (QFile::exists(path)) return path;
  }
  return {};
}

std::vector<std::uint32_t> photo(int w, int h) {
  std::vector<std::uint32_t> p(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::uint32_t(((x * 7) & 255) << 16 | ((y * 3) & 255) << 8 | ((x + y) & 255));
  return p;
}
}  // namespace

static void BM_RichTextIntoBitmap(benchmark::State& state) {
  TRichEdit edit(nullptr);
  edit.WordWrap = false;
  edit.Text = AnsiString::FromUtf8(sample_text().toStdString());
  edit.SelectAll();
  edit.SelAttributes->Size = 12;
  TBitmap b;
  b.SetSize(900, edit.ContentHeight());
  for (auto _ : state) benchmark::DoNotOptimize(edit.RenderToBitmap(&b));
}
BENCHMARK(BM_RichTextIntoBitmap)->Unit(benchmark::kMillisecond);

static void BM_PangoViewSameText(benchmark::State& state) {
  QTemporaryDir dir;
  const QString in = dir.filePath("t.txt"), out = dir.filePath("t.png");
  std::ofstream(in.toStdString()) << sample_text().toStdString();
  for (auto _ : state)
    if (!run("pango-view", {"-q", "--antialias=none", "--font=Liberation Sans 12", "-o", out, in}))
      state.SkipWithError("pango-view did not run");
}
BENCHMARK(BM_PangoViewSameText)->Unit(benchmark::kMillisecond);

TForm25* font_window() {
  if (!Unit25::Form25) Application->CreateForm(Unit25::Form25);
  return Unit25::Form25;
}

// The characters of the glyphs each file of the set holds (the window's choice of letters), as
// otf2bdf's -l list of Unicode code points.
QString font_set_codes() {
  const TForm25* f = font_window();
  QStringList codes;
  for (const auto& [code, shown] : text::creator_codes(f->CheckBox8->Checked, f->CheckBox5->Checked, f->CheckBox6->Checked))
    codes << QString::number(std::uint32_t(cp1251::to_unicode(static_cast<unsigned char>(shown))));
  return codes.join(' ');
}

static void BM_MlfFontSetOf12Sizes(benchmark::State& state) {
  QTemporaryDir dir;
  TForm25* f = font_window();
  f->ComboBox1->ItemIndex = f->ComboBox1->Items->IndexOf("DejaVu Sans");
  f->SpinEdit3->Value = 8;
  f->SpinEdit4->Value = 30;
  f->SpinEdit6->Value = 2;
  for (auto _ : state) {
    platform::queue_modal_answer({1, {}, dir.filePath("set.mlf").toStdString()});
    f->create_set();
  }
}
BENCHMARK(BM_MlfFontSetOf12Sizes)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_Otf2bdfSameSizes(benchmark::State& state) {
  QTemporaryDir dir;
  const QString font = font_file("DejaVuSans.ttf");
  const QString codes = font_set_codes();
  state.counters["glyphs"] = double(codes.count(' ') + 1);
  for (auto _ : state)
    for (int size = 8; size <= 30; size += 2)
      if (const QString out = dir.filePath(QString("s%1.bdf").arg(size));
          !run("otf2bdf", {"-p", QString::number(size), "-r", "96", "-l", codes, "-o", out, font}, out))
        state.SkipWithError("otf2bdf did not run");
}
BENCHMARK(BM_Otf2bdfSameSizes)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_AsciiArtOfAPhoto(benchmark::State& state) {
  const int w = 4000, h = 3000;
  const std::vector<std::uint32_t> pixels = photo(w, h);
  for (auto _ : state) {
    const text::Grid g = text::brightness_grid(w, h, 40, [&](int y) { return pixels.data() + std::size_t(y) * w; });
    const auto rows = text::ascii_art_rows(g, 7, [](int n) { return n / 2; });
    benchmark::DoNotOptimize(text::rows_rtf(rows, text::Dialect::unicode));
  }
}
BENCHMARK(BM_AsciiArtOfAPhoto)->Unit(benchmark::kMillisecond);

static void BM_Jp2aSamePhoto(benchmark::State& state) {
  QTemporaryDir dir;
  const int w = 4000, h = 3000;
  const std::vector<std::uint32_t> pixels = photo(w, h);
  QImage img(reinterpret_cast<const uchar*>(pixels.data()), w, h, QImage::Format_RGB32);
  const QString path = dir.filePath("photo.jpg");
  img.save(path, "JPG", 90);
  for (auto _ : state)
    if (!run("jp2a", {"--width=100", "--output=" + dir.filePath("out.txt"), path}))
      state.SkipWithError("jp2a did not run");
}
BENCHMARK(BM_Jp2aSamePhoto)->Unit(benchmark::kMillisecond);

// An RTF file of 20,000 paragraphs, each a plain, a bold and a coloured run, opened as the text
// tool opens one (the file's bytes into its rich edit), beside unrtf turning the same file into
// HTML (its time includes starting the process).
const QString& rtf_of_20000_paragraphs() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString f = dir.filePath("paragraphs.rtf");
    std::ofstream out(f.toStdString(), std::ios::binary);
    out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs24 ";
    for (int i = 0; i < 20000; ++i)
      out << "Paragraph " << i << " of the quick brown fox, {\\b jumps over} {\\cf1 the lazy dog.}\\par\n";
    out << "}";
    return f;
  }();
  return path;
}

static void BM_RtfOf20000ParagraphsIntoTheTextTool(benchmark::State& state) {
  TRichEdit edit(nullptr);
  for (auto _ : state) {
    std::ifstream in(rtf_of_20000_paragraphs().toStdString(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!edit.LoadRichText(bytes)) state.SkipWithError("the RTF did not load");
  }
}
BENCHMARK(BM_RtfOf20000ParagraphsIntoTheTextTool)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

static void BM_UnrtfHtmlSameFile(benchmark::State& state) {
  for (auto _ : state)
    if (!run("unrtf", {"--html", rtf_of_20000_paragraphs()})) state.SkipWithError("unrtf did not run");
}
BENCHMARK(BM_UnrtfHtmlSameFile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
  bench::run_with_application(argc, argv);
  return 0;
}
