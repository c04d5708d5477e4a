// src/platform/masked_edit.h: an edit field that shows every character masked (passwords).
#pragma once

class TEdit;

namespace platform {
void set_masked(TEdit* edit, bool masked);
}  // namespace platform
