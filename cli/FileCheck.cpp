/*
 * Runs the loader on a scratch record and turns what it reports into lines of text.
 * CheckLoadedFile hands the same record to Parse, which fills it, and to Finder, whose callbacks
 * write a finding as each event arrives. Lines that name the value finally kept are finished after
 * Parse returns, since a later entry may still move that value. Repeated entries are read from the
 * located file instead and come last in the list.
 */
#include "cli/FileCheck.h"

#include "cli/RecordJson.h"

#include "convert/Cp1251.h"
#include "convert/NumberText.h"
#include "file/FileLayout.h"
#include "file/Loader.h"
#include "model/Limits.h"
#include "model/Record.h"
#include "model/SensorId.h"

#include <functional>
#include <set>

namespace {

std::string SectionName(const SectionInstance& s) {
    return std::string(TagText(s.name));
}

std::string EntryName(const EntryInstance& e) {
    return SectionName(FileLayout().sections[static_cast<size_t>(e.sectionIndex)]) + " " +
           std::string(TagText(e.tag));
}

// Holds references only, so file and record must outlive it. Sections and entries are identified
// by their address in FileLayout(): the index arithmetic and taken_ work only for references into
// that layout, not for copies.
class Finder : public LoadObserver {
public:
    Finder(const LoadedFile& file, const DeviceConfig_t& cfg) : file_(file), cfg_(cfg) {}

    std::vector<std::string> findings;
    // Lines whose end needs the record as it stands after the load.
    std::vector<std::pair<size_t, std::function<std::string()>>> completions;

    void sectionMissing(const SectionInstance& s) override {
        findings.push_back(SectionName(s) + ": section missing");
    }
    void trailerMissing(const SectionInstance& s) override {
        findings.push_back(SectionName(s) + ": no trailer, so none of its entries is taken");
        // Remembered so that this section's entries add no missing or wrong-length lines of their
        // own; it works only if the trailer is reported before them.
        silenced_.insert(static_cast<size_t>(&s - FileLayout().sections.data()));
    }
    void entryMissing(const EntryInstance& e) override {
        if (!silent(e)) findings.push_back(EntryName(e) + ": entry missing");
    }
    void wrongLength(const EntryInstance& e, size_t length, bool closed) override {
        if (silent(e)) return;
        if (!closed) {
            findings.push_back(EntryName(e) + ": no closing tag inside its section");
            return;
        }
        findings.push_back(EntryName(e) + ": value of " + std::to_string(length) + " bytes, " +
                           std::to_string(e.entry->width) + " expected");
    }
    void notTaken(const EntryInstance& e, int64_t value) override {
        keeping(e, EntryName(e) + ": " + IntegerText(value) + " not taken");
    }
    void identifierRejected(const EntryInstance& e, uint64_t romx) override {
        keeping(e, EntryName(e) + ": identifier " + SensorIdToText(romx) + " rejected (check byte)");
    }
    // An entry already in taken_ has passed its own rule, so a move now comes from another entry;
    // otherwise its own rule did the clamping. This relies on taken() being called after the
    // entry's own clamped().
    void clamped(const EntryInstance& e, int64_t from, int64_t to) override {
        if (taken_.count(&e))
            findings.push_back(EntryName(e) + ": moved " + IntegerText(from) + " -> " + IntegerText(to) +
                               " by the rule of a later entry");
        else
            findings.push_back(EntryName(e) + ": clamped " + IntegerText(from) + " -> " + IntegerText(to));
    }
    void taken(const EntryInstance& e, int64_t value) override {
        taken_.insert(&e);
        if (e.entry->kind == FieldKind::Name) nameTaken(e);
        if (e.entry->rule == LoadRule::FirstByte || e.entry->rule == LoadRule::FirstByteTakenIf)
            firstByteTaken(e, value);
    }
    void outsideSections(size_t start, size_t length) override {
        // The range includes its last byte: start 10 and length 5 give "bytes 10..14 (5)".
        findings.push_back("bytes " + std::to_string(start) + ".." + std::to_string(start + length - 1) +
                           " (" + std::to_string(length) + ") lie outside every section and are ignored");
    }

private:
    bool silent(const EntryInstance& e) const {
        return silenced_.count(static_cast<size_t>(e.sectionIndex)) != 0;
    }

    void keeping(const EntryInstance& e, std::string line) {
        findings.push_back(std::move(line));
        // The line is held by its index because later findings may move the vector's strings; e
        // may be captured by reference as it lives in the layout. A finished line ends like "300
        // not taken; 20 stays".
        completions.emplace_back(findings.size() - 1, [this, &e] {
            const std::string kept = e.entry->kind == FieldKind::SensorId
                                         ? SensorIdToText(FieldAddress(cfg_, e))
                                         : IntegerText(FieldNumber(cfg_, e));
            return "; " + kept + " stays";
        });
    }

    // The value bytes of a taken entry, as the reader found them.
    const uint8_t* rawValue(const EntryInstance& e) const {
        return file_.value(static_cast<size_t>(&e - FileLayout().entries.data()));
    }

    // Only the first byte of such an entry is read, so any other byte of it is dropped.
    void firstByteTaken(const EntryInstance& e, int64_t stored) {
        const uint8_t* raw = rawValue(e);
        if (!raw) return;
        int64_t whole = 0;
        // The least significant byte comes first, so the loop starts at the last one: a two-byte
        // entry 05 01 gives 1 * 256 + 5 = 261, and with 5 stored the finding reads "261 -> 5".
        for (size_t i = e.entry->width; i-- > 0;)
            whole = whole << 8 | raw[i];
        if (whole != stored)
            findings.push_back(EntryName(e) + ": " + IntegerText(whole) + " -> " + IntegerText(stored) +
                               " (only the first value byte counts)");
    }

    // The reader's clean-up turns control bytes of a name into blanks: find the bytes it took.
    void nameTaken(const EntryInstance& e) {
        const uint8_t* raw = rawValue(e);
        if (!raw) return;
        const size_t length = e.entry->width;
        bool cleaned = false;
        for (size_t i = 0; i < length; ++i)
            if (raw[i] < Limits::BTCH::NameMinByte) cleaned = true;
        // Without a control byte there is nothing to tell. With one, the cleaned name is read from
        // the record at once, so the loader must have stored the field before it reports taken().
        if (!cleaned) return;
        findings.push_back(EntryName(e) + ": " + JsonQuoted(Cp1251ToUtf8(raw, length)) + " -> " +
                           JsonQuoted(Cp1251ToUtf8(FieldAddress(cfg_, e), e.entry->width)) +
                           " (bytes below 0x20 become blanks)");
    }

    const LoadedFile& file_;
    const DeviceConfig_t& cfg_;
    std::set<size_t> silenced_;
    std::set<const EntryInstance*> taken_;
};

// The loader takes the first of two equal entries in a section; the later one is dropped unseen.
void FindRepeatedEntries(const LocatedFile& found, std::vector<std::string>& findings) {
    const Layout& layout = FileLayout();
    for (const SectionInstance& section : layout.sections) {
        for (int i = section.firstEntry; i < section.firstEntry + section.entryCount; ++i) {
            // Zero means the entry was not given again.
            if (const size_t again = found.repeated[static_cast<size_t>(i)]; again != 0)
                findings.push_back(EntryName(layout.entries[static_cast<size_t>(i)]) +
                                   ": given again at byte " + std::to_string(again - 6) +
                                   "; the first one counts");
        }
    }
}

} // namespace

// The `true` asks for repeats to be located as well, which FindRepeatedEntries depends on.
std::vector<std::string> CheckConfigBytes(const uint8_t* bytes, size_t length) {
    return CheckLoadedFile(LocateAndKeep(bytes, length, true));
}

std::vector<std::string> CheckLoadedFile(const LoadedFile& file) {
    DeviceConfig_t cfg = ProgramStartConfig();
    Finder finder(file, cfg);
    Parse(file, cfg, &finder);
    // Has to run after Parse and while cfg still exists, because each completion reads the loaded
    // record through the finder.
    for (const auto& [index, complete] : finder.completions)
        finder.findings[index] += complete();
    FindRepeatedEntries(file.found, finder.findings);
    return finder.findings;
}
