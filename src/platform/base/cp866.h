// The OEM code page of Cyrillic systems (866): what a control shows when its font asks for the
// OEM character set.
#pragma once

namespace cp866 {
// Unicode code point of one 866 byte (the lower half is ASCII).
char32_t to_unicode(unsigned char byte);
}  // namespace cp866
