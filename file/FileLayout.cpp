#include "file/FileLayout.h"

#include "model/Limits.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

// The file carries the record's bytes as they lie in memory, which must be little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

using K = FieldKind;
using R = LoadRule;

// A field of section record S: tag, file width, kind, rule and the rule's bounds.
#define LIRV_ENTRY(S, field, width, kind, rule, lo, hi)                                                      \
    EntryDef {                                                                                               \
#field, width, K::kind, sizeof(S::field), offsetof(S, field), 1, R::rule, lo, hi                     \
    }
// A numbered family: `count` elements of the array `field`, tagged `tag` with the item digit last.
#define LIRV_ARRAY(S, tag, field, count, width, kind, rule, lo, hi)                                          \
    EntryDef {                                                                                               \
        tag, width, K::kind, sizeof(S::field[0]), offsetof(S, field), count, R::rule, lo, hi                 \
    }

namespace L = Limits;

constexpr EntryDef ChannelEntries[] = {
    LIRV_ARRAY(BTCH_t, "romx", romx, ChannelCount, 8, SensorId, SensorId, 0, 0),
    LIRV_ENTRY(BTCH_t, coun, 1, Unsigned, TakenIf, L::BTCH::coun.min, L::BTCH::coun.max),
    LIRV_ENTRY(BTCH_t, chku, 1, Unsigned, TakenIf, 0, L::BTCH::chku.max),
    LIRV_ENTRY(BTCH_t, chni, 1, Unsigned, TakenIf, 0, L::BTCH::chni.max),
    LIRV_ENTRY(BTCH_t, chve, 1, Unsigned, TakenIf, 0, L::BTCH::chve.max),
    LIRV_ENTRY(BTCH_t, chde, 1, Unsigned, TakenIf, 0, L::BTCH::chde.max),
    LIRV_ENTRY(BTCH_t, cha1, 1, Unsigned, TakenIf, 0, L::BTCH::cha.max),
    LIRV_ENTRY(BTCH_t, cha2, 1, Unsigned, TakenIf, 0, L::BTCH::cha.max),
    LIRV_ENTRY(BTCH_t, cha3, 1, Unsigned, TakenIf, 0, L::BTCH::cha.max),
    LIRV_ENTRY(BTCH_t, cha4, 1, Unsigned, TakenIf, 0, L::BTCH::cha.max),
    LIRV_ENTRY(BTCH_t, nma1, NameWidth, Name, Name, 0, 0),
    LIRV_ENTRY(BTCH_t, nma2, NameWidth, Name, Name, 0, 0),
    LIRV_ENTRY(BTCH_t, nma3, NameWidth, Name, Name, 0, 0),
    LIRV_ENTRY(BTCH_t, nma4, NameWidth, Name, Name, 0, 0),
};
// The names first (their clean-up follows them), then coun, the identifiers, the channels.
constexpr uint8_t ChannelReadingOrder[] = {10, 11, 12, 13, 1, 0, 2, 3, 4, 5, 6, 7, 8, 9};

constexpr EntryDef StopEntries[] = {
    LIRV_ENTRY(BFST_t, fstk, 2, Unsigned, ClampedAtMost, 0, L::BFST::fstk.max),
    LIRV_ENTRY(BFST_t, fstc, 2, Unsigned, ClampedAtMost, 0, L::BFST::fstc.max),
    LIRV_ENTRY(BFST_t, fstd, 2, Unsigned, ClampedAtMost, 0, L::BFST::fstd.max),
    LIRV_ENTRY(BFST_t, fsdi, 1, Unsigned, TakenIf, 0, L::BFST::fsdi.max),
    // v <= 8 as the loader has always taken it; 0 passes although the window offers 1..8
    LIRV_ENTRY(BFST_t, fsno, 1, Unsigned, TakenIf, 0, L::BFST::fsno.max),
    LIRV_ENTRY(BFST_t, fsti, 2, Unsigned, Clamped, L::BFST::fsti.min, L::BFST::fsti.max),
    LIRV_ENTRY(BFST_t, fsui, 2, Unsigned, Clamped, L::BFST::fsui.min, L::BFST::fsui.max),
    LIRV_ENTRY(BFST_t, fsp1, 2, Unsigned, Clamped, L::BFST::fsp1.min, L::BFST::fsp1.max),
    LIRV_ENTRY(BFST_t, fsa1, 2, Unsigned, ClampedAtMost, 0, L::BFST::fsa.max),
    LIRV_ENTRY(BFST_t, fsa2, 2, Unsigned, ClampedAtMost, 0, L::BFST::fsa.max),
    LIRV_ENTRY(BFST_t, fsa3, 2, Unsigned, ClampedAtMost, 0, L::BFST::fsa.max),
    LIRV_ENTRY(BFST_t, fsa4, 2, Unsigned, ClampedAtMost, 0, L::BFST::fsa.max),
};
constexpr uint8_t StopReadingOrder[] = {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11};

constexpr EntryDef HeaterEntries[] = {
    LIRV_ARRAY(BHEA_t, "heux", heux, LevelCount, 2, Unsigned, Clamped, L::BHEA::heux.min, L::BHEA::heux.max),
    LIRV_ENTRY(BHEA_t, hedi, 1, Unsigned, TakenIf, 0, L::BHEA::hedi.max),
    LIRV_ENTRY(BHEA_t, hedu, 1, Unsigned, TakenIf, L::BHEA::hedu.min, L::BHEA::hedu.max),
    LIRV_ENTRY(BHEA_t, hevn, 1, Unsigned, TakenIf, 0, L::BHEA::hevn.max),
    LIRV_ENTRY(BHEA_t, hete, 2, Unsigned, Clamped, L::BHEA::hete.min, L::BHEA::hete.max),
    LIRV_ENTRY(BHEA_t, hetu, 1, Unsigned, TakenIf, L::BHEA::hetu.min, L::BHEA::hetu.max),
    LIRV_ENTRY(BHEA_t, hepw, 2, Unsigned, Clamped, L::BHEA::hepw.min, L::BHEA::hepw.max),
    LIRV_ENTRY(BHEA_t, heno, 1, Unsigned, TakenIf, 0, L::BHEA::heno.max),
    LIRV_ENTRY(BHEA_t, hemf, 2, Unsigned, Clamped, L::BHEA::hemf.min, L::BHEA::hemf.max),
    LIRV_ENTRY(BHEA_t, heof, 2, Signed, Clamped, L::BHEA::heof.min, L::BHEA::heof.max),
};
constexpr uint8_t HeaterReadingOrder[] = {0, 1, 2, 3, 5, 4, 6, 7, 8, 9};

constexpr EntryDef DisplayEntries[] = {
    LIRV_ENTRY(BDIS_t, dico, 1, Unsigned, TakenIf, 0, L::BDIS::dico.max),
    LIRV_ENTRY(BDIS_t, dicu, 1, Unsigned, TakenIf, 0, L::BDIS::dicu.max),
};

constexpr EntryDef StageEntries[] = {
    LIRV_ENTRY(BOTx_t, otkf, 2, Unsigned, FirstByteTakenIf, 0, L::BOTx::otkf.max),
    LIRV_ENTRY(BOTx_t, otst, 2, Unsigned, ClampedAtMost, 0, L::BOTx::otst.max),
    LIRV_ENTRY(BOTx_t, otsm, 1, Unsigned, TakenIf, 0, L::BOTx::otsm.max),
    // at most 3600: a 0 from a file stands although the window asks for 1 or more
    LIRV_ENTRY(BOTx_t, oper, 2, Unsigned, ClampedAtMost, 0, L::BOTx::oper.max),
    LIRV_ENTRY(BOTx_t, obes, 2, Unsigned, Clamped, L::BOTx::obes.min, L::BOTx::obes.max),
    LIRV_ENTRY(BOTx_t, omis, 2, Unsigned, Clamped, L::BOTx::omis.min, L::BOTx::omis.max),
    LIRV_ENTRY(BOTx_t, odos, 2, Unsigned, ClampedAtMost, 0, L::BOTx::odos.max),
    LIRV_ENTRY(BOTx_t, osrv, 2, Unsigned, ClampedAtMost, 0, L::BOTx::osrv.max),
    LIRV_ENTRY(BOTx_t, ocvn, 2, Unsigned, FirstByteTakenIf, 0, L::BOTx::ocvn.max),
    LIRV_ENTRY(BOTx_t, ospc, 2, Unsigned, ClampedAtMost, 0, L::BOTx::ospc.max),
    LIRV_ENTRY(BOTx_t, ostc, 2, Unsigned, ClampedAtMost, 0, L::BOTx::ostc.max),
    LIRV_ENTRY(BOTx_t, ospd, 2, Unsigned, ClampedAtMost, 0, L::BOTx::ospd.max),
    LIRV_ENTRY(BOTx_t, ostd, 2, Unsigned, ClampedAtMost, 0, L::BOTx::ostd.max),
    LIRV_ENTRY(BOTx_t, omeo, 1, Unsigned, TakenIf, 0, L::BOTx::omeo.max),
    LIRV_ENTRY(BOTx_t, optk, 2, Unsigned, Clamped, L::BOTx::optk.min, L::BOTx::optk.max),
    LIRV_ENTRY(BOTx_t, opcg, 2, Unsigned, Clamped, L::BOTx::opcg.min, L::BOTx::opcg.max),
    LIRV_ENTRY(BOTx_t, opct, 2, Unsigned, Clamped, L::BOTx::opct.min, L::BOTx::opct.max),
    LIRV_ENTRY(BOTx_t, optm, 2, Unsigned, Clamped, L::BOTx::optm.min, L::BOTx::optm.max),
    LIRV_ENTRY(BOTx_t, opsd, 2, Unsigned, Clamped, L::BOTx::opsd.min, L::BOTx::opsd.max),
    LIRV_ENTRY(BOTx_t, opdi, 1, Unsigned, TakenIf, L::BOTx::opdi.min, L::BOTx::opdi.max),
    LIRV_ENTRY(BOTx_t, onva, 1, Unsigned, Copied, 0, 0),
    LIRV_ENTRY(BOTx_t, onvo, 1, Unsigned, Copied, 0, 0),
    LIRV_ENTRY(BOTx_t, oton, 2, Unsigned, Clamped, L::BOTx::oton.min, L::BOTx::oton.max),
    LIRV_ENTRY(BOTx_t, otof, 2, Unsigned, Clamped, L::BOTx::otof.min, L::BOTx::otof.max),
    LIRV_ENTRY(BOTx_t, ordo, 1, Unsigned, Copied, 0, 0),
};

constexpr EntryDef OutputEntries[] = {
    LIRV_ENTRY(BDOx_t, doch, 2, Unsigned, FirstByte, 0, 0),
    LIRV_ENTRY(BDOx_t, doty, 2, Unsigned, FirstByte, 0, 0),
    LIRV_ENTRY(BDOx_t, dooc, 2, Unsigned, FirstByte, 0, 0),
    LIRV_ENTRY(BDOx_t, dost, 2, Unsigned, FirstByte, 0, 0),
    LIRV_ENTRY(BDOx_t, dotn, 2, Unsigned, Clamped, L::BDOx::dotn.min, L::BDOx::dotn.max),
    LIRV_ENTRY(BDOx_t, dotf, 2, Unsigned, Clamped, L::BDOx::dotf.min, L::BDOx::dotf.max),
};

constexpr EntryDef InputEntries[] = {
    LIRV_ENTRY(BDIx_t, dity, 1, Unsigned, Copied, 0, 0),
};

constexpr EntryDef PumpEntries[] = {
    LIRV_ENTRY(BPER_t, pron, 1, Unsigned, Copied, 0, 0),
    LIRV_ENTRY(BPER_t, prfc, 2, Unsigned, Clamped, L::BPER::prfc.min, L::BPER::prfc.max),
    LIRV_ENTRY(BPER_t, prfp, 2, Unsigned, Clamped, L::BPER::prfp.min, L::BPER::prfp.max),
};

constexpr EntryDef StillPressureEntries[] = {
    LIRV_ENTRY(BPSK_t, pst1, 1, Unsigned, Copied, 0, 0),
    LIRV_ENTRY(BPSK_t, pshi, 2, Unsigned, ClampedAtMost, 0, L::BPSK::pshi.max),
    LIRV_ENTRY(BPSK_t, pslo, 2, Unsigned, ClampedAtMost, 0, L::BPSK::pslo.max),
    LIRV_ENTRY(BPSK_t, psnk, 1, Unsigned, Copied, 0, 0),
    LIRV_ENTRY(BPSK_t, psot, 1, Signed, Clamped, L::BPSK::psot.min, L::BPSK::psot.max),
    LIRV_ENTRY(BPSK_t, psfx, 2, Unsigned, ClampedAtMost, 0, L::BPSK::psfx.max),
};

constexpr EntryDef ExtraPressureEntries[] = {
    LIRV_ENTRY(BPSA_t, psty, 1, Unsigned, Copied, 0, 0),
    LIRV_ENTRY(BPSA_t, pshi, 2, Unsigned, ClampedAtMost, 0, L::BPSA::pshi.max),
    LIRV_ENTRY(BPSA_t, pslo, 2, Unsigned, ClampedAtMost, 0, L::BPSA::pslo.max),
};

constexpr EntryDef PidEntries[] = {
    LIRV_ENTRY(BPID_t, pdso, 1, Unsigned, Copied, 0, 0),
    LIRV_ENTRY(BPID_t, pdus, 2, Unsigned, PidSetPoint, 0, 0),
    LIRV_ENTRY(BPID_t, pdkp, 2, Unsigned, ClampedAtMost, 0, L::BPID::pdkp.max),
    LIRV_ENTRY(BPID_t, pdki, 2, Unsigned, ClampedAtMost, 0, L::BPID::pdki.max),
    LIRV_ENTRY(BPID_t, pdkd, 2, Unsigned, ClampedAtMost, 0, L::BPID::pdkd.max),
    LIRV_ENTRY(BPID_t, pdpd, 2, Unsigned, Clamped, L::BPID::pdpd.min, L::BPID::pdpd.max),
    LIRV_ENTRY(BPID_t, pdmx, 1, Unsigned, Clamped, L::BPID::pdmx.min, L::BPID::pdmx.max),
    LIRV_ENTRY(BPID_t, pdmn, 1, Unsigned, PidMinPower, L::BPID::pdmn.min, L::BPID::pdmn.max),
    LIRV_ENTRY(BPID_t, pdse, 2, Unsigned, ClampedAtMost, 0, L::BPID::pdseTemperature.max),
    LIRV_ENTRY(BPID_t, pdmd, 1, Unsigned, Copied, 0, 0),
};

constexpr EntryDef NetworkEntries[] = {
    LIRV_ENTRY(BMQT_t, mqlw, Text14Width, Text, Copied, 0, 0),
    LIRV_ENTRY(BMQT_t, mqpw, Text14Width, Text, Copied, 0, 0),
    LIRV_ENTRY(BMQT_t, mqlm, Text14Width, Text, Copied, 0, 0),
    LIRV_ENTRY(BMQT_t, mqpm, Text14Width, Text, Copied, 0, 0),
    LIRV_ENTRY(BMQT_t, mqsr, Text30Width, Text, Copied, 0, 0),
    LIRV_ENTRY(BMQT_t, mqpt, 2, Unsigned, Copied, 0, 0),
};

#undef LIRV_ENTRY
#undef LIRV_ARRAY

#define LIRV_SECTION(name, member, count, entries, order)                                                    \
    SectionDef {                                                                                             \
        name, count, offsetof(DeviceConfig_t, member), sizeof(DeviceConfig_t::member) / (count), entries,    \
            order                                                                                            \
    }

constexpr SectionDef Sections[] = {
    LIRV_SECTION("BTCH", BTCH, 1, ChannelEntries, ChannelReadingOrder),
    LIRV_SECTION("BFST", BFST, 1, StopEntries, StopReadingOrder),
    LIRV_SECTION("BHEA", BHEA, 1, HeaterEntries, HeaterReadingOrder),
    LIRV_SECTION("BDIS", BDIS, 1, DisplayEntries, {}),
    LIRV_SECTION("BOTx", BOTx, StageCount, StageEntries, {}),
    LIRV_SECTION("BDOx", BDOx, OutputCount, OutputEntries, {}),
    LIRV_SECTION("BDIx", BDIx, InputCount, InputEntries, {}),
    LIRV_SECTION("BPER", BPER, 1, PumpEntries, {}),
    LIRV_SECTION("BPSK", BPSK, 1, StillPressureEntries, {}),
    LIRV_SECTION("BPSA", BPSA, 1, ExtraPressureEntries, {}),
    LIRV_SECTION("BPID", BPID, 1, PidEntries, {}),
    LIRV_SECTION("BMQT", BMQT, 1, NetworkEntries, {}),
};

#undef LIRV_SECTION

constexpr bool WidthsFitTheRecord() {
    for (const SectionDef& s : Sections)
        for (const EntryDef& e : s.entries)
            if (e.width > e.size || e.tag.size() != 4) return false;
    return true;
}
static_assert(WidthsFitTheRecord());

// A reading order names rows of its section, each at most once.
constexpr bool ReadingOrdersNameTheirRows() {
    for (const SectionDef& s : Sections)
        for (size_t i = 0; i < s.readingOrder.size(); ++i) {
            if (s.readingOrder[i] >= s.entries.size()) return false;
            for (size_t j = 0; j < i; ++j)
                if (s.readingOrder[j] == s.readingOrder[i]) return false;
        }
    return true;
}
static_assert(ReadingOrdersNameTheirRows());

constexpr size_t WrittenSize() {
    size_t total = 0;
    for (const SectionDef& s : Sections) {
        size_t body = 0;
        for (const EntryDef& e : s.entries)
            body += e.items * (EntryOverhead + e.width);
        total += s.items * (SectionOverhead + body);
    }
    return total;
}

// A section's rows in loading order: those its reading order names, then the rest in file order, so
// an entry added to a section with a reading order loads last.
std::vector<size_t> ReadingRows(const SectionDef& s) {
    std::vector<size_t> rows(s.readingOrder.begin(), s.readingOrder.end());
    for (size_t row = 0; row < s.entries.size(); ++row)
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
    return rows;
}

Tag MakeTag(std::string_view name, int item, int items) {
    Tag tag{name[0], name[1], name[2], name[3]};
    if (items > 1) tag[3] = static_cast<char>('0' + item);
    return tag;
}

Layout BuildLayout() {
    Layout layout;
    for (const SectionDef& s : Sections) {
        for (int item = 1; item <= s.items; ++item) {
            SectionInstance section{
                &s, item, MakeTag(s.name, item, s.items), static_cast<int>(layout.entries.size()), 0, {}};
            std::vector<int> firstOfRow;
            for (const EntryDef& e : s.entries) {
                firstOfRow.push_back(static_cast<int>(layout.entries.size()));
                for (int n = 1; n <= e.items; ++n)
                    layout.entries.push_back(EntryInstance{&s, item, &e, n, MakeTag(e.tag, n, e.items),
                                                           static_cast<int>(layout.sections.size())});
            }
            section.entryCount = static_cast<int>(layout.entries.size()) - section.firstEntry;
            for (const size_t row : ReadingRows(s))
                for (int n = 0; n < s.entries[row].items; ++n)
                    section.readingOrder.push_back(firstOfRow[row] + n);
            layout.sections.push_back(std::move(section));
        }
    }
    return layout;
}

} // namespace

constinit const size_t ConfigFileSize = WrittenSize();

std::span<const SectionDef> SectionDefs() {
    return Sections;
}

const Layout& FileLayout() {
    static const Layout layout = BuildLayout();
    return layout;
}

const uint8_t* FieldAddress(const DeviceConfig_t& cfg, const EntryInstance& e) {
    return reinterpret_cast<const uint8_t*>(&cfg) + e.section->offset +
           static_cast<size_t>(e.sectionItem - 1) * e.section->stride + e.entry->offset +
           static_cast<size_t>(e.entryItem - 1) * e.entry->size;
}

uint8_t* FieldAddress(DeviceConfig_t& cfg, const EntryInstance& e) {
    return const_cast<uint8_t*>(FieldAddress(static_cast<const DeviceConfig_t&>(cfg), e));
}

int64_t FieldNumber(const DeviceConfig_t& cfg, const EntryInstance& e) {
    const uint8_t* p = FieldAddress(cfg, e);
    uint64_t v = 0;
    for (int i = e.entry->size - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    if (e.entry->kind == FieldKind::Signed && e.entry->size < 8) {
        const uint64_t sign = uint64_t{1} << (8 * e.entry->size - 1);
        v = (v ^ sign) - sign;
    }
    return static_cast<int64_t>(v);
}

void SetFieldNumber(DeviceConfig_t& cfg, const EntryInstance& e, int64_t value) {
    uint8_t* p = FieldAddress(cfg, e);
    auto v = static_cast<uint64_t>(value);
    for (int i = 0; i < e.entry->size; ++i, v >>= 8)
        p[i] = static_cast<uint8_t>(v);
}

const EntryInstance* FindEntry(const SectionInstance& section, std::string_view tag) {
    const auto& entries = FileLayout().entries;
    for (int i = section.firstEntry; i < section.firstEntry + section.entryCount; ++i)
        if (TagText(entries[static_cast<size_t>(i)].tag) == tag) return &entries[static_cast<size_t>(i)];
    return nullptr;
}

const SectionInstance* FindSection(std::string_view name) {
    for (const SectionInstance& s : FileLayout().sections)
        if (TagText(s.name) == name) return &s;
    return nullptr;
}
