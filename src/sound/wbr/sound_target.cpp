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
constexpr std::int64_t kSilenceBlock = 131072;
}

MemorySound::MemorySound() : m_mem(std::make_unique<TMemoryStream>()) {}
MemorySound::~MemorySound() = default;
TStream* MemorySound::stream() { return m_mem.get(); }

void MemorySound::replace(std::int64_t count, std::uint8_t value, const core::ProgressFn& progress) {
  auto fresh = std::make_unique<TMemoryStream>();   // the old copy stays if this cannot be had
  fresh->SetSize(count);
  if (count > 0) std::memset(fresh->Memory(), value, std::size_t(count));
  m_mem = std::move(fresh);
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
      // The strip moves only when the completed twentieth changes.
      if (std::floor(double(j) / count * 20) != std::floor(double(j - kSilenceBlock) / count * 20)) core::report(progress, j, count);
      side.WriteBuffer(block.data(), int(std::min(kSilenceBlock, count - j)));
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
