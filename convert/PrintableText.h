// Text from a file, a device or the user made safe for a terminal: control bytes shown as codes.
#pragma once

#include <string>
#include <string_view>

// Every printable character of `utf8` as it is (Cyrillic included); every C0 control, DEL, C1
// control (U+0080..U+009F) and every byte that is not part of valid UTF-8 as "\x1B"-style codes,
// so that no byte of the text can move the cursor, clear the screen or set a window title.
std::string PrintableText(std::string_view utf8);
