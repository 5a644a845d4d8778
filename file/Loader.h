// Reads a .lcfg buffer into DeviceConfig_t: lenient, never fails, takes what it finds and accepts.
#pragma once

#include "file/FileLayout.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A value found in the buffer. start 0 means not found; length 0 with start set means the closing
// tag was not found (closed false) or stood right behind the opening one (closed true).
struct LocatedRange {
    size_t start = 0;
    size_t length = 0;
    bool closed = false;
};

// The entry locator: the first "[" name "]" starting at rangeStart .. last, and behind it the first
// "[/" name "]" starting no later than last, where last = min(rangeStart + rangeLength, L - 7).
LocatedRange LocateEntry(const uint8_t* buffer, size_t L, std::string_view name, size_t rangeStart,
                         size_t rangeLength);

// The located range of every section and entry of FileLayout(), each exactly as LocateEntry gives it
// (an entry within its section's range), found by one scan of the buffer.
struct LocatedFile {
    std::vector<LocatedRange> sections;
    std::vector<LocatedRange> entries;
    // Asked for with repeats: for an entry closed inside its closed section, the value start that
    // LocateEntry gives for its tag from behind its closing tag to the section's trailer (0: none).
    std::vector<size_t> repeated;
};

// Linear in L whatever the buffer holds: each byte is looked at once (eight at a time for "]"), and
// each tag costs one lookup of its name unless it moves a section or an entry on.
LocatedFile LocateAll(const uint8_t* buffer, size_t L, bool repeats = false);

// A file located and the few bytes of it that Parse reads, kept as they passed, so that the file
// itself need not be held.
struct LoadedFile {
    size_t size = 0;
    LocatedFile found;
    std::vector<uint8_t> values;           // each entry's value bytes once closed at its width
    std::vector<uint8_t> crsBehindTrailer; // per section: CR bytes right behind its trailer, 0..2

    // The value bytes of an entry that Parse takes (closed, of its width), or nullptr.
    const uint8_t* value(size_t entry) const;
};

// LocateAll that keeps the bytes Parse reads as well, over a buffer read whole.
LoadedFile LocateAndKeep(const uint8_t* buffer, size_t L, bool repeats = false);

// The same fed piece by piece: each piece goes into room() and is located while it is in the cache.
// What it finds does not depend on where the pieces are split. Holds a few dozen bytes of the file
// between pieces (a tag and the widest value before it), whatever its size.
class PieceLocator {
public:
    static constexpr size_t PieceBytes = size_t{128} << 10;

    explicit PieceLocator(bool repeats = false);
    ~PieceLocator();
    PieceLocator(const PieceLocator&) = delete;
    PieceLocator& operator=(const PieceLocator&) = delete;

    // Where the next piece goes: PieceBytes bytes, the same memory every time.
    uint8_t* room();
    // The first n bytes of room() are the file's next bytes.
    void took(size_t n);
    // Copies bytes through room(), in as many pieces as it takes.
    void add(const uint8_t* bytes, size_t n);
    // The file has ended; the locator is spent.
    LoadedFile finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// What the reader does, for `lirvctl check` and the like. Every method has an empty default.
class LoadObserver {
public:
    virtual ~LoadObserver() = default;
    virtual void sectionMissing(const SectionInstance&) {}
    virtual void trailerMissing(const SectionInstance&) {}
    virtual void entryMissing(const EntryInstance&) {}
    virtual void wrongLength(const EntryInstance&, size_t /*length*/, bool /*closed*/) {}
    virtual void taken(const EntryInstance&, int64_t /*value; 0 for texts and names*/) {}
    virtual void notTaken(const EntryInstance&, int64_t /*value*/) {}
    // Also reported for pdmx when the pdmn rule moves it.
    virtual void clamped(const EntryInstance&, int64_t /*from*/, int64_t /*to*/) {}
    virtual void identifierRejected(const EntryInstance&, uint64_t /*romx*/) {}
    // Bytes that lie in no section (header to trailer and its CR bytes), in ascending order.
    virtual void outsideSections(size_t /*start*/, size_t /*length*/) {}
};

// Applies one entry's loading rule to its value bytes. False when nothing was stored (wrong length,
// a failed test, an invalid identifier).
bool ApplyEntryRule(const EntryInstance& entry, const uint8_t* value, size_t length, DeviceConfig_t& cfg,
                    LoadObserver* observer = nullptr);

// SetDefaults(cfg), then every section read in file order. Linear in L: the buffer is scanned for tags
// once, whatever it holds. Does not show anything; the window's Open does that after.
void Parse(const uint8_t* buffer, size_t L, DeviceConfig_t& cfg, LoadObserver* observer = nullptr);
// The same with the ranges already located (LocateAll of the same buffer).
void Parse(const uint8_t* buffer, size_t L, const LocatedFile& found, DeviceConfig_t& cfg,
           LoadObserver* observer = nullptr);

// The same for a file located and kept piece by piece (or LocateAndKeep): the same record and the
// same observer calls as Parse of the whole buffer.
void Parse(const LoadedFile& file, DeviceConfig_t& cfg, LoadObserver* observer = nullptr);

// Parse with every section and entry found by its own LocateEntry call; the same result, slower.
void ParseBySearch(const uint8_t* buffer, size_t L, DeviceConfig_t& cfg, LoadObserver* observer = nullptr);
