#include "cli/FileCheck.h"

#include "file/Writer.h"
#include "model/Record.h"
#include "tests/unit/file/WrittenLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

using namespace std::literals;

Bytes B(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes DefaultsFile() {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    return ConfigFileBytes(cfg);
}

// Replaces the one occurrence of `from`; a pattern found twice or not at all is a broken fixture.
void ReplaceOnce(Bytes& bytes, const Bytes& from, const Bytes& to) {
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end()) << std::string(from.begin(), from.end());
    ASSERT_EQ(std::search(at + 1, bytes.end(), from.begin(), from.end()), bytes.end())
        << std::string(from.begin(), from.end());
    const auto offset = at - bytes.begin();
    bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(bytes.begin() + offset, to.begin(), to.end());
}

// The findings for a file read whole, which a file fed in pieces of 1, 7 and 500 bytes must match.
std::vector<std::string> Check(const Bytes& bytes) {
    const std::vector<std::string> whole = CheckConfigBytes(bytes.data(), bytes.size());
    for (const size_t piece : {1, 7, 500}) {
        PieceLocator locator(true);
        for (size_t at = 0; at < bytes.size(); at += piece) {
            const size_t n = std::min(piece, bytes.size() - at);
            std::copy_n(bytes.data() + at, n, locator.room());
            locator.took(n);
        }
        EXPECT_EQ(CheckLoadedFile(locator.finish()), whole) << "in pieces of " << piece;
    }
    return whole;
}

TEST(CheckConfigBytes, AWrittenFileLoadsUnchanged) {
    EXPECT_EQ(Check(DefaultsFile()), std::vector<std::string>{});
}

TEST(CheckConfigBytes, EmptyFileMissesEverySection) {
    const std::vector<std::string> findings = Check({});
    ASSERT_EQ(findings.size(), 22u);
    EXPECT_EQ(findings.front(), "BTCH: section missing");
    EXPECT_EQ(findings[4], "BOT1: section missing");
    EXPECT_EQ(findings.back(), "BMQT: section missing");
}

// One file with one of each problem lists exactly those problems, in the order the loader meets them.
TEST(CheckConfigBytes, OneOfEachProblem) {
    Bytes file = DefaultsFile();
    ReplaceOnce(file, B("[coun]\x01[/coun]"sv), B("[coun]\x09[/coun]"sv));
    const Bytes rom3 = B("[rom3]"sv) + Bytes{0x1E, 0, 0, 0, 0, 0, 0, 0x28} + B("[/rom3]"sv);
    ReplaceOnce(file, rom3, B("[rom3]"sv) + Bytes{0x1F, 0, 0, 0, 0, 0, 0, 0x28} + B("[/rom3]"sv));
    ReplaceOnce(file, B("[nma2]\xD3\xEB\xE8\xF6\xE0 [/nma2]"sv),
                B("[nma2]ab"sv) + Bytes{0, 0, 0, 0} + B("[/nma2]"sv));
    ReplaceOnce(file, B("[fsti]\x48\x00[/fsti]"sv), B("[fsti]"sv) + Bytes{0, 0} + B("[/fsti]"sv));
    ReplaceOnce(file, B("[fsui]\x01\x00[/fsui]\r"sv), {});
    ReplaceOnce(file, B("[fsa2]\xDC\x05[/fsa2]"sv), B("[fsa2]\xDC\x05\x00[/fsa2]"sv));
    ReplaceOnce(file, B("[hemf]\x3D\x04[/hemf]"sv), B("[hemf]\x3D\x04"sv));
    ReplaceOnce(file, B("[BDIS]\r[dico]\x02[/dico]\r[dicu]\x00[/dicu]\r[/BDIS]\r\r"sv), {});
    ReplaceOnce(file, B("[/BPER]\r\r"sv), {});
    ReplaceOnce(file, B("[pdmx]\x64[/pdmx]"sv), B("[pdmx]\x05[/pdmx]"sv));
    ReplaceOnce(file, B("[/BFST]"sv), B("[fsp1]\x10\x00[/fsp1]\r[/BFST]"sv));
    file.insert(file.begin(), {'J', 'U', 'N', 'K'});

    // The trailerless pump section covers only its header: its CR and body, up to the header of BPSK,
    // are ignored. The edits before it move it by +4 -16 +1 +16 -7 -46 = -48 bytes, and BPSK by 9 more,
    // the trailer of BPER.
    const size_t bperCr = WrittenPlaceOf("BPER").offset - 48 + 6,
                 bpsk = WrittenPlaceOf("BPSK").offset - 48 - 9;
    const std::string bperBody = "bytes " + std::to_string(bperCr) + ".." + std::to_string(bpsk - 1) + " (" +
                                 std::to_string(bpsk - bperCr) +
                                 ") lie outside every section and are ignored";
    // The trailer of BFST, moved by +4 -16 +1: where the entry given again now stands.
    const WrittenPlace bfst = WrittenPlaceOf("BFST");
    const size_t again = bfst.offset + bfst.length - 9 + 4 - 16 + 1;
    const std::vector<std::string> expected = {
        "bytes 0..3 (4) lie outside every section and are ignored",
        bperBody,
        "BTCH nma2: \"ab\\u0000\\u0000\\u0000\\u0000\" -> \"ab    \" (bytes below 0x20 become blanks)",
        "BTCH coun: 9 not taken; 1 stays",
        "BTCH rom3: identifier 280000000000001F rejected (check byte); 280000000000001E stays",
        "BFST fsti: clamped 0 -> 1",
        "BFST fsui: entry missing",
        "BFST fsa2: value of 3 bytes, 2 expected",
        "BHEA hemf: no closing tag inside its section",
        "BDIS: section missing",
        "BPER: no trailer, so none of its entries is taken",
        "BPID pdmx: moved 5 -> 6 by the rule of a later entry",
        "BFST fsp1: given again at byte " + std::to_string(again) + "; the first one counts",
    };
    EXPECT_EQ(Check(file), expected);
}

// The loader looks only at the first byte of these two-byte entries; a second byte is dropped.
TEST(CheckConfigBytes, SecondByteOfAFirstByteEntryIsDropped) {
    Bytes file = DefaultsFile();
    ReplaceOnce(file, B("[BOT1]\r[otkf]\x00\x00[/otkf]"sv), B("[BOT1]\r[otkf]\x01\x07[/otkf]"sv));
    ReplaceOnce(file, B("[BDO1]\r[doch]\x00\x00[/doch]"sv), B("[BDO1]\r[doch]\x05\x03[/doch]"sv));
    const std::vector<std::string> expected = {
        "BOT1 otkf: 1793 -> 1 (only the first value byte counts)",
        "BDO1 doch: 773 -> 5 (only the first value byte counts)",
    };
    EXPECT_EQ(Check(file), expected);

    file = DefaultsFile();
    ReplaceOnce(file, B("[BOT1]\r[otkf]\x00\x00[/otkf]"sv), B("[BOT1]\r[otkf]\x01\x00[/otkf]"sv));
    EXPECT_EQ(Check(file), std::vector<std::string>{});
}

} // namespace
