// libFuzzer target for lirvctl decode: hexadecimal report text. Nothing may crash or hang, and without
// --with-secrets the output for a password message with a damaged byte must not depend on the
// password's bytes.
#include "cli/HexMessage.h"
#include "cli/MessageDecoder.h"
#include "device/Messages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// The value of the password item in both network messages that carry one: mqpw in message 1 and
// mqpm in message 2 both stand at offsets 23..36 (item length 16 at 21, parameter at 22).
constexpr size_t PasswordStart = 23;
constexpr size_t PasswordBytes = 14;

std::string Describe(const uint8_t* message, bool withSecrets) {
    std::ostringstream out;
    DescribeMessage(message, withSecrets, out);
    return out.str();
}

// The two password messages as their builder writes them.
const HexMessageBytes& Built(MessageKind kind) {
    static const auto build = [](MessageKind k) {
        DeviceConfig_t cfg = ProgramStartConfig();
        SetDefaults(cfg);
        uint16_t number = 1;
        DataUSB_t out{};
        BuildMessage(out, k, number, 0, false, cfg);
        HexMessageBytes bytes{};
        std::memcpy(bytes.data(), &out, MessageSize);
        return bytes;
    };
    static const HexMessageBytes first = build(MessageKind::Network1);
    static const HexMessageBytes second = build(MessageKind::Network2);
    return kind == MessageKind::Network1 ? first : second;
}

bool IsPassword(size_t offset) {
    return offset >= PasswordStart && offset < PasswordStart + PasswordBytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const HexLine line = ParseHexMessageLine(text.substr(start, end - start));
        start = end + 1;
        const auto* message = std::get_if<HexMessageBytes>(&line);
        if (!message) continue;
        Describe(message->data(), true);
        Describe(message->data(), false);

        // Every damage of one byte the line offers to a password message (its byte at that offset in
        // place of the built one: a group byte, an item length, a parameter number, ...), with the
        // line's bytes 23..36 as the password: the masked output must be the same with another one.
        for (const MessageKind kind : {MessageKind::Network1, MessageKind::Network2}) {
            HexMessageBytes secret = Built(kind);
            for (size_t i = 0; i < PasswordBytes; ++i)
                secret[PasswordStart + i] = (*message)[PasswordStart + i];
            HexMessageBytes other = secret;
            for (size_t i = 0; i < PasswordBytes; ++i)
                other[PasswordStart + i] = static_cast<uint8_t>(~secret[PasswordStart + i]);
            for (size_t at = 0; at <= MessageSize; ++at) { // MessageSize: the message undamaged
                if (at < MessageSize && (IsPassword(at) || (*message)[at] == secret[at])) continue;
                HexMessageBytes a = secret, b = other;
                if (at < MessageSize) a[at] = b[at] = (*message)[at];
                const std::string shown = Describe(a.data(), false);
                if (shown != Describe(b.data(), false)) {
                    std::fprintf(stderr, "decode without --with-secrets shows the password:\n%s",
                                 shown.c_str());
                    std::abort();
                }
            }
        }
    }
    return 0;
}
