// Tile files: deleting equal tiles among 2000 (half of them repeats) beside fdupes finding and
// deleting the same repeats (-dN) and beside removing those repeats alone, and rebuilding a
// 100 x 100 matrix beside montage assembling the same mosaic. Before each deletion run the set is
// written anew and each of its files and its folder synced (outside the timing): both sides
// compare the same 2000 files from the page cache and unlink the same 1000; fdupes's time
// includes starting the process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "bench_main.h"
#include "core/image.h"
#include "formats/tile_files.h"

namespace {

namespace fs = std::filesystem;

std::string fresh_folder(const char* name) {
  std::string tmpl = (fs::temp_directory_path() / (std::string(name) + "XXXXXX")).string();
  return std::string(mkdtemp(tmpl.data())) + "/";
}

// Tile k of a set: 16 by 16, distinct for distinct k.
core::Image32 tile(int k) {
  core::Image32 t;
  t.width = t.height = 16;
  t.pixels.resize(256);
  for (int i = 0; i < 256; ++i) t.pixels[std::size_t(i)] = core::rgb(k & 255, (k >> 8) + i, i ^ k);
  return t;
}

// 2000 tiles, tile n showing picture n mod 1000: the second thousand repeats the first.
void write_tile_set(const std::string& folder) {
  for (int n = 1; n <= 2000; ++n) formats::write_tile(formats::tile_path(folder, n), tile(n % 1000));
}

// The file's data and the folder's entries on the disk (fsync), so that no write-back of the
// set's writing is left for the timed part; only this bench's own files, never the whole machine.
void settle(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// The set written again outside the timing and at rest, as a user's folder is: both sides then
// read the tiles from the page cache and delete them from a folder with nothing to write back.
void write_set_at_rest(benchmark::State& state, const std::string& folder) {
  state.PauseTiming();
  write_tile_set(folder);
  for (int n = 1; n <= 2000; ++n) settle(formats::tile_path(folder, n));
  settle(folder);
  state.ResumeTiming();
}

void BM_DeleteEqualTiles(benchmark::State& state) {
  const std::string folder = fresh_folder("tilesdedupe");
  for (auto _ : state) {
    write_set_at_rest(state, folder);
    benchmark::DoNotOptimize(formats::delete_equal_tiles(folder, nullptr));
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_DeleteEqualTiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of the deletion itself: the same 1000 repeats removed by name, nothing read.
void BM_RemovingTheRepeatsAlone(benchmark::State& state) {
  const std::string folder = fresh_folder("tilesremove");
  for (auto _ : state) {
    write_set_at_rest(state, folder);
    for (int n = 1001; n <= 2000; ++n) std::remove(formats::tile_path(folder, n).c_str());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_RemovingTheRepeatsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same job as ours: find the repeats and delete them, keeping one file of each set.
void BM_FdupesDeletesTheSameRepeats(benchmark::State& state) {
  const std::string folder = fresh_folder("tilesfdupes");
  const std::string cmd = "fdupes -q -d -N '" + folder + "' > /dev/null 2>&1";
  for (auto _ : state) {
    write_set_at_rest(state, folder);
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("fdupes failed");
      break;
    }
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_FdupesDeletesTheSameRepeats)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 100 by 100 mosaic of 100 distinct tiles, and the tiles as files.
struct Mosaic {
  std::string folder;
  core::Image32 picture;
};
const Mosaic& mosaic() {
  static const Mosaic m = [] {
    Mosaic r;
    r.folder = fresh_folder("tilesrestore");
    for (int k = 1; k <= 100; ++k) formats::write_tile(formats::tile_path(r.folder, k), tile(k));
    r.picture.width = r.picture.height = 1600;
    r.picture.pixels.resize(1600u * 1600u);
    for (int cy = 0; cy < 100; ++cy)
      for (int cx = 0; cx < 100; ++cx) {
        const core::Image32 t = tile((cx * 7 + cy * 13) % 100 + 1);
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x) r.picture.at(cx * 16 + x, cy * 16 + y) = t.at(x, y);
      }
    std::atexit([] { fs::remove_all(mosaic().folder); });
    return r;
  }();
  return m;
}

void BM_RestoreMatrix100x100(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(formats::restore_matrix(mosaic().picture, mosaic().folder, nullptr));
}
BENCHMARK(BM_RestoreMatrix100x100)->Unit(benchmark::kMillisecond);

void BM_MontageAssembles100x100(benchmark::State& state) {
  // The same 10000 cells named in a list file, assembled by montage.
  const std::string list = mosaic().folder + "cells.txt";
  if (std::FILE* f = std::fopen(list.c_str(), "w")) {
    for (int cy = 0; cy < 100; ++cy)
      for (int cx = 0; cx < 100; ++cx) std::fprintf(f, "%s%d.bmp\n", mosaic().folder.c_str(), (cx * 7 + cy * 13) % 100 + 1);
    std::fclose(f);
  }
  const std::string cmd = "montage @'" + list + "' -tile 100x100 -geometry +0+0 '" + mosaic().folder + "m.bmp' > /dev/null 2>&1";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
}
BENCHMARK(BM_MontageAssembles100x100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

MORLINTA_BENCH_MAIN()
