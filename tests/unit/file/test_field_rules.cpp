// Every numeric field's loading rule, probed at and around its bounds through a one-entry file.
#include "file/Loader.h"

#include "LcfgBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

namespace {

// The table below pairs each field with one of these rules, and the test compares what the loader
// stores with what the rule predicts. For every row, Probes picks the values to try, ValueBytes
// encodes each one, Section and Entry wrap it into a small file, and Parse loads that file into a
// fresh config. Expected works out the result separately from the row's bounds and the field's
// default. A new rule needs a case in Expected, and also in the first-byte checks of ValueBytes
// and Probes if it ignores the high byte.
enum class Rule { TakenIf, Clamped, AtMost, Copied, FirstByteTakenIf, FirstByte };

// A row is identified by section and tag together, since pshi and pslo occur in both BPSK and
// BPSA.
struct FieldRule {
    const char* section;
    const char* tag;
    // Bytes of the value in the file, 1 or 2; ValueBytes writes two bytes for anything other than
    // 1.
    int width;
    // Moves the range Probes draws from; Expected does not look at it.
    bool isSigned;
    Rule rule;
    // Expected reads lo only for TakenIf, Clamped and FirstByteTakenIf, and hi for those and
    // AtMost.
    int lo;
    int hi;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FieldRule.
void PrintTo(const FieldRule& f, std::ostream* os) {
    *os << f.section << "." << f.tag;
}

// Written out here on their own, not taken from the layout table, so that a slip there shows.
constexpr FieldRule Rules[] = {
    {"BTCH", "coun", 1, false, Rule::TakenIf, 1, 8},
    {"BTCH", "chku", 1, false, Rule::TakenIf, 0, 8},
    {"BTCH", "chni", 1, false, Rule::TakenIf, 0, 8},
    {"BTCH", "chve", 1, false, Rule::TakenIf, 0, 8},
    {"BTCH", "chde", 1, false, Rule::TakenIf, 0, 8},
    {"BTCH", "cha1", 1, false, Rule::TakenIf, 0, 7},
    {"BTCH", "cha4", 1, false, Rule::TakenIf, 0, 7},
    {"BFST", "fstk", 2, false, Rule::AtMost, 0, 1500},
    {"BFST", "fstc", 2, false, Rule::AtMost, 0, 1500},
    {"BFST", "fstd", 2, false, Rule::AtMost, 0, 1500},
    {"BFST", "fsdi", 1, false, Rule::TakenIf, 0, 3},
    {"BFST", "fsti", 2, false, Rule::Clamped, 1, 999},
    {"BFST", "fsno", 1, false, Rule::TakenIf, 0, 8},
    {"BFST", "fsui", 2, false, Rule::Clamped, 1, 99},
    {"BFST", "fsp1", 2, false, Rule::Clamped, 1, 65000},
    {"BFST", "fsa1", 2, false, Rule::AtMost, 0, 1500},
    {"BFST", "fsa2", 2, false, Rule::AtMost, 0, 1500},
    {"BFST", "fsa3", 2, false, Rule::AtMost, 0, 1500},
    {"BFST", "fsa4", 2, false, Rule::AtMost, 0, 1500},
    {"BHEA", "heu1", 2, false, Rule::Clamped, 300, 2500},
    {"BHEA", "heu5", 2, false, Rule::Clamped, 300, 2500},
    {"BHEA", "heu8", 2, false, Rule::Clamped, 300, 2500},
    {"BHEA", "hedi", 1, false, Rule::TakenIf, 0, 3},
    {"BHEA", "hedu", 1, false, Rule::TakenIf, 1, 9},
    {"BHEA", "hevn", 1, false, Rule::TakenIf, 0, 2},
    {"BHEA", "hetu", 1, false, Rule::TakenIf, 1, 9},
    {"BHEA", "hete", 2, false, Rule::Clamped, 10, 1000},
    {"BHEA", "hepw", 2, false, Rule::Clamped, 100, 9999},
    {"BHEA", "heno", 1, false, Rule::TakenIf, 0, 1},
    {"BHEA", "hemf", 2, false, Rule::Clamped, 200, 2000},
    {"BHEA", "heof", 2, true, Rule::Clamped, -150, 150},
    {"BDIS", "dico", 1, false, Rule::TakenIf, 0, 9},
    {"BDIS", "dicu", 1, false, Rule::TakenIf, 0, 3},
    {"BOT7", "otkf", 2, false, Rule::FirstByteTakenIf, 0, 1},
    {"BOT7", "otst", 2, false, Rule::AtMost, 0, 900},
    {"BOT7", "otsm", 1, false, Rule::TakenIf, 0, 2},
    {"BOT7", "oper", 2, false, Rule::AtMost, 0, 3600},
    {"BOT7", "obes", 2, false, Rule::Clamped, 1, 1000},
    {"BOT7", "omis", 2, false, Rule::Clamped, 1, 1000},
    {"BOT7", "odos", 2, false, Rule::AtMost, 0, 500},
    {"BOT7", "osrv", 2, false, Rule::AtMost, 0, 100},
    {"BOT7", "ocvn", 2, false, Rule::FirstByteTakenIf, 0, 1},
    {"BOT7", "ospc", 2, false, Rule::AtMost, 0, 350},
    {"BOT7", "ostc", 2, false, Rule::AtMost, 0, 350},
    {"BOT7", "ospd", 2, false, Rule::AtMost, 0, 350},
    {"BOT7", "ostd", 2, false, Rule::AtMost, 0, 350},
    {"BOT7", "omeo", 1, false, Rule::TakenIf, 0, 5},
    {"BOT7", "optk", 2, false, Rule::Clamped, 1, 1250},
    {"BOT7", "opcg", 2, false, Rule::Clamped, 1, 1250},
    {"BOT7", "opct", 2, false, Rule::Clamped, 1, 9999},
    {"BOT7", "optm", 2, false, Rule::Clamped, 1, 9999},
    {"BOT7", "opsd", 2, false, Rule::Clamped, 8, 99},
    {"BOT7", "opdi", 1, false, Rule::TakenIf, 1, 3},
    {"BOT7", "onva", 1, false, Rule::Copied, 0, 0},
    {"BOT7", "onvo", 1, false, Rule::Copied, 0, 0},
    {"BOT7", "oton", 2, false, Rule::Clamped, 1, 1250},
    {"BOT7", "otof", 2, false, Rule::Clamped, 1, 1250},
    {"BOT7", "ordo", 1, false, Rule::Copied, 0, 0},
    {"BDO2", "doch", 2, false, Rule::FirstByte, 0, 0},
    {"BDO2", "doty", 2, false, Rule::FirstByte, 0, 0},
    {"BDO2", "dooc", 2, false, Rule::FirstByte, 0, 0},
    {"BDO2", "dost", 2, false, Rule::FirstByte, 0, 0},
    {"BDO2", "dotn", 2, false, Rule::Clamped, 1, 1250},
    {"BDO2", "dotf", 2, false, Rule::Clamped, 1, 1250},
    {"BDI3", "dity", 1, false, Rule::Copied, 0, 0},
    {"BPER", "pron", 1, false, Rule::Copied, 0, 0},
    {"BPER", "prfc", 2, false, Rule::Clamped, 1, 2000},
    {"BPER", "prfp", 2, false, Rule::Clamped, 1, 2000},
    {"BPSK", "pst1", 1, false, Rule::Copied, 0, 0},
    {"BPSK", "pshi", 2, false, Rule::AtMost, 0, 65000},
    {"BPSK", "pslo", 2, false, Rule::AtMost, 0, 65000},
    {"BPSK", "psnk", 1, false, Rule::Copied, 0, 0},
    {"BPSK", "psot", 1, true, Rule::Clamped, -9, 9},
    {"BPSK", "psfx", 2, false, Rule::AtMost, 0, 2000},
    {"BPSA", "psty", 1, false, Rule::Copied, 0, 0},
    {"BPSA", "pshi", 2, false, Rule::AtMost, 0, 65000},
    {"BPSA", "pslo", 2, false, Rule::AtMost, 0, 65000},
    {"BPID", "pdso", 1, false, Rule::Copied, 0, 0},
    {"BPID", "pdkp", 2, false, Rule::AtMost, 0, 9999},
    {"BPID", "pdki", 2, false, Rule::AtMost, 0, 9999},
    {"BPID", "pdkd", 2, false, Rule::AtMost, 0, 9999},
    {"BPID", "pdpd", 2, false, Rule::Clamped, 1, 90},
    {"BPID", "pdmx", 1, false, Rule::Clamped, 5, 100},
    {"BPID", "pdse", 2, false, Rule::AtMost, 0, 999},
    {"BPID", "pdmd", 1, false, Rule::Copied, 0, 0},
    {"BMQT", "mqpt", 2, false, Rule::Copied, 0, 0},
};

// The value bytes of v at the entry's width; the first-byte rules get a stray high byte.
Bytes ValueBytes(const FieldRule& f, int64_t v) {
    const bool firstByte = f.rule == Rule::FirstByteTakenIf || f.rule == Rule::FirstByte;
    if (f.width == 1) return {static_cast<uint8_t>(v)};
    // Low byte first: 1500 becomes DC 05, and -150 becomes 6A FF. With the stray byte a first-byte
    // value of 1 becomes 01 5A, which a loader reading both bytes would take for 23041.
    return {static_cast<uint8_t>(v), firstByte ? uint8_t{0x5A} : static_cast<uint8_t>(v >> 8)};
}

// What the field holds after loading v, given its default.
int64_t Expected(const FieldRule& f, int64_t v, int64_t fallback) {
    // For bounds 10 to 1000, Clamped turns 9 into 10 and 1001 into 1000; for bounds 1 to 8,
    // TakenIf turns 9 into the default, not into 8.
    switch (f.rule) {
    case Rule::TakenIf:
        return v >= f.lo && v <= f.hi ? v : fallback;
    case Rule::Clamped:
        return std::clamp<int64_t>(v, f.lo, f.hi);
    case Rule::AtMost:
        // No lower bound is needed, because every AtMost row is unsigned and starts at 0.
        return std::min<int64_t>(v, f.hi);
    case Rule::Copied:
        return v;
    case Rule::FirstByteTakenIf:
        return v >= f.lo && v <= f.hi ? v : fallback;
    case Rule::FirstByte:
        return v;
    }
    return fallback;
}

// Both bounds, their neighbours and the ends of the value's range.
std::set<int64_t> Probes(const FieldRule& f) {
    const bool firstByte = f.rule == Rule::FirstByteTakenIf || f.rule == Rule::FirstByte;
    // First-byte rules are probed over 0 to 255 although the entry is two bytes wide, so v is the
    // low byte alone and Expected can compare it directly.
    const int bits = firstByte ? 8 : 8 * f.width;
    // A signed single byte gives -128 to 127, an unsigned pair 0 to 65535.
    const int64_t low = f.isSigned ? -(int64_t{1} << (bits - 1)) : 0;
    const int64_t high = f.isSigned ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
    std::set<int64_t> probes{low, high, 0, 1};
    // Neighbours outside the range are dropped, since their bytes would wrap: -1 in an unsigned
    // byte would be stored as 255 while Expected still reasoned about -1. The set merges repeats,
    // so a one-byte field with bounds 0 and 1 is probed with 0, 1, 2 and 255.
    for (int64_t v : {int64_t{f.lo} - 1, int64_t{f.lo}, int64_t{f.lo} + 1, int64_t{f.hi} - 1, int64_t{f.hi},
                      int64_t{f.hi} + 1})
        if (v >= low && v <= high) probes.insert(v);
    return probes;
}

class FieldRules : public testing::TestWithParam<FieldRule> {};

TEST_P(FieldRules, LoadsEachProbeByItsRule) {
    const FieldRule& f = GetParam();
    const SectionInstance* section = FindSection(f.section);
    // ASSERT leaves the test here, before the null pointer would be dereferenced below.
    ASSERT_NE(section, nullptr);
    const EntryInstance* entry = FindEntry(*section, f.tag);
    ASSERT_NE(entry, nullptr);
    // ValueBytes sizes the value by the row's width, so a disagreement with the layout must stop
    // the test before any file is built.
    ASSERT_EQ(entry->entry->width, f.width);
    DeviceConfig_t defaults = ProgramStartConfig();
    SetDefaults(defaults);
    // The default comes from SetDefaults, not from the table, and is what a rejected value is
    // expected to leave in the field.
    const int64_t fallback = FieldNumber(defaults, *entry);
    for (const int64_t v : Probes(f)) {
        // For BTCH.coun and 8 the file is [BTCH] CR [coun] 08 [/coun] CR [/BTCH] CR CR.
        const Bytes file = Section(f.section, Entry(f.tag, ValueBytes(f, v)));
        // A new config for each probe keeps a value accepted earlier from showing up in the result
        // of a later, rejected one.
        DeviceConfig_t cfg = ProgramStartConfig();
        Parse(file.data(), file.size(), cfg);
        // EXPECT lets the remaining probes run after a mismatch, so one run shows every failing
        // value of the field.
        EXPECT_EQ(FieldNumber(cfg, *entry), Expected(f, v, fallback))
            << f.section << "." << f.tag << " from " << v;
    }
}

// GoogleTest accepts only letters, digits and underscores here and needs unique names, hence the
// underscore instead of PrintTo's dot, and the section in front of the tag.
INSTANTIATE_TEST_SUITE_P(Fields, FieldRules, testing::ValuesIn(Rules), [](const auto& info) {
    return std::string(info.param.section) + "_" + info.param.tag;
});

} // namespace
