/*
 * Holds one set of settings as raw bytes keyed by section and tag, and turns it into two things:
 * the bytes of a configuration file and the 41-byte reports that should result from sending it.
 * The file side walks the section table from FileLayout, while the report side walks the message
 * tables in MessagesOfTab; both fetch bytes by name through ValueOf, so a tag must be spelt alike
 * in the tables and in the values. Widths are checked on both paths and a mismatch throws
 * std::logic_error. The caller owns the message counter, which is passed by reference through
 * ExpectedAllTabs and ExpectedTab so that numbering runs on from tab to tab.
 */
#include "rig_config.h"

#include <stdexcept>

namespace rig {
namespace {

// The result is a lookup key: Numbered("heu", 8) gives "heu8", and the layout, the message tables
// and the values must all produce the same string.
std::string Numbered(const char* family, int n) {
    return family + std::to_string(n);
}

FileSection Section(std::string name, std::vector<FileEntry> entries) {
    return {std::move(name), std::move(entries)};
}

// The order of the push_back calls is the order in the file, and each number is the value's width
// in bytes. FileBytes rejects a value of another width, so a change here needs the matching change
// in RigValues.
std::vector<FileSection> MakeLayout() {
    std::vector<FileSection> s;
    std::vector<FileEntry> btch;
    for (int n = 1; n <= 8; ++n)
        btch.push_back({Numbered("rom", n), 8});
    for (const char* t : {"coun", "chku", "chni", "chve", "chde", "cha1", "cha2", "cha3", "cha4"})
        btch.push_back({t, 1});
    for (const char* t : {"nma1", "nma2", "nma3", "nma4"})
        btch.push_back({t, 6});
    s.push_back(Section("BTCH", btch));
    s.push_back(Section("BFST", {{"fstk", 2},
                                 {"fstc", 2},
                                 {"fstd", 2},
                                 {"fsdi", 1},
                                 {"fsno", 1},
                                 {"fsti", 2},
                                 {"fsui", 2},
                                 {"fsp1", 2},
                                 {"fsa1", 2},
                                 {"fsa2", 2},
                                 {"fsa3", 2},
                                 {"fsa4", 2}}));
    std::vector<FileEntry> bhea;
    for (int n = 1; n <= 8; ++n)
        bhea.push_back({Numbered("heu", n), 2});
    // The vector type is spelt out because a range-for cannot deduce an element type from nested
    // braces alone.
    for (FileEntry e : std::vector<FileEntry>{{"hedi", 1},
                                              {"hedu", 1},
                                              {"hevn", 1},
                                              {"hete", 2},
                                              {"hetu", 1},
                                              {"hepw", 2},
                                              {"heno", 1},
                                              {"hemf", 2},
                                              {"heof", 2}})
        bhea.push_back(e);
    s.push_back(Section("BHEA", bhea));
    s.push_back(Section("BDIS", {{"dico", 1}, {"dicu", 1}}));
    // The order of tags here differs from the order in the reports: the file has optk and opcg
    // before opct and optm, the reports have them after.
    for (int n = 1; n <= 8; ++n)
        s.push_back(
            Section(Numbered("BOT", n), {{"otkf", 2}, {"otst", 2}, {"otsm", 1}, {"oper", 2}, {"obes", 2},
                                         {"omis", 2}, {"odos", 2}, {"osrv", 2}, {"ocvn", 2}, {"ospc", 2},
                                         {"ostc", 2}, {"ospd", 2}, {"ostd", 2}, {"omeo", 1}, {"optk", 2},
                                         {"opcg", 2}, {"opct", 2}, {"optm", 2}, {"opsd", 2}, {"opdi", 1},
                                         {"onva", 1}, {"onvo", 1}, {"oton", 2}, {"otof", 2}, {"ordo", 1}}));
    // All six fields take two bytes in the file, although doch, doty, dooc and dost travel as one
    // byte in the report.
    for (int n = 1; n <= 2; ++n)
        s.push_back(Section(Numbered("BDO", n),
                            {{"doch", 2}, {"doty", 2}, {"dooc", 2}, {"dost", 2}, {"dotn", 2}, {"dotf", 2}}));
    for (int n = 1; n <= 3; ++n)
        s.push_back(Section(Numbered("BDI", n), {{"dity", 1}}));
    s.push_back(Section("BPER", {{"pron", 1}, {"prfc", 2}, {"prfp", 2}}));
    s.push_back(
        Section("BPSK", {{"pst1", 1}, {"pshi", 2}, {"pslo", 2}, {"psnk", 1}, {"psot", 1}, {"psfx", 2}}));
    // BPSA uses the tags pshi and pslo again, which also occur in BPSK. Only the section name
    // keeps their values apart.
    s.push_back(Section("BPSA", {{"psty", 1}, {"pshi", 2}, {"pslo", 2}}));
    s.push_back(Section("BPID", {{"pdso", 1},
                                 {"pdus", 2},
                                 {"pdkp", 2},
                                 {"pdki", 2},
                                 {"pdkd", 2},
                                 {"pdpd", 2},
                                 {"pdmx", 1},
                                 {"pdmn", 1},
                                 {"pdse", 2},
                                 {"pdmd", 1}}));
    // The text widths fit the items exactly: 14 bytes plus the two item header bytes make length
    // 16, and 30 plus 2 make 32.
    s.push_back(
        Section("BMQT", {{"mqlw", 14}, {"mqpw", 14}, {"mqlm", 14}, {"mqpm", 14}, {"mqsr", 30}, {"mqpt", 2}}));
    return s;
}

// Keeps the low eight bits. The braces make a vector holding one byte of this value, not a vector
// of v bytes.
Bytes U8(unsigned v) {
    return {static_cast<uint8_t>(v)};
}
// Low byte first: 1234 is 0x04D2 and becomes D2 04. Negative input wraps to two's complement, so
// -73 becomes 0xFFB7, stored as B7 FF.
Bytes U16(int v) {
    const auto u = static_cast<uint16_t>(v);
    return {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)};
}
// Takes bytes as given, including zeros and values above 0x7F. The resize pads a short text with
// zeros and would cut a long one without an error.
Bytes Text(std::initializer_list<uint8_t> bytes, std::size_t width) {
    Bytes b(bytes);
    b.resize(width, 0);
    return b;
}
// Stops at the first zero byte, so a text with bytes behind its terminator has to go through Text
// instead. A text of exactly `width` characters is stored with no terminator.
Bytes Ascii(const char* text, std::size_t width) {
    Bytes b;
    for (const char* p = text; *p; ++p)
        b.push_back(static_cast<uint8_t>(*p));
    b.resize(width, 0);
    return b;
}

// One item of a message: where its value comes from.
struct Item {
    // Counts the length byte and the parameter byte too: an eight-byte sensor identifier has
    // length 10. Expected subtracts these two to find how many value bytes to copy.
    int length; // whole item
    // Sent as a single byte. It is numbered within the message's group, so the same number means
    // different fields in different groups.
    int parameter;
    std::string section;
    std::string tag;
    int level = 0; // heater level entry: the level number, then heu<level>
};

struct Message {
    // Also sent as a single byte; the largest used is 135, for the eighth BOT section.
    int group;
    std::vector<Item> items;
};

// Items travel in the order listed. A report has 41 - 5 = 36 bytes for items, which limits how
// many can share a message: the first one of tab 0 is exactly full with 3 + 3 + 10 + 10 + 10.
std::vector<Message> MessagesOfTab(int tab, bool voltmeter) {
    switch (tab) {
    case 0:
        return {
            {1,
             {{3, 8, "BTCH", "coun"},
              {3, 9, "BTCH", "chku"},
              {10, 0, "BTCH", "rom1"},
              {10, 1, "BTCH", "rom2"},
              {10, 2, "BTCH", "rom3"}}},
            {1,
             {{3, 10, "BTCH", "chni"},
              {3, 11, "BTCH", "chve"},
              {10, 3, "BTCH", "rom4"},
              {10, 4, "BTCH", "rom5"},
              {10, 5, "BTCH", "rom6"}}},
            {1,
             {{3, 12, "BTCH", "chde"},
              {3, 13, "BTCH", "cha1"},
              {10, 6, "BTCH", "rom7"},
              {10, 7, "BTCH", "rom8"},
              {3, 14, "BTCH", "cha2"},
              {3, 15, "BTCH", "cha3"},
              {3, 16, "BTCH", "cha4"}}},
            {1,
             {{8, 17, "BTCH", "nma1"},
              {8, 18, "BTCH", "nma2"},
              {8, 19, "BTCH", "nma3"},
              {8, 20, "BTCH", "nma4"}}},
        };
    // Parameters are neither sorted nor without gaps: 12 stands between 4 and 6, and 7 is not
    // used.
    case 1:
        return {
            {2,
             {{4, 0, "BFST", "fstk"},
              {4, 1, "BFST", "fstc"},
              {4, 2, "BFST", "fstd"},
              {4, 4, "BFST", "fsti"},
              {4, 12, "BFST", "fsp1"},
              {4, 6, "BFST", "fsui"},
              {3, 3, "BFST", "fsdi"},
              {3, 5, "BFST", "fsno"}}},
            {2,
             {{4, 8, "BFST", "fsa1"},
              {4, 9, "BFST", "fsa2"},
              {4, 10, "BFST", "fsa3"},
              {4, 11, "BFST", "fsa4"}}},
        };
    // Seven level items of 5 bytes take 35 of the 36 bytes available, so the eighth level has to
    // move to the second message.
    case 2: {
        Message levels{3, {}};
        // All level items share parameter 0; the level byte in front of the value tells them
        // apart. Length 5 is length, parameter, level and two value bytes.
        for (int n = 1; n <= 7; ++n)
            levels.items.push_back({5, 0, "BHEA", Numbered("heu", n), n});
        Message heater{3,
                       {{3, 1, "BHEA", "hedi"},
                        {3, 2, "BHEA", "hedu"},
                        {3, 3, "BHEA", "hevn"},
                        {3, 5, "BHEA", "hetu"},
                        {4, 4, "BHEA", "hete"},
                        {4, 6, "BHEA", "hepw"},
                        {3, 9, "BHEA", "heno"},
                        {5, 0, "BHEA", "heu8", 8}}};
        // Without these two items the second message uses 28 bytes; with them it uses exactly 36,
        // so nothing more fits.
        if (voltmeter) {
            heater.items.push_back({4, 7, "BHEA", "hemf"});
            heater.items.push_back({4, 8, "BHEA", "heof"});
        }
        return {levels, heater};
    }
    case 3:
        return {{4, {{3, 0, "BDIS", "dico"}, {3, 1, "BDIS", "dicu"}}}};
    case 4: {
        std::vector<Message> stages;
        // Three messages for each of the eight sections, 24 in all, sharing one group per section.
        for (int n = 1; n <= 8; ++n) {
            const std::string s = Numbered("BOT", n);
            // Groups run from 128 for BOT1 to 135 for BOT8.
            const int g = 127 + n;
            stages.push_back({g,
                              {{3, 0, s, "otkf"},
                               {4, 1, s, "otst"},
                               {3, 2, s, "otsm"},
                               {4, 3, s, "oper"},
                               {4, 4, s, "obes"},
                               {4, 5, s, "omis"},
                               {4, 6, s, "odos"},
                               {4, 7, s, "osrv"},
                               {3, 8, s, "ocvn"}}});
            stages.push_back({g,
                              {{4, 9, s, "ospc"},
                               {4, 10, s, "ostc"},
                               {4, 11, s, "ospd"},
                               {4, 12, s, "ostd"},
                               {3, 13, s, "omeo"},
                               {4, 14, s, "opct"},
                               {4, 15, s, "optm"},
                               {4, 16, s, "optk"},
                               {4, 17, s, "opcg"}}});
            // The parameters of this message are deliberately kept in sending order, not numeric
            // order: 18, 19, 23, 22, 21, 20, 24.
            stages.push_back({g,
                              {{3, 18, s, "opdi"},
                               {4, 19, s, "opsd"},
                               {4, 23, s, "oton"},
                               {4, 22, s, "otof"},
                               {3, 21, s, "onva"},
                               {3, 20, s, "onvo"},
                               {3, 24, s, "ordo"}}});
        }
        return stages;
    }
    case 5: {
        std::vector<Message> m;
        for (int n = 1; n <= 2; ++n) {
            const std::string s = Numbered("BDO", n);
            m.push_back({4 + n,
                         {{3, 0, s, "doch"},
                          {4, 2, s, "dotn"},
                          {4, 1, s, "dotf"},
                          {3, 3, s, "doty"},
                          {3, 4, s, "dooc"},
                          {3, 5, s, "dost"}}});
        }
        // The three BDI sections share one message, and the parameter, one less than the section's
        // digit, tells them apart.
        m.push_back({7, {{3, 0, "BDI1", "dity"}, {3, 1, "BDI2", "dity"}, {3, 2, "BDI3", "dity"}}});
        m.push_back({8, {{3, 0, "BPER", "pron"}, {4, 1, "BPER", "prfc"}, {4, 2, "BPER", "prfp"}}});
        return m;
    }
    case 6:
        // Two file sections travel in one group; parameters 128 and up carry the BPSA values, the
        // lower ones those of BPSK.
        return {{9,
                 {{3, 6, "BPSK", "pst1"},
                  {4, 8, "BPSK", "pshi"},
                  {4, 9, "BPSK", "pslo"},
                  {3, 7, "BPSK", "psnk"},
                  {3, 4, "BPSK", "psot"},
                  {4, 5, "BPSK", "psfx"},
                  {3, 128, "BPSA", "psty"},
                  {4, 131, "BPSA", "pshi"},
                  {4, 132, "BPSA", "pslo"}}}};
    case 7:
        return {{10,
                 {{3, 0, "BPID", "pdso"},
                  {4, 1, "BPID", "pdus"},
                  {4, 2, "BPID", "pdkp"},
                  {4, 3, "BPID", "pdki"},
                  {4, 4, "BPID", "pdkd"},
                  {4, 5, "BPID", "pdpd"},
                  {3, 6, "BPID", "pdmx"},
                  {3, 7, "BPID", "pdmn"},
                  {4, 8, "BPID", "pdse"},
                  {3, 9, "BPID", "pdmd"}}}};
    case 8:
        // mqpt has parameter 5 but goes in the first message, where it fills the last four bytes:
        // 16 + 16 + 4 = 36.
        return {
            {11, {{16, 0, "BMQT", "mqlw"}, {16, 1, "BMQT", "mqpw"}, {4, 5, "BMQT", "mqpt"}}},
            {11, {{16, 2, "BMQT", "mqlm"}, {16, 3, "BMQT", "mqpm"}}},
            {11, {{32, 4, "BMQT", "mqsr"}}},
        };
    default:
        // A tab outside 0 to 8 has no messages, so ExpectedTab returns an empty list and leaves
        // the counter alone.
        return {};
    }
}

// Throws on a missing name, so a misspelt tag in a table cannot pass as an empty value. The
// reference points into `values` and lasts only as long as that map entry.
const Bytes& ValueOf(const Values& values, const std::string& section, const std::string& tag) {
    const auto s = values.find(section);
    if (s == values.end() || !s->second.count(tag))
        throw std::logic_error("rig configuration lacks " + section + "/" + tag);
    return s->second.at(tag);
}

// Report layout: byte 0 is zero, bytes 1 and 2 hold the number with the low byte first, byte 3 is
// 1, byte 4 is the group, and items follow from byte 5.
Report Expected(const Values& values, const Message& m, uint16_t number) {
    // Clears the whole array, so byte 0 and the bytes behind the last item are zero.
    Report r{};
    r[1] = static_cast<uint8_t>(number & 0xFF);
    r[2] = static_cast<uint8_t>(number >> 8);
    r[3] = 1;
    r[4] = static_cast<uint8_t>(m.group);
    std::size_t at = 5;
    for (const Item& item : m.items) {
        Bytes value;
        const Bytes& field = ValueOf(values, item.section, item.tag);
        if (item.level) value.push_back(static_cast<uint8_t>(item.level));
        // The level byte is already in `value` and counts towards the item's length: for heu3 this
        // is 5 - 2 - 1 = 2 bytes of field.
        const std::size_t width = static_cast<std::size_t>(item.length - 2) - value.size();
        // Must come before the copy below, which would otherwise read past the end of a short
        // field.
        if (field.size() < width) throw std::logic_error("item wider than its field: " + item.tag);
        // A field kept wider than its item travels as its least significant bytes.
        value.insert(value.end(), field.begin(), field.begin() + static_cast<std::ptrdiff_t>(width));
        // Checked before writing, so the array is never overrun. An item may end exactly at the
        // end: a 10-byte item starting at 31 gives 31 + 2 + 8 = 41 and is accepted.
        if (at + 2 + value.size() > r.size()) throw std::logic_error("items overflow the message");
        r[at++] = static_cast<uint8_t>(item.length);
        r[at++] = static_cast<uint8_t>(item.parameter);
        for (uint8_t b : value)
            r[at++] = b;
    }
    return r;
}

// A DS18B20-style identifier (family 0x28) with a serial made from `seed` and its CRC, stored order.
Bytes SensorId(uint8_t seed) {
    Bytes b(8);
    b[7] = 0x28;
    // The cast keeps the low eight bits: seed 1 gives 17 + 174 = 191 in byte 6, seed 8 gives 136 +
    // 174 = 310, stored as 54.
    for (int i = 6; i >= 1; --i)
        b[i] = static_cast<uint8_t>(seed * 17 + i * 29);
    // Has to come last, since the checksum covers bytes 7 to 1 filled in above.
    b[0] = SensorCrc(b);
    return b;
}

} // namespace

// Starts from zero and takes bits lowest first, using the reflected polynomial 0x8C. If bytes 7 to
// 2 are zero and byte 1 is 1, the result is 0x5E. The size is not checked: `stored` needs at least
// eight bytes.
uint8_t SensorCrc(const Bytes& stored) {
    uint8_t crc = 0;
    for (int i = 7; i >= 1; --i) {
        crc ^= stored[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint8_t>((crc >> 1) ^ 0x8C) : static_cast<uint8_t>(crc >> 1);
    }
    return crc;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<FileSection>& FileLayout() {
    static const std::vector<FileSection> layout = MakeLayout();
    return layout;
}

// The helper chosen for each field sets its width and must agree with MakeLayout: U8 for one byte,
// U16 for two, Text and Ascii with the width given.
Values RigValues() {
    Values v;
    auto& btch = v["BTCH"];
    for (int n = 1; n <= 8; ++n)
        btch[Numbered("rom", n)] = SensorId(static_cast<uint8_t>(n));
    btch["coun"] = U8(6);
    btch["chku"] = U8(5);
    btch["chni"] = U8(6);
    btch["chve"] = U8(7);
    btch["chde"] = U8(8);
    btch["cha1"] = U8(7);
    btch["cha2"] = U8(6);
    btch["cha3"] = U8(1);
    btch["cha4"] = U8(0);
    // All four names fill their six bytes completely, so none has a terminating zero.
    btch["nma1"] = Text({0xCA, 0xEE, 0xEB, 0xEE, 0xED, 0xED}, 6); // "Колонн" in cp1251
    btch["nma2"] = Ascii("Tank-2", 6);
    btch["nma3"] = Text({0xC2, 0xEE, 0xE4, 0xE0, '-', '3'}, 6); // "Вода-3"
    btch["nma4"] = Ascii("Out_44", 6);

    auto& bfst = v["BFST"];
    bfst["fstk"] = U16(1234);
    bfst["fstc"] = U16(1111);
    bfst["fstd"] = U16(888);
    bfst["fsdi"] = U8(2);
    bfst["fsno"] = U8(7);
    bfst["fsti"] = U16(500);
    bfst["fsui"] = U16(45);
    bfst["fsp1"] = U16(43981); // 0xABCD: both bytes matter
    bfst["fsa1"] = U16(1001);
    bfst["fsa2"] = U16(1002);
    bfst["fsa3"] = U16(1003);
    bfst["fsa4"] = U16(1499);

    auto& bhea = v["BHEA"];
    const int levels[8] = {310, 520, 830, 1040, 1250, 1460, 1670, 2480};
    for (int n = 1; n <= 8; ++n)
        bhea[Numbered("heu", n)] = U16(levels[n - 1]);
    bhea["hedi"] = U8(3);
    bhea["hedu"] = U8(9);
    bhea["hevn"] = U8(2);
    bhea["hete"] = U16(999);
    bhea["hetu"] = U8(2);
    bhea["hepw"] = U16(3210);
    bhea["heno"] = U8(1);
    bhea["hemf"] = U16(1234);
    // The one negative 16-bit value, stored as B7 FF; it shows whether the sign survives the trip.
    bhea["heof"] = U16(-73);

    v["BDIS"]["dico"] = U8(9);
    v["BDIS"]["dicu"] = U8(3);

    for (int n = 1; n <= 8; ++n) {
        auto& s = v[Numbered("BOT", n)];
        s["otkf"] = U16(1);
        // Adding n to a base gives each stage its own value, so data sent to the wrong stage shows
        // up: stage 3 has 103 here.
        s["otst"] = U16(100 + n);
        s["otsm"] = U8(1 + n % 2);
        s["oper"] = U16(3000 + n);
        s["obes"] = U16(900 + n);
        s["omis"] = U16(100 + n);
        s["odos"] = U16(400 + n);
        s["osrv"] = U16(90 + n);
        s["ocvn"] = U16(0);
        s["ospc"] = U16(300 + n);
        s["ostc"] = U16(200 + n);
        s["ospd"] = U16(250 + n);
        s["ostd"] = U16(150 + n);
        // Stages 1 to 8 get 2, 3, 4, 5, 0, 3, 4, 5. Stage 5 is the exception; the formula alone
        // would give it 2.
        s["omeo"] = U8(n == 5 ? 0 : 2 + (n - 1) % 4);
        s["optk"] = U16(1000 + n);
        s["opcg"] = U16(1100 + n);
        s["opct"] = U16(9000 + n);
        s["optm"] = U16(5000 + n);
        s["opsd"] = U16(50 + n);
        s["opdi"] = U8(2 + n % 2);
        s["onva"] = U8(n);
        // The remainder keeps this to one digit: stage 6 gets 9, stage 7 gets 0 and stage 8 gets
        // 1.
        s["onvo"] = U8((n + 3) % 10);
        s["oton"] = U16(1200 + n);
        s["otof"] = U16(700 + n);
        s["ordo"] = U8(1);
    }
    const int doty[2] = {1, 1}, dooc[2] = {1, 0}, dost[2] = {2, 0};
    for (int n = 1; n <= 2; ++n) {
        auto& s = v[Numbered("BDO", n)];
        // Stored as two bytes to match the file, 06 00 for the first unit, of which only 06 is
        // sent.
        s["doch"] = U16(5 + n);
        s["doty"] = U16(doty[n - 1]);
        s["dooc"] = U16(dooc[n - 1]);
        s["dost"] = U16(dost[n - 1]);
        s["dotn"] = U16(1000 + 11 * n);
        s["dotf"] = U16(900 + 7 * n);
    }
    const int dity[3] = {1, 0, 1};
    for (int n = 1; n <= 3; ++n)
        v[Numbered("BDI", n)]["dity"] = U8(dity[n - 1]);

    v["BPER"]["pron"] = U8(1);
    v["BPER"]["prfc"] = U16(1500);
    v["BPER"]["prfp"] = U16(1750);

    auto& bpsk = v["BPSK"];
    bpsk["pst1"] = U8(2);
    // Above 32767, so reading it as a signed number would give -5413 instead.
    bpsk["pshi"] = U16(60123);
    bpsk["pslo"] = U16(321);
    bpsk["psnk"] = U8(2);
    // Minus seven in two's complement is the byte 0xF9.
    bpsk["psot"] = U8(static_cast<uint8_t>(-7));
    bpsk["psfx"] = U16(1999);
    v["BPSA"]["psty"] = U8(1);
    v["BPSA"]["pshi"] = U16(54321);
    v["BPSA"]["pslo"] = U16(111);

    auto& bpid = v["BPID"];
    bpid["pdso"] = U8(3);
    bpid["pdus"] = U16(1234);
    bpid["pdkp"] = U16(4321);
    bpid["pdki"] = U16(321);
    bpid["pdkd"] = U16(8765);
    bpid["pdpd"] = U16(77);
    bpid["pdmx"] = U8(90);
    bpid["pdmn"] = U8(20);
    bpid["pdse"] = U16(555);
    bpid["pdmd"] = U8(1);

    auto& bmqt = v["BMQT"];
    bmqt["mqlw"] = Text({0xD1, 0xE5, 0xF2, 0xFC, '-', '7'}, 14); // "Сеть-7"
    bmqt["mqpw"] = Ascii("s3cr3t-wifi!", 14);
    bmqt["mqlm"] = Ascii("rig_user", 14);
    // A short text with bytes behind its terminator: all 14 bytes must travel as they stand.
    bmqt["mqpm"] = Text({'p', 'w', 0, 0x55, 0xAA, 0x01, 0x7F, 0x80, 0xFF, 0x20, 0x0D, 0x5B, 0x00, 0x42}, 14);
    // 18 characters, followed by 12 zero bytes that are sent as well.
    bmqt["mqsr"] = Ascii("broker.rig.example", 30);
    bmqt["mqpt"] = U16(1883);
    return v;
}

// Starts from a copy and overwrites two entries, so everything else, including the cp1251 sensor
// names, stays as in RigValues.
Values FormValues() {
    Values v = RigValues();
    v["BMQT"]["mqlw"] = Ascii("Set-7 rig", 14);
    v["BMQT"]["mqpm"] = Ascii("pw.U*1", 14);
    return v;
}

Bytes FileBytes(const Values& values) {
    Bytes out;
    auto put = [&out](const std::string& text) { out.insert(out.end(), text.begin(), text.end()); };
    for (const FileSection& section : FileLayout()) {
        put("[" + section.name + "]\r");
        for (const FileEntry& entry : section.entries) {
            // Value bytes are written raw, without escaping. They may themselves contain a
            // carriage return or an opening bracket, as mqpm does in RigValues, so the end of a
            // value cannot be found by searching for such a byte.
            const Bytes& value = ValueOf(values, section.name, entry.tag);
            // An exact match is required here, whereas Expected accepts a field wider than its
            // item.
            if (static_cast<int>(value.size()) != entry.width)
                throw std::logic_error("wrong width for " + section.name + "/" + entry.tag);
            put("[" + entry.tag + "]");
            out.insert(out.end(), value.begin(), value.end());
            put("[/" + entry.tag + "]\r");
        }
        // A section ends with two carriage returns, the last section included.
        put("[/" + section.name + "]\r\r");
    }
    return out;
}

std::vector<Report> ExpectedTab(const Values& values, int tab, bool voltmeter, uint16_t& number) {
    std::vector<Report> reports;
    for (const Message& m : MessagesOfTab(tab, voltmeter)) {
        // Advances before use, so a caller passing 0 gets a first report numbered 1, and
        // afterwards `number` holds the last one used. Zero is skipped on wrapping.
        number = number == 0xFFFF ? 1 : static_cast<uint16_t>(number + 1);
        reports.push_back(Expected(values, m, number));
    }
    return reports;
}

// Gives 42 reports whether or not `voltmeter` is set, as that flag only lengthens one message.
// Started from 0, the counter ends at 42.
std::vector<Report> ExpectedAllTabs(const Values& values, bool voltmeter, uint16_t& number) {
    std::vector<Report> reports;
    for (int tab = 0; tab < 9; ++tab)
        for (const Report& r : ExpectedTab(values, tab, voltmeter, number))
            reports.push_back(r);
    return reports;
}

} // namespace rig
