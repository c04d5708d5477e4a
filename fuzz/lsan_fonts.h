// The system font library keeps its caches until the process ends; LeakSanitizer would stop a
// fuzz run on them after a few inputs. Included once by each target that shows windows.
#pragma once

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
