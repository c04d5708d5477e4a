// src/sound/wbr/sound_target.cpp: the run's sound in memory or in the work file, and N's
// silence written into either.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/store/work_files.h"
#include "sound/wbr/interpreter.h"

namespace wbr {

namespace {
// N writes its silence in blocks and reports each, so a stop is heard within one block.
constexpr std::int64_t kSilenceBlock = 131072;
constexpr std::int64_t kMemoryBlock = std::int64_t(4) << 20;
}

MemorySound::MemorySound() : m_mem(std::make_unique<TMemoryStream>()) {}
MemorySound::~MemorySound() = default;

TStream* MemorySound::stream() {
  m_changed = true;   // whoever has the stream may write to it
  return m_mem.get();
}

void MemorySound::replace(std::int64_t count, std::uint8_t value, const core::ProgressFn& progress) {
  auto fresh = std::make_unique<TMemoryStream>();   // the old copy stays if this cannot be had
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t n = std::min(kMemoryBlock, count - done);
    fresh->SetSize(done + n);   // zeros: 16-bit silence as it is
    if (value != 0) std::memset(fresh->Memory() + done, value, std::size_t(n));
    done += n;
    core::report(progress, done, count);
  }
  m_mem = std::move(fresh);
  m_changed = true;
  core::report(progress, count, count);
}

FileSound::FileSound(const AnsiString& path, const AnsiString& side_path)
    : m_path(path), m_side(side_path), m_file(std::make_unique<TFileStream>(path, fmOpenReadWrite)) {}

FileSound::~FileSound() {
  try {
    close();
  } catch (...) {
  }
}

TStream* FileSound::stream() { return m_file.get(); }

void FileSound::close() {
  if (m_file) m_file->FlushBuffers();
  m_file.reset();
}

void FileSound::replace(std::int64_t count, std::uint8_t value, const core::ProgressFn& progress) {
  DeleteFile(m_side);
  try {
    TFileStream side(m_side, fmCreate);
    const std::vector<std::uint8_t> block(std::size_t(kSilenceBlock), value);
    for (std::int64_t j = 0; j < count; j += kSilenceBlock) {
      side.WriteBuffer(block.data(), int(std::min(kSilenceBlock, count - j)));
      core::report(progress, std::min(j + kSilenceBlock, count), count);
    }
    side.FlushBuffers();
  } catch (...) {
    DeleteFile(m_side);
    throw;
  }
  close();
  if (!sound::replace_file(m_side, m_path)) {
    DeleteFile(m_side);
    m_file = std::make_unique<TFileStream>(m_path, fmOpenReadWrite);
    throw EWriteError("Cannot replace the work file");
  }
  m_file = std::make_unique<TFileStream>(m_path, fmOpenReadWrite);
}

}  // namespace wbr
