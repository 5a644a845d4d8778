/*
 * Holds the reader cases and the outcomes recorded for them, and compares the two. AllCases
 * derives its cases from the controls in Pages, giving each the values of its sort, and appends
 * the hand-written combinations. ExpectOutcomesAsRecorded passes them to the caller's run
 * function, which can use OutcomeOf to turn a record pre-filled with Fill and then read into named
 * texts. The results are matched by case name with the table at the end, in both directions. A
 * page's unchanged case has to run before its other cases, because those are recorded as
 * differences from it.
 */
#include "shared/ReaderCaseTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "file/FileLayout.h"

namespace ReaderCaseTable {

// Describes the form's pages: the name, the record sections a page fills, and its controls with
// their sorts. The position in the vector is the tab number that TabOf returns, so the order of
// the pages is part of the data. A control added here gets a case for each value of its sort, and
// each of those cases needs a line in the recorded table.
const std::vector<Page>& Pages() {
    using S = Sort;
    // Built on the first call and kept until the program ends, so pointers and references into it
    // stay valid; the comparison loop holds one while a case runs. The order of the controls
    // agrees with the recorded refusals: "Stops Edit18=abc" leaves fsdi and fsno, the fields of
    // ComboBox10 and ComboBox11, unwritten, while "Stops Edit69=abc" leaves just the fsa fields
    // so.
    static const std::vector<Page> pages = {
        {"Channels",
         {"BTCH"},
         {{"Edit10", S::Name},
          {"Edit11", S::Name},
          {"Edit12", S::Name},
          {"Edit13", S::Name},
          {"ComboBox9", S::TypedList},
          {"ComboBox1", S::List},
          {"ComboBox2", S::List},
          {"ComboBox3", S::List},
          {"ComboBox4", S::List},
          {"ComboBox5", S::List},
          {"ComboBox6", S::List},
          {"ComboBox7", S::List},
          {"ComboBox8", S::List},
          {"Edit9", S::Id},
          {"Edit8", S::Id},
          {"Edit7", S::Id},
          {"Edit6", S::Id},
          {"Edit5", S::Id},
          {"Edit4", S::Id},
          {"Edit3", S::Id},
          {"Edit2", S::Id}}},
        {"Stops",
         {"BFST"},
         {{"Edit14", S::Number},
          {"Edit15", S::Number},
          {"Edit16", S::Number},
          {"Edit1", S::Number},
          {"Edit17", S::Number},
          {"Edit18", S::Number},
          {"ComboBox10", S::List},
          {"ComboBox11", S::List},
          {"Edit69", S::Number},
          {"Edit70", S::Number},
          {"Edit71", S::Number},
          {"Edit72", S::Number}}},
        {"Heater",
         {"BHEA"},
         {{"Edit55", S::Number},
          {"Edit56", S::Number},
          {"Edit57", S::Number},
          {"Edit58", S::Number},
          {"Edit59", S::Number},
          {"Edit60", S::Number},
          {"Edit61", S::Number},
          {"Edit62", S::Number},
          {"Edit19", S::Number},
          {"Edit20", S::Number},
          {"Edit21", S::Number},
          {"Edit22", S::Number},
          {"ComboBox12", S::List},
          {"ComboBox13", S::List},
          {"ComboBox15", S::List},
          {"ComboBox14", S::List},
          {"ComboBox16", S::List},
          {"CheckBox1", S::Check}}},
        {"Display", {"BDIS"}, {{"ComboBox17", S::List}, {"ComboBox18", S::List}}},
        {"Stage", {"BOT3"}, {{"ComboBox20", S::List}, {"ComboBox22", S::List}, {"ComboBox21", S::List},
                             {"ComboBox23", S::List}, {"ComboBox25", S::List}, {"ComboBox24", S::List},
                             {"Edit31", S::Number},   {"Edit23", S::Number},   {"Edit24", S::Number},
                             {"Edit25", S::Number},   {"Edit26", S::Number},   {"Edit32", S::Number},
                             {"Edit27", S::Number},   {"Edit28", S::Number},   {"Edit29", S::Number},
                             {"Edit30", S::Number},   {"Edit63", S::Number},   {"Edit33", S::Number},
                             {"Edit34", S::Number},   {"CheckBox2", S::Check}}},
        {"Discrete",
         {"BDO1", "BDO2", "BPER", "BDI1", "BDI2", "BDI3"},
         {{"ComboBox26", S::List},
          {"ComboBox27", S::List},
          {"ComboBox37", S::List},
          {"Edit35", S::Number},
          {"Edit36", S::Number},
          {"ComboBox28", S::List},
          {"ComboBox29", S::List},
          {"ComboBox38", S::List},
          {"Edit37", S::Number},
          {"Edit38", S::Number},
          {"ComboBox30", S::List},
          {"ComboBox31", S::List},
          {"ComboBox32", S::List},
          {"CheckBox3", S::Check},
          {"Edit39", S::Number},
          {"Edit40", S::Number}}},
        {"Pressure",
         {"BPSK", "BPSA"},
         {{"ComboBox34", S::List},
          {"ComboBox33", S::TypedList},
          {"Edit41", S::Number},
          {"Edit42", S::Number},
          {"Edit43", S::Number},
          {"Edit44", S::Number},
          {"CheckBox5", S::Check},
          {"Edit45", S::Number},
          {"Edit46", S::Number}}},
        {"Pid",
         {"BPID"},
         {{"ComboBox35", S::List},
          {"ComboBox36", S::List},
          {"Edit47", S::Number},
          {"Edit48", S::Number},
          {"Edit49", S::Number},
          {"Edit50", S::Number},
          {"Edit51", S::Number},
          {"Edit54", S::Number},
          {"Edit52", S::Number},
          {"Edit53", S::Number}}},
        {"Mqtt",
         {"BMQT"},
         {{"Edit73", S::Text},
          {"Edit74", S::Text},
          {"Edit77", S::Text},
          {"Edit78", S::Text},
          {"Edit75", S::Text},
          {"Edit76", S::Port}}},
    };
    return pages;
}

namespace {

// Gives the values tried one at a time on each control of a sort, the other controls staying as
// shown. They are in the notation Apply understands: plain text for edits, "#N" or "#last" for
// lists, "on" or "off" for boxes. A value added here adds one case for each control of that sort
// on all the pages, and with it as many lines to record.
std::vector<std::string> GenericValues(Sort sort) {
    switch (sort) {
    case Sort::Number:
        // One text that is no number, one with more decimals than many fields keep, and one far
        // beyond each end of a range. What becomes of them depends on the field: 1,23 is stored as
        // 12 in fstk, 123 in fsp1 and 1 in fsti, and 1e9 is brought down to 1500 in fstk but
        // refused by Edit17.
        return {"abc", "1,23", "1e9", "-1e9"};
    case Sort::Name:
        // The recorded outcomes show a different rule at work for each: "[ab" is refused; the five
        // Cyrillic letters become one byte each, followed by a space (d1efe8f0f2, then 20); the
        // eight Latin letters are cut to six; the tab is stored as a space. In Edit13 the Cyrillic
        // word equals what the form already shows, so that case has no differing field.
        return {"[ab", "Спирт", "abcdefgh", "a\tb"};
    case Sort::Id:
        // All four are recorded as refused on each of the eight identifier edits. Unlike a refused
        // number, a refused identifier does not stop the rest of the page: "Channels Edit9="
        // leaves only rom8 unwritten, and the other fields come out as shown.
        return {"", "280000000000001F", "280000000000001e", "28FF4A7301170392"};
    case Sort::Text:
        // The empty text is accepted and changes nothing. "[", "Ж", "{" and "z~" are refused, yet
        // their bytes do reach the record before the reading stops: "Edit73=[" gives an mqlw
        // starting with 5b and leaves the later fields unwritten. A space inside is kept. The last
        // text, 36 characters long, overruns each of these edits: 13 characters remain in Edit73
        // and 28 in Edit75.
        return {"", "[", "Ж", "{", "z~", "ab cd", "abcdefghijklmnopqrstuvwxyz0123456789"};
    case Sort::Port:
        // 65535 and 65536 stand on either side of the largest port number, a 16-bit value. -1 and
        // 1,5 are numbers but no ports, and are refused like "abc"; the blanks around 80 are
        // accepted and the field holds 80.
        return {"abc", "65536", "-1", "1,5", " 80 ", "65535"};
    case Sort::List:
        // "#-1" leaves the list without a selection and "#last" picks its final item, whatever the
        // length of the list. The outcome of no selection differs by field: chde holds 255, otkf
        // 65535 and hevn 4294967295, which is how -1 reads in one, two and four unsigned bytes,
        // while fsno and hedu hold 0.
        return {"#-1", "#last"};
    case Sort::TypedList:
        // "zz" is typed rather than chosen, so Apply writes it to the text and leaves the position
        // alone. Its recorded outcome is nevertheless that of no selection: coun becomes 0 for
        // both "zz" and "#-1", and psnk 4294967295 for both.
        return {"#-1", "#last", "zz"};
    case Sort::Check:
        // Both states are tried, as one of them may be what the form shows already: turning
        // CheckBox2 off differs in nothing, turning it on gives ordo=1. For CheckBox1 neither
        // state changes a field of the page's section, so both of its lines are recorded empty.
        return {"on", "off"};
    }
    // Reached only by a value that is none of the cases above; its controls would then get no
    // cases of their own. The switch has no default label, which lets a compiler warn when a new
    // Sort is not handled.
    return {};
}

// The cases where one control's value decides what another stores or whether it is accepted.
std::vector<Case> CrossFieldCases() {
    // Changes in a case are made in the order written, and each case needs a name that no generic
    // value already gives. Many pairs sit close to a limit to show on which side it falls: with
    // Edit24 at 3,0, an Edit25 of 3,0 is accepted and stored as 30, but 3,04 is refused although
    // it would also be cut to 30. Likewise 12,34 in Edit47 is stored as 123 with ComboBox35 at #7
    // and as 1234 at #8.
    return {
        // the minimum speed against the initial speed, before truncation
        {"Stage", {{"Edit24", "3,0"}, {"Edit25", "3,04"}}},
        {"Stage", {{"Edit24", "3,0"}, {"Edit25", "3,0"}}},
        {"Stage", {{"Edit24", "1e9"}, {"Edit25", "1e9"}}},
        {"Stage", {{"Edit24", "abc"}, {"Edit25", "1"}}},
        // stop and start thresholds, with the start being entered and without it converting
        {"Stage", {{"Edit27", "5"}, {"Edit28", "5"}}},
        {"Stage", {{"Edit27", "5"}, {"Edit28", "4,9"}}},
        {"Stage", {{"Edit27", "0,5"}, {"Edit28", "0,3"}}},
        {"Stage", {{"Edit27", "0,3"}, {"Edit28", "0,5"}}},
        {"Stage", {{"Edit27", "3"}, {"Edit28", "abc"}}},
        {"Stage", {{"Edit27", "1e9"}, {"Edit28", "1e9"}}},
        {"Stage", {{"Edit29", "2"}, {"Edit30", "2"}}},
        {"Stage", {{"Edit29", "2"}, {"Edit30", "1,95"}}},
        {"Stage", {{"Edit29", "1"}, {"Edit30", "abc"}}},
        // the end condition's field chosen by ComboBox23
        {"Stage", {{"ComboBox23", "#0"}, {"Edit63", "7"}}},
        {"Stage", {{"ComboBox23", "#0"}, {"Edit63", "99999"}}},
        {"Stage", {{"ComboBox23", "#1"}, {"Edit63", "0"}}},
        {"Stage", {{"ComboBox23", "#2"}, {"Edit63", "12,34"}}},
        {"Stage", {{"ComboBox23", "#3"}, {"Edit63", "1e9"}}},
        {"Stage", {{"ComboBox23", "#4"}, {"Edit63", "7"}}},
        {"Stage", {{"ComboBox23", "#5"}, {"Edit63", "1"}}},
        {"Stage", {{"ComboBox23", "#-1"}, {"Edit63", "7"}}},
        {"Stage", {{"ComboBox23", "#-1"}, {"Edit63", "abc"}}},
        // the heater level lists
        {"Stage", {{"ComboBox25", "#0"}, {"ComboBox24", "#3"}}},
        {"Stage", {{"ComboBox25", "#2"}, {"ComboBox24", "#3"}}},
        {"Stage", {{"ComboBox25", "#2"}, {"ComboBox24", "#-1"}}},
        {"Stage", {{"ComboBox25", "#-1"}, {"ComboBox24", "#3"}}},
        // switch-off below switch-on
        {"Stage", {{"Edit33", "40,0"}, {"Edit34", "45,0"}}},
        {"Stage", {{"Edit33", "-1e9"}, {"Edit34", "-1e9"}}},
        {"Stage", {{"Edit33", "abc"}, {"Edit34", "1"}}},
        {"Stage", {{"Edit33", "40"}, {"Edit34", "40"}}},
        {"Stage", {{"Edit33", "-1e9"}, {"Edit34", "1e9"}}},
        {"Stage", {{"Edit27", "5"}, {"Edit28", "4,99"}}},
        {"Stage", {{"ComboBox23", "#4"}, {"Edit63", "0,5"}}},
        {"Stage", {{"ComboBox23", "#5"}, {"Edit63", "1e9"}}},
        // the output type's two fields from one item, switch-off below switch-on per output
        {"Discrete", {{"ComboBox27", "#0"}, {"ComboBox29", "#3"}}},
        {"Discrete", {{"ComboBox27", "#1"}, {"ComboBox29", "#2"}}},
        {"Discrete", {{"ComboBox27", "#-1"}, {"ComboBox29", "#-1"}}},
        {"Discrete", {{"Edit35", "40"}, {"Edit36", "45"}}},
        {"Discrete", {{"Edit35", "40"}, {"Edit36", "40"}}},
        {"Discrete", {{"Edit37", "40"}, {"Edit38", "39,9"}}},
        {"Discrete", {{"Edit37", "-1e9"}, {"Edit38", "-1e9"}}},
        {"Discrete", {{"Edit37", "abc"}, {"Edit38", "abc"}}},
        // the PID units follow the source just stored; the minimum power below the maximum
        {"Pid", {{"ComboBox35", "#7"}, {"Edit47", "12,34"}, {"Edit54", "1,23"}}},
        {"Pid", {{"ComboBox35", "#8"}, {"Edit47", "12,34"}, {"Edit54", "1,23"}}},
        {"Pid", {{"ComboBox35", "#9"}, {"Edit47", "1e9"}, {"Edit54", "1e9"}}},
        {"Pid", {{"ComboBox35", "#0"}, {"Edit47", "-1e9"}, {"Edit54", "-1e9"}}},
        {"Pid", {{"ComboBox35", "#-1"}, {"Edit47", "12,34"}, {"Edit54", "1,23"}}},
        {"Pid", {{"Edit52", "50"}, {"Edit53", "50"}}},
        {"Pid", {{"Edit52", "50"}, {"Edit53", "49,9"}}},
        {"Pid", {{"Edit52", "5"}, {"Edit53", "5"}}},
        {"Pid", {{"Edit52", "-1e9"}, {"Edit53", "1"}}},
        {"Pid", {{"Edit52", "1e9"}, {"Edit53", "1e9"}}},
        {"Pid", {{"Edit52", "abc"}, {"Edit53", "abc"}}},
        {"Pid", {{"Edit52", "6"}, {"Edit53", "5"}}},
        {"Pid", {{"Edit52", "5"}, {"Edit53", "100"}}},
        {"Pid", {{"Edit52", "1e9"}, {"Edit53", "99,9"}}},
        // the sensor identifiers: every valid one stored, the lowest invalid reported
        {"Channels", {{"Edit4", "280000000000001F"}, {"Edit7", "280000000000001e"}}},
        {"Channels", {{"Edit9", "x"}, {"Edit2", "y"}, {"Edit5", "28FF4A7301170392"}}},
        {"Channels", {{"Edit10", "[a"}, {"Edit3", "x"}}},
        // a typed list whose text matches an item
        {"Channels", {{"ComboBox9", "5"}}},
        {"Pressure", {{"ComboBox33", "вкл."}}},
        // network texts at their capacity
        {"Mqtt", {{"Edit73", "abcdefghijklm"}, {"Edit75", "abcdefghijklmnopqrstuvwxyz01"}}},
        {"Mqtt", {{"Edit74", "ab[cd"}, {"Edit77", "x"}}},
        {"Mqtt", {{"Edit76", "+80"}}},
        {"Mqtt", {{"Edit76", ""}}},
    };
}

} // namespace

// Lists the cases in running order: page by page the unchanged form and then one case for each
// value of each control, with the combinations after all pages. Display, with two lists of two
// values each, yields 1 + 2 * 2 = 5 cases. The vector is built anew on each call and belongs to
// the caller.
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Page& page : Pages()) {
        // No changes: the reading of the form as shown. It has to come before the page's other
        // cases, whose fields are compared with this one's; a page without it would make that
        // lookup throw.
        cases.push_back({page.name, {}});
        // Exactly one change to a case, so that a differing outcome can be traced to one control
        // and one value.
        for (const Control& control : page.controls)
            for (const std::string& value : GenericValues(control.sort))
                cases.push_back({page.name, {{control.name, value}}});
    }
    // The loop variable refers to elements of the temporary vector, which lives until the loop
    // ends, so they can be moved out instead of copied. Appended last, they find the unchanged
    // case of their page already run.
    for (Case& c : CrossFieldCases())
        cases.push_back(std::move(c));
    return cases;
}

namespace {

// A field's bytes as the record holds them: "-" while all are the fill, a number for a numeric
// field, else hex.
std::string FieldText(const DeviceConfig_t& cfg, const EntryInstance& e) {
    // The raw bytes are examined before the kind of field, because once read as a number, a field
    // that was not written would look like any stored value. The test needs the record to have
    // been filled with Fill before the reading.
    const uint8_t* bytes = FieldAddress(cfg, e);
    const int size = e.entry->size;
    bool untouched = true;
    // One byte other than Fill is enough to make the whole field count as written, and it is then
    // printed in full, including bytes the reading left alone. On the unchanged Stage page optk,
    // opcg, opct, opsd and opdi come out as "-", while optm, the one ComboBox23 selects there,
    // holds 60.
    for (int i = 0; i < size; ++i)
        untouched = untouched && bytes[i] == Fill;
    if (untouched) return "-";
    // Numbers are recorded in decimal and with their sign, as in heof=-150, so their text does not
    // depend on the byte order of the machine.
    if (e.entry->kind == FieldKind::Unsigned || e.entry->kind == FieldKind::Signed)
        return std::to_string(FieldNumber(cfg, e));
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Bytes are printed from the lowest address up, without regard to any number they may form, so
    // an identifier reads rom1=1e00000000000028.
    for (int i = 0; i < size; ++i) {
        // The upper half of a byte comes first: 0xd1 gives digits[13] and then digits[1], that is
        // "d1". The bytes are unsigned, so both indexes stay within 0 to 15.
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

// One recorded outcome. The members point to string literals, which live as long as the program,
// so the table's lines can be referred to by pointer. Texts are compared by content, since the
// other side of each comparison is a std::string.
struct Expected {
    // The key: the case's name, or the page's name and "shown" for its unchanged form. It has to
    // be unique in the table and equal to the generated name to the last character, blanks
    // included, as in "Mqtt Edit76= 80 ".
    const char* name;
    // The control the reading refused, or "none". It need not be the changed one: "Stage
    // Edit24=1,23" is refused at Edit25, whose shown value, stored as 50, is now above the 12 of
    // Edit24, and "Stage Edit28=abc" is refused at Edit27.
    const char* returned;
    // Empty when the case comes out like the unchanged page. After a refusal the fields not
    // reached are listed as "-", because the unchanged page has values there: "Stage Edit34=abc"
    // gives "otof=- ordo=-". optk is missing from that line, being "-" in both.
    const char* fields; // "shown": every field; a case: the fields that differ from "shown"
};

// Lets the comparison below use the table, which is defined at the end of the file. extern is
// needed for this, as a const array without it would have to be initialized on the spot; the
// unnamed namespace still keeps the name inside this file.
extern const Expected ExpectedOutcomes[];
// The array has no known bound at this point, so std::size cannot be applied to it in the
// functions below. The count is taken after the table, where the initializer has fixed the length,
// and follows added lines by itself.
extern const size_t ExpectedCount;

// "tag=value ..."; on a page of several sections each tag with its section ("BDO2.doty").
std::string Joined(const std::vector<std::pair<std::string, std::string>>& fields, bool withSection) {
    std::string text;
    // A name without a dot survives the cut as well: for "ComboBox24" find returns npos, adding 1
    // wraps it to 0, and substr(0) is the whole name. "BOT3.otkf" loses its first five characters.
    // The separating blank goes in front of each pair but the first, so the text has none at
    // either end and can be compared as it is.
    for (const auto& [name, value] : fields)
        text +=
            (text.empty() ? "" : " ") + (withSection ? name : name.substr(name.find('.') + 1)) + "=" + value;
    return text;
}

// Turns a case name into the inside of a C++ string literal, so that a printed line can be pasted
// into the table. It handles just the quote, the backslash and the tab; other bytes, such as those
// of Cyrillic letters, pass through unchanged. The outcome texts do not go through it: they
// consist of tags, numbers, hex digits and control names.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        // Quote and backslash get their prefix here and are then added by the else branch below,
        // as neither is a tab. A tab is replaced as a whole: a, tab, b becomes the four characters
        // a\tb.
        if (ch == '"' || ch == '\\') out += '\\';
        if (ch == '\t')
            out += "\\t";
        else
            out += ch;
    }
    return out;
}

} // namespace

// Describes what a reading did to the record. It collects the text of each field in the page's
// sections and then looks for a byte changed outside them. cfg must have held Fill in all its
// bytes before the reading; without that neither "-" nor the stray check means anything. returned
// goes into the outcome as it is. Results that are no record field, such as ComboBox24's position,
// are added by the caller afterwards.
Outcome OutcomeOf(const Page& page, const DeviceConfig_t& cfg, std::string returned) {
    Outcome out;
    out.returned = std::move(returned);
    // One flag for each byte of the record, set for the bytes that the page's fields occupy. What
    // stays false is off limits to the reading: fields of other sections as well as bytes that
    // belong to no field.
    std::vector<bool> ours(sizeof cfg, false);
    const auto* base = reinterpret_cast<const uint8_t*>(&cfg);
    // The order of the outcome comes from the layout, not from the page: Discrete names BPER
    // before BDI1, yet its recorded lines end with the BPER fields. The comparison by index relies
    // on this order being the same for each case of a page.
    for (const EntryInstance& e : FileLayout().entries) {
        const std::string section(TagText(FileLayout().sections[e.sectionIndex].name));
        bool onPage = false;
        for (const std::string& s : page.sections)
            onPage = onPage || s == section;
        // Skipped before its bytes are marked, so a write to a field of another section will be
        // found as stray.
        if (!onPage) continue;
        // The section is part of the stored name because tags repeat between sections: doty occurs
        // in both BDO1 and BDO2. Joined drops it again for pages with a single section.
        out.fields.emplace_back(section + "." + std::string(TagText(e.tag)), FieldText(cfg, e));
        // Both pointers lead into the same record, so their difference is the field's byte offset.
        // The loop marks size bytes from there; a field of 2 bytes at offset 6 sets the flags 6
        // and 7.
        const auto at = static_cast<size_t>(FieldAddress(cfg, e) - base);
        for (size_t i = 0; i < e.entry->size; ++i)
            ours[at + i] = true;
    }
    // Stops at the first changed byte, so the text names the lowest offset only, as in "byte 40";
    // it is a position in the record and has to be looked up in the structure. A byte counts as
    // changed when it is no longer Fill. stray stays empty when there is none.
    for (size_t i = 0; i < sizeof cfg && out.stray.empty(); ++i)
        if (!ours[i] && base[i] != Fill) out.stray = std::string("byte ").append(std::to_string(i));
    return out;
}

// Runs all cases through run and compares their outcomes with the table. run is called once for
// each case, in the order of AllCases, and has to return the fields of a page in the same number
// and order each time. Differences are gathered and printed together rather than ending the test
// at the first one. The function returns void because the fatal assertion inside needs that.
void ExpectOutcomesAsRecorded(const std::function<Outcome(const Page&, const Case&)>& run) {
    // Finds a table line by name, so the order of the table does not matter: "Stage Edit33=40
    // Edit34=40" stands apart from the other Stage lines. The pointers lead into the constant
    // table and stay valid throughout.
    std::map<std::string, const Expected*> expected;
    // emplace does not replace an entry that exists. If a name is recorded twice, the first line
    // remains in use and the second is reported.
    for (size_t i = 0; i < ExpectedCount; ++i)
        EXPECT_TRUE(expected.emplace(ExpectedOutcomes[i].name, &ExpectedOutcomes[i]).second)
            << "recorded twice: " << ExpectedOutcomes[i].name;

    // For each page the fields of its unchanged case, in the order run returned them. They come
    // from this same run, not from the table, so a changed default alters the "shown" line without
    // having to alter the lines of cases that leave that field alone.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> shownFields;
    // Names of the cases run so far. It serves two checks: a name coming up twice, and, after the
    // loop, table lines that no case has used.
    std::set<std::string> seen;
    std::string misses;
    for (const Case& c : AllCases()) {
        const Page* page = nullptr;
        // Cases carry the name of their page, not the page itself. The pointer leads into the
        // vector that Pages keeps, so it outlives the loop.
        for (const Page& p : Pages())
            if (p.name == c.page) page = &p;
        // An unknown page name is an error in the case list. The assertion returns from this
        // function at once, so the later cases do not run and the gathered lines are not printed.
        ASSERT_NE(page, nullptr) << c.page;
        const Outcome out = run(*page, c);
        // Stray writes have no column in the table, since no case may have one. The check is not
        // fatal, so the case is still compared below.
        EXPECT_EQ(out.stray, "") << c.Name() << " wrote outside its page's fields";

        std::string name = c.Name();
        std::string fields;
        // The unchanged case is recorded in full under a name of its own and becomes the reference
        // for the cases of its page that follow.
        if (c.changes.empty()) {
            name = c.page + " shown";
            shownFields[c.page] = out.fields;
            // Sections are named just for pages that have more than one, here Discrete and
            // Pressure, so that "BPSK.pshi" and "BPSA.pshi" stay apart. The same test applies to
            // the differing fields below.
            fields = Joined(out.fields, page->sections.size() > 1);
        } else {
            // at throws when the page's unchanged case has not run yet, instead of quietly
            // supplying an empty list to index into.
            const auto& shown = shownFields.at(c.page);
            std::vector<std::pair<std::string, std::string>> differing;
            // Compares by position, name and value together, so both lists must hold the same
            // fields in the same order. For "Stage Edit33=1,23" oton goes from 400 to 12 and otof
            // from 300 to 11, which gives "oton=12 otof=11"; the other fields are equal and left
            // out.
            for (size_t i = 0; i < out.fields.size(); ++i)
                if (out.fields[i] != shown[i]) differing.push_back(out.fields[i]);
            fields = Joined(differing, page->sections.size() > 1);
        }
        // insert reports false for a name already present. Two cases of one name would share a
        // table line, as when a combination repeats a generic value. The lone empty text for
        // Edit76 is no repeat, since the generic port values do not include it.
        EXPECT_TRUE(seen.insert(name).second) << "case listed twice: " << name;
        const auto it = expected.find(name);
        // A case without a line counts as a miss, and the check for it comes first, because the
        // iterator must not be dereferenced when nothing was found. The line written here shows
        // the present outcome, not the recorded one, in the layout of the table.
        if (it == expected.end() || out.returned != it->second->returned || fields != it->second->fields)
            misses += "    {\"" + Escaped(name) + "\", \"" + out.returned + "\", \"" + fields + "\"},\n";
    }
    // Printed as they stand, to be read (or, for a new case, pasted) as table lines.
    if (!misses.empty())
        std::printf("Cases that do not come out as recorded, as they now come out:\n%s", misses.c_str());
    EXPECT_TRUE(misses.empty());
    // The opposite direction: the loop above finds cases without a line, this one lines without a
    // case, as remain when a case or a control is removed or renamed.
    for (const auto& [name, line] : expected)
        EXPECT_TRUE(seen.count(name)) << "recorded but never run: " << name;
}

namespace {

// clang-format off
const Expected ExpectedOutcomes[] = {
    {"Channels shown", "none", "rom1=1e00000000000028 rom2=1e00000000000028 rom3=1e00000000000028 rom4=1e00000000000028 rom5=1e00000000000028 rom6=1e00000000000028 rom7=1e00000000000028 rom8=1e00000000000028 coun=1 chku=3 chni=2 chve=1 chde=0 cha1=4 cha2=5 cha3=6 cha4=7 nma1=d0e0e4e8e0f2a5 nma2=d3ebe8f6e020a5 nma3=c2eee4e0e2f5a5 nma4=d1efe8f0f220a5"},
    {"Channels Edit10=[ab", "Edit10", "rom1=- rom2=- rom3=- rom4=- rom5=- rom6=- rom7=- rom8=- coun=- chku=- chni=- chve=- chde=- cha1=- cha2=- cha3=- cha4=- nma1=- nma2=- nma3=- nma4=-"},
    {"Channels Edit10=Спирт", "none", "nma1=d1efe8f0f220a5"},
    {"Channels Edit10=abcdefgh", "none", "nma1=616263646566a5"},
    {"Channels Edit10=a\tb", "none", "nma1=612062202020a5"},
    {"Channels Edit11=[ab", "Edit11", "rom1=- rom2=- rom3=- rom4=- rom5=- rom6=- rom7=- rom8=- coun=- chku=- chni=- chve=- chde=- cha1=- cha2=- cha3=- cha4=- nma2=- nma3=- nma4=-"},
    {"Channels Edit11=Спирт", "none", "nma2=d1efe8f0f220a5"},
    {"Channels Edit11=abcdefgh", "none", "nma2=616263646566a5"},
    {"Channels Edit11=a\tb", "none", "nma2=612062202020a5"},
    {"Channels Edit12=[ab", "Edit12", "rom1=- rom2=- rom3=- rom4=- rom5=- rom6=- rom7=- rom8=- coun=- chku=- chni=- chve=- chde=- cha1=- cha2=- cha3=- cha4=- nma3=- nma4=-"},
    {"Channels Edit12=Спирт", "none", "nma3=d1efe8f0f220a5"},
    {"Channels Edit12=abcdefgh", "none", "nma3=616263646566a5"},
    {"Channels Edit12=a\tb", "none", "nma3=612062202020a5"},
    {"Channels Edit13=[ab", "Edit13", "rom1=- rom2=- rom3=- rom4=- rom5=- rom6=- rom7=- rom8=- coun=- chku=- chni=- chve=- chde=- cha1=- cha2=- cha3=- cha4=- nma4=-"},
    {"Channels Edit13=Спирт", "none", ""},
    {"Channels Edit13=abcdefgh", "none", "nma4=616263646566a5"},
    {"Channels Edit13=a\tb", "none", "nma4=612062202020a5"},
    {"Channels ComboBox9=#-1", "none", "coun=0"},
    {"Channels ComboBox9=#last", "none", "coun=8"},
    {"Channels ComboBox9=zz", "none", "coun=0"},
    {"Channels ComboBox1=#-1", "none", "chde=255"},
    {"Channels ComboBox1=#last", "none", "chde=8"},
    {"Channels ComboBox2=#-1", "none", "chve=255"},
    {"Channels ComboBox2=#last", "none", "chve=8"},
    {"Channels ComboBox3=#-1", "none", "chni=255"},
    {"Channels ComboBox3=#last", "none", "chni=8"},
    {"Channels ComboBox4=#-1", "none", "chku=255"},
    {"Channels ComboBox4=#last", "none", "chku=8"},
    {"Channels ComboBox5=#-1", "none", "cha1=255"},
    {"Channels ComboBox5=#last", "none", "cha1=7"},
    {"Channels ComboBox6=#-1", "none", "cha2=255"},
    {"Channels ComboBox6=#last", "none", "cha2=7"},
    {"Channels ComboBox7=#-1", "none", "cha3=255"},
    {"Channels ComboBox7=#last", "none", "cha3=7"},
    {"Channels ComboBox8=#-1", "none", "cha4=255"},
    {"Channels ComboBox8=#last", "none", ""},
    {"Channels Edit9=", "Edit9", "rom8=-"},
    {"Channels Edit9=280000000000001F", "Edit9", "rom8=-"},
    {"Channels Edit9=280000000000001e", "Edit9", "rom8=-"},
    {"Channels Edit9=28FF4A7301170392", "Edit9", "rom8=-"},
    {"Channels Edit8=", "Edit8", "rom7=-"},
    {"Channels Edit8=280000000000001F", "Edit8", "rom7=-"},
    {"Channels Edit8=280000000000001e", "Edit8", "rom7=-"},
    {"Channels Edit8=28FF4A7301170392", "Edit8", "rom7=-"},
    {"Channels Edit7=", "Edit7", "rom6=-"},
    {"Channels Edit7=280000000000001F", "Edit7", "rom6=-"},
    {"Channels Edit7=280000000000001e", "Edit7", "rom6=-"},
    {"Channels Edit7=28FF4A7301170392", "Edit7", "rom6=-"},
    {"Channels Edit6=", "Edit6", "rom5=-"},
    {"Channels Edit6=280000000000001F", "Edit6", "rom5=-"},
    {"Channels Edit6=280000000000001e", "Edit6", "rom5=-"},
    {"Channels Edit6=28FF4A7301170392", "Edit6", "rom5=-"},
    {"Channels Edit5=", "Edit5", "rom4=-"},
    {"Channels Edit5=280000000000001F", "Edit5", "rom4=-"},
    {"Channels Edit5=280000000000001e", "Edit5", "rom4=-"},
    {"Channels Edit5=28FF4A7301170392", "Edit5", "rom4=-"},
    {"Channels Edit4=", "Edit4", "rom3=-"},
    {"Channels Edit4=280000000000001F", "Edit4", "rom3=-"},
    {"Channels Edit4=280000000000001e", "Edit4", "rom3=-"},
    {"Channels Edit4=28FF4A7301170392", "Edit4", "rom3=-"},
    {"Channels Edit3=", "Edit3", "rom2=-"},
    {"Channels Edit3=280000000000001F", "Edit3", "rom2=-"},
    {"Channels Edit3=280000000000001e", "Edit3", "rom2=-"},
    {"Channels Edit3=28FF4A7301170392", "Edit3", "rom2=-"},
    {"Channels Edit2=", "Edit2", "rom1=-"},
    {"Channels Edit2=280000000000001F", "Edit2", "rom1=-"},
    {"Channels Edit2=280000000000001e", "Edit2", "rom1=-"},
    {"Channels Edit2=28FF4A7301170392", "Edit2", "rom1=-"},
    {"Stops shown", "none", "fstk=991 fstc=950 fstd=750 fsdi=3 fsno=5 fsti=72 fsui=1 fsp1=650 fsa1=1500 fsa2=1500 fsa3=1500 fsa4=1500"},
    {"Stops Edit14=abc", "Edit14", "fstk=- fstc=- fstd=- fsdi=- fsno=- fsti=- fsui=- fsp1=- fsa1=- fsa2=- fsa3=- fsa4=-"},
    {"Stops Edit14=1,23", "none", "fstk=12"},
    {"Stops Edit14=1e9", "none", "fstk=1500"},
    {"Stops Edit14=-1e9", "none", "fstk=0"},
    {"Stops Edit15=abc", "Edit15", "fstc=- fstd=- fsdi=- fsno=- fsti=- fsui=- fsp1=- fsa1=- fsa2=- fsa3=- fsa4=-"},
    {"Stops Edit15=1,23", "none", "fstc=12"},
    {"Stops Edit15=1e9", "none", "fstc=1500"},
    {"Stops Edit15=-1e9", "none", "fstc=0"},
    {"Stops Edit16=abc", "Edit16", "fstd=- fsdi=- fsno=- fsti=- fsui=- fsp1=- fsa1=- fsa2=- fsa3=- fsa4=-"},
    {"Stops Edit16=1,23", "none", "fstd=12"},
    {"Stops Edit16=1e9", "none", "fstd=1500"},
    {"Stops Edit16=-1e9", "none", "fstd=0"},
    {"Stops Edit1=abc", "Edit1", "fsdi=- fsno=- fsti=- fsui=- fsp1=- fsa1=- fsa2=- fsa3=- fsa4=-"},
    {"Stops Edit1=1,23", "none", "fsti=1"},
    {"Stops Edit1=1e9", "none", "fsti=999"},
    {"Stops Edit1=-1e9", "Edit1", "fsdi=- fsno=- fsti=- fsui=- fsp1=- fsa1=- fsa2=- fsa3=- fsa4=-"},
    {"Stops Edit17=abc", "Edit17", "fsdi=- fsno=- fsui=- fsp1=- fsa1=- fsa2=- fsa3=- fsa4=-"},
    {"Stops Edit17=1,23", "none", ""},
    {"Stops Edit17=1e9", "Edit17", "fsdi=- fsno=- fsui=- fsp1=- fsa1=- fsa2=- fsa3=- fsa4=-"},
    {"Stops Edit17=-1e9", "none", ""},
    {"Stops Edit18=abc", "Edit18", "fsdi=- fsno=- fsp1=- fsa1=- fsa2=- fsa3=- fsa4=-"},
    {"Stops Edit18=1,23", "none", "fsp1=123"},
    {"Stops Edit18=1e9", "none", "fsp1=65000"},
    {"Stops Edit18=-1e9", "none", "fsp1=1"},
    {"Stops ComboBox10=#-1", "none", "fsdi=255"},
    {"Stops ComboBox10=#last", "none", ""},
    {"Stops ComboBox11=#-1", "none", "fsno=0"},
    {"Stops ComboBox11=#last", "none", "fsno=8"},
    {"Stops Edit69=abc", "Edit69", "fsa1=- fsa2=- fsa3=- fsa4=-"},
    {"Stops Edit69=1,23", "none", "fsa1=12"},
    {"Stops Edit69=1e9", "none", ""},
    {"Stops Edit69=-1e9", "none", "fsa1=0"},
    {"Stops Edit70=abc", "Edit70", "fsa2=- fsa3=- fsa4=-"},
    {"Stops Edit70=1,23", "none", "fsa2=12"},
    {"Stops Edit70=1e9", "none", ""},
    {"Stops Edit70=-1e9", "none", "fsa2=0"},
    {"Stops Edit71=abc", "Edit71", "fsa3=- fsa4=-"},
    {"Stops Edit71=1,23", "none", "fsa3=12"},
    {"Stops Edit71=1e9", "none", ""},
    {"Stops Edit71=-1e9", "none", "fsa3=0"},
    {"Stops Edit72=abc", "Edit72", "fsa4=-"},
    {"Stops Edit72=1,23", "none", "fsa4=12"},
    {"Stops Edit72=1e9", "none", ""},
    {"Stops Edit72=-1e9", "none", "fsa4=0"},
    {"Heater shown", "none", "heu1=300 heu2=500 heu3=800 heu4=1000 heu5=1150 heu6=1500 heu7=1850 heu8=2500 hedi=0 hedu=5 hevn=1 hete=740 hetu=7 hepw=2000 heno=0 hemf=1085 heof=0"},
    {"Heater Edit55=abc", "Edit55", "heu1=- heu2=- heu3=- heu4=- heu5=- heu6=- heu7=- heu8=- hedi=- hedu=- hevn=- hete=- hetu=- hepw=- heno=- hemf=- heof=-"},
    {"Heater Edit55=1,23", "none", ""},
    {"Heater Edit55=1e9", "none", "heu1=2500"},
    {"Heater Edit55=-1e9", "none", ""},
    {"Heater Edit56=abc", "Edit56", "heu2=- heu3=- heu4=- heu5=- heu6=- heu7=- heu8=- hedi=- hedu=- hevn=- hete=- hetu=- hepw=- heno=- hemf=- heof=-"},
    {"Heater Edit56=1,23", "none", "heu2=300"},
    {"Heater Edit56=1e9", "none", "heu2=2500"},
    {"Heater Edit56=-1e9", "none", "heu2=300"},
    {"Heater Edit57=abc", "Edit57", "heu3=- heu4=- heu5=- heu6=- heu7=- heu8=- hedi=- hedu=- hevn=- hete=- hetu=- hepw=- heno=- hemf=- heof=-"},
    {"Heater Edit57=1,23", "none", "heu3=300"},
    {"Heater Edit57=1e9", "none", "heu3=2500"},
    {"Heater Edit57=-1e9", "none", "heu3=300"},
    {"Heater Edit58=abc", "Edit58", "heu4=- heu5=- heu6=- heu7=- heu8=- hedi=- hedu=- hevn=- hete=- hetu=- hepw=- heno=- hemf=- heof=-"},
    {"Heater Edit58=1,23", "none", "heu4=300"},
    {"Heater Edit58=1e9", "none", "heu4=2500"},
    {"Heater Edit58=-1e9", "none", "heu4=300"},
    {"Heater Edit59=abc", "Edit59", "heu5=- heu6=- heu7=- heu8=- hedi=- hedu=- hevn=- hete=- hetu=- hepw=- heno=- hemf=- heof=-"},
    {"Heater Edit59=1,23", "none", "heu5=300"},
    {"Heater Edit59=1e9", "none", "heu5=2500"},
    {"Heater Edit59=-1e9", "none", "heu5=300"},
    {"Heater Edit60=abc", "Edit60", "heu6=- heu7=- heu8=- hedi=- hedu=- hevn=- hete=- hetu=- hepw=- heno=- hemf=- heof=-"},
    {"Heater Edit60=1,23", "none", "heu6=300"},
    {"Heater Edit60=1e9", "none", "heu6=2500"},
    {"Heater Edit60=-1e9", "none", "heu6=300"},
    {"Heater Edit61=abc", "Edit61", "heu7=- heu8=- hedi=- hedu=- hevn=- hete=- hetu=- hepw=- heno=- hemf=- heof=-"},
    {"Heater Edit61=1,23", "none", "heu7=300"},
    {"Heater Edit61=1e9", "none", "heu7=2500"},
    {"Heater Edit61=-1e9", "none", "heu7=300"},
    {"Heater Edit62=abc", "Edit62", "heu8=- hedi=- hedu=- hevn=- hete=- hetu=- hepw=- heno=- hemf=- heof=-"},
    {"Heater Edit62=1,23", "none", "heu8=300"},
    {"Heater Edit62=1e9", "none", ""},
    {"Heater Edit62=-1e9", "none", "heu8=300"},
    {"Heater Edit19=abc", "Edit19", "hedi=- hedu=- hevn=- hete=- hetu=- hepw=- heno=- hemf=- heof=-"},
    {"Heater Edit19=1,23", "none", "hete=12"},
    {"Heater Edit19=1e9", "none", "hete=1000"},
    {"Heater Edit19=-1e9", "none", "hete=10"},
    {"Heater Edit20=abc", "Edit20", "hedi=- hedu=- hevn=- hetu=- hepw=- heno=- hemf=- heof=-"},
    {"Heater Edit20=1,23", "none", "hepw=100"},
    {"Heater Edit20=1e9", "none", "hepw=9999"},
    {"Heater Edit20=-1e9", "none", "hepw=100"},
    {"Heater Edit21=abc", "Edit21", "hedi=- hedu=- hevn=- hetu=- heno=- hemf=- heof=-"},
    {"Heater Edit21=1,23", "none", "hemf=1230"},
    {"Heater Edit21=1e9", "none", "hemf=2000"},
    {"Heater Edit21=-1e9", "none", "hemf=200"},
    {"Heater Edit22=abc", "Edit22", "hedi=- hedu=- hevn=- hetu=- heno=- heof=-"},
    {"Heater Edit22=1,23", "none", "heof=12"},
    {"Heater Edit22=1e9", "none", "heof=150"},
    {"Heater Edit22=-1e9", "none", "heof=-150"},
    {"Heater ComboBox12=#-1", "none", "hedi=255"},
    {"Heater ComboBox12=#last", "none", "hedi=3"},
    {"Heater ComboBox13=#-1", "none", "hedu=0"},
    {"Heater ComboBox13=#last", "none", "hedu=9"},
    {"Heater ComboBox15=#-1", "none", "hetu=0"},
    {"Heater ComboBox15=#last", "none", "hetu=9"},
    {"Heater ComboBox14=#-1", "none", "hevn=4294967295"},
    {"Heater ComboBox14=#last", "none", "hevn=2"},
    {"Heater ComboBox16=#-1", "none", "heno=255"},
    {"Heater ComboBox16=#last", "none", "heno=1"},
    {"Heater CheckBox1=on", "none", ""},
    {"Heater CheckBox1=off", "none", ""},
    {"Display shown", "none", "dico=2 dicu=0"},
    {"Display ComboBox17=#-1", "none", "dico=255"},
    {"Display ComboBox17=#last", "none", "dico=9"},
    {"Display ComboBox18=#-1", "none", "dicu=4294967295"},
    {"Display ComboBox18=#last", "none", "dicu=3"},
    {"Stage shown", "none", "otkf=0 otst=0 otsm=0 oper=13 obes=500 omis=50 odos=10 osrv=55 ocvn=1 ospc=3 ostc=1 ospd=3 ostd=1 omeo=1 optk=- opcg=- opct=- optm=60 opsd=- opdi=- onva=0 onvo=0 oton=400 otof=300 ordo=0 ComboBox24=#0"},
    {"Stage ComboBox20=#-1", "none", "otkf=65535"},
    {"Stage ComboBox20=#last", "none", "otkf=1"},
    {"Stage ComboBox22=#-1", "none", "otsm=4294967295"},
    {"Stage ComboBox22=#last", "none", "otsm=2"},
    {"Stage ComboBox21=#-1", "none", "ocvn=65535"},
    {"Stage ComboBox21=#last", "none", ""},
    {"Stage ComboBox23=#-1", "none", "omeo=4294967295 optm=-"},
    {"Stage ComboBox23=#last", "none", "omeo=5 optm=- opsd=60"},
    {"Stage ComboBox25=#-1", "none", "onva=255"},
    {"Stage ComboBox25=#last", "none", "onva=9"},
    {"Stage ComboBox24=#-1", "none", ""},
    {"Stage ComboBox24=#last", "none", ""},
    {"Stage Edit31=abc", "Edit31", "otst=- oper=- obes=- omis=- odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit31=1,23", "none", "otst=1"},
    {"Stage Edit31=1e9", "none", "otst=900"},
    {"Stage Edit31=-1e9", "Edit31", "otst=- oper=- obes=- omis=- odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit23=abc", "Edit23", "oper=- obes=- omis=- odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit23=1,23", "none", "oper=1"},
    {"Stage Edit23=1e9", "none", "oper=3600"},
    {"Stage Edit23=-1e9", "none", "oper=1"},
    {"Stage Edit24=abc", "Edit24", "obes=- omis=- odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit24=1,23", "Edit25", "obes=12 omis=- odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit24=1e9", "none", "obes=1000"},
    {"Stage Edit24=-1e9", "Edit25", "obes=1 omis=- odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit25=abc", "Edit25", "omis=- odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit25=1,23", "none", "omis=12"},
    {"Stage Edit25=1e9", "Edit25", "omis=- odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit25=-1e9", "none", "omis=1"},
    {"Stage Edit26=abc", "Edit26", "odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit26=1,23", "none", "odos=12"},
    {"Stage Edit26=1e9", "none", "odos=500"},
    {"Stage Edit26=-1e9", "none", "odos=0"},
    {"Stage Edit32=abc", "Edit32", "osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit32=1,23", "none", "osrv=1"},
    {"Stage Edit32=1e9", "none", "osrv=100"},
    {"Stage Edit32=-1e9", "Edit32", "osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit27=abc", "Edit27", "ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit27=1,23", "none", "ospc=12"},
    {"Stage Edit27=1e9", "none", "ospc=350"},
    {"Stage Edit27=-1e9", "Edit27", "ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit28=abc", "Edit27", "ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit28=1,23", "Edit27", "ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit28=1e9", "Edit27", "ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit28=-1e9", "none", "ostc=0"},
    {"Stage Edit29=abc", "Edit29", "ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit29=1,23", "none", "ospd=12"},
    {"Stage Edit29=1e9", "none", "ospd=350"},
    {"Stage Edit29=-1e9", "Edit29", "ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit30=abc", "Edit29", "ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit30=1,23", "Edit29", "ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit30=1e9", "Edit29", "ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit30=-1e9", "none", "ostd=0"},
    {"Stage Edit63=abc", "Edit63", "optm=- oton=- otof=- ordo=-"},
    {"Stage Edit63=1,23", "none", "optm=1"},
    {"Stage Edit63=1e9", "none", "optm=9999"},
    {"Stage Edit63=-1e9", "none", "optm=1"},
    {"Stage Edit33=abc", "Edit33", "oton=- otof=- ordo=-"},
    {"Stage Edit33=1,23", "none", "oton=12 otof=11"},
    {"Stage Edit33=1e9", "none", "oton=1250"},
    {"Stage Edit33=-1e9", "none", "oton=1 otof=0"},
    {"Stage Edit34=abc", "Edit34", "otof=- ordo=-"},
    {"Stage Edit34=1,23", "none", "otof=12"},
    {"Stage Edit34=1e9", "none", "otof=399"},
    {"Stage Edit34=-1e9", "none", "otof=1"},
    {"Stage CheckBox2=on", "none", "ordo=1"},
    {"Stage CheckBox2=off", "none", ""},
    {"Discrete shown", "none", "BDO1.doch=0 BDO1.doty=0 BDO1.dooc=0 BDO1.dost=1 BDO1.dotn=400 BDO1.dotf=300 BDO2.doch=1 BDO2.doty=0 BDO2.dooc=0 BDO2.dost=1 BDO2.dotn=500 BDO2.dotf=400 BDI1.dity=0 BDI2.dity=0 BDI3.dity=0 BPER.pron=0 BPER.prfc=150 BPER.prfp=250"},
    {"Discrete ComboBox26=#-1", "none", "BDO1.doch=65535"},
    {"Discrete ComboBox26=#last", "none", "BDO1.doch=7"},
    {"Discrete ComboBox27=#-1", "none", "BDO1.doty=1 BDO1.dooc=1"},
    {"Discrete ComboBox27=#last", "none", "BDO1.doty=1 BDO1.dooc=1"},
    {"Discrete ComboBox37=#-1", "none", "BDO1.dost=4294967295"},
    {"Discrete ComboBox37=#last", "none", "BDO1.dost=2"},
    {"Discrete Edit35=abc", "Edit35", "BDO1.dotn=- BDO1.dotf=- BDO2.doch=- BDO2.doty=- BDO2.dooc=- BDO2.dost=- BDO2.dotn=- BDO2.dotf=- BDI1.dity=- BDI2.dity=- BDI3.dity=- BPER.pron=- BPER.prfc=- BPER.prfp=-"},
    {"Discrete Edit35=1,23", "none", "BDO1.dotn=12 BDO1.dotf=11"},
    {"Discrete Edit35=1e9", "none", "BDO1.dotn=1250"},
    {"Discrete Edit35=-1e9", "none", "BDO1.dotn=1 BDO1.dotf=0"},
    {"Discrete Edit36=abc", "Edit36", "BDO1.dotf=- BDO2.doch=- BDO2.doty=- BDO2.dooc=- BDO2.dost=- BDO2.dotn=- BDO2.dotf=- BDI1.dity=- BDI2.dity=- BDI3.dity=- BPER.pron=- BPER.prfc=- BPER.prfp=-"},
    {"Discrete Edit36=1,23", "none", "BDO1.dotf=12"},
    {"Discrete Edit36=1e9", "none", "BDO1.dotf=399"},
    {"Discrete Edit36=-1e9", "none", "BDO1.dotf=1"},
    {"Discrete ComboBox28=#-1", "none", "BDO2.doch=65535"},
    {"Discrete ComboBox28=#last", "none", "BDO2.doch=7"},
    {"Discrete ComboBox29=#-1", "none", "BDO2.doty=1 BDO2.dooc=1"},
    {"Discrete ComboBox29=#last", "none", "BDO2.doty=1 BDO2.dooc=1"},
    {"Discrete ComboBox38=#-1", "none", "BDO2.dost=4294967295"},
    {"Discrete ComboBox38=#last", "none", "BDO2.dost=2"},
    {"Discrete Edit37=abc", "Edit37", "BDO2.dotn=- BDO2.dotf=- BDI1.dity=- BDI2.dity=- BDI3.dity=- BPER.pron=- BPER.prfc=- BPER.prfp=-"},
    {"Discrete Edit37=1,23", "none", "BDO2.dotn=12 BDO2.dotf=11"},
    {"Discrete Edit37=1e9", "none", "BDO2.dotn=1250"},
    {"Discrete Edit37=-1e9", "none", "BDO2.dotn=1 BDO2.dotf=0"},
    {"Discrete Edit38=abc", "Edit38", "BDO2.dotf=- BDI1.dity=- BDI2.dity=- BDI3.dity=- BPER.pron=- BPER.prfc=- BPER.prfp=-"},
    {"Discrete Edit38=1,23", "none", "BDO2.dotf=12"},
    {"Discrete Edit38=1e9", "none", "BDO2.dotf=499"},
    {"Discrete Edit38=-1e9", "none", "BDO2.dotf=1"},
    {"Discrete ComboBox30=#-1", "none", "BDI1.dity=255"},
    {"Discrete ComboBox30=#last", "none", "BDI1.dity=1"},
    {"Discrete ComboBox31=#-1", "none", "BDI2.dity=255"},
    {"Discrete ComboBox31=#last", "none", "BDI2.dity=1"},
    {"Discrete ComboBox32=#-1", "none", "BDI3.dity=255"},
    {"Discrete ComboBox32=#last", "none", "BDI3.dity=1"},
    {"Discrete CheckBox3=on", "none", "BPER.pron=1"},
    {"Discrete CheckBox3=off", "none", ""},
    {"Discrete Edit39=abc", "Edit39", "BPER.prfc=- BPER.prfp=-"},
    {"Discrete Edit39=1,23", "none", "BPER.prfc=1"},
    {"Discrete Edit39=1e9", "none", "BPER.prfc=2000"},
    {"Discrete Edit39=-1e9", "none", "BPER.prfc=1"},
    {"Discrete Edit40=abc", "Edit40", "BPER.prfp=-"},
    {"Discrete Edit40=1,23", "none", "BPER.prfp=1"},
    {"Discrete Edit40=1e9", "none", "BPER.prfp=2000"},
    {"Discrete Edit40=-1e9", "none", "BPER.prfp=1"},
    {"Pressure shown", "none", "BPSK.pst1=0 BPSK.pshi=689 BPSK.pslo=47 BPSK.psnk=0 BPSK.psot=0 BPSK.psfx=400 BPSA.psty=0 BPSA.pshi=689 BPSA.pslo=47"},
    {"Pressure ComboBox34=#-1", "none", "BPSK.pst1=4294967295"},
    {"Pressure ComboBox34=#last", "none", "BPSK.pst1=2"},
    {"Pressure ComboBox33=#-1", "none", "BPSK.psnk=4294967295"},
    {"Pressure ComboBox33=#last", "none", "BPSK.psnk=2"},
    {"Pressure ComboBox33=zz", "none", "BPSK.psnk=4294967295"},
    {"Pressure Edit41=abc", "Edit41", "BPSK.pshi=- BPSK.pslo=- BPSK.psot=- BPSK.psfx=- BPSA.psty=- BPSA.pshi=- BPSA.pslo=-"},
    {"Pressure Edit41=1,23", "none", "BPSK.pshi=123"},
    {"Pressure Edit41=1e9", "none", "BPSK.pshi=65000"},
    {"Pressure Edit41=-1e9", "none", "BPSK.pshi=0"},
    {"Pressure Edit42=abc", "Edit42", "BPSK.pslo=- BPSK.psot=- BPSK.psfx=- BPSA.psty=- BPSA.pshi=- BPSA.pslo=-"},
    {"Pressure Edit42=1,23", "none", "BPSK.pslo=123"},
    {"Pressure Edit42=1e9", "none", "BPSK.pslo=65000"},
    {"Pressure Edit42=-1e9", "none", "BPSK.pslo=0"},
    {"Pressure Edit43=abc", "Edit43", "BPSK.psot=- BPSK.psfx=- BPSA.psty=- BPSA.pshi=- BPSA.pslo=-"},
    {"Pressure Edit43=1,23", "none", "BPSK.psot=9"},
    {"Pressure Edit43=1e9", "none", "BPSK.psot=9"},
    {"Pressure Edit43=-1e9", "none", "BPSK.psot=-9"},
    {"Pressure Edit44=abc", "Edit44", "BPSK.psfx=- BPSA.psty=- BPSA.pshi=- BPSA.pslo=-"},
    {"Pressure Edit44=1,23", "none", "BPSK.psfx=123"},
    {"Pressure Edit44=1e9", "none", "BPSK.psfx=2000"},
    {"Pressure Edit44=-1e9", "none", "BPSK.psfx=0"},
    {"Pressure CheckBox5=on", "none", "BPSA.psty=1"},
    {"Pressure CheckBox5=off", "none", ""},
    {"Pressure Edit45=abc", "Edit45", "BPSA.pshi=- BPSA.pslo=-"},
    {"Pressure Edit45=1,23", "none", "BPSA.pshi=123"},
    {"Pressure Edit45=1e9", "none", "BPSA.pshi=65000"},
    {"Pressure Edit45=-1e9", "none", "BPSA.pshi=0"},
    {"Pressure Edit46=abc", "Edit46", "BPSA.pslo=-"},
    {"Pressure Edit46=1,23", "none", "BPSA.pslo=123"},
    {"Pressure Edit46=1e9", "none", "BPSA.pslo=65000"},
    {"Pressure Edit46=-1e9", "none", "BPSA.pslo=0"},
    {"Pid shown", "none", "pdso=8 pdus=100 pdkp=9000 pdki=100 pdkd=2000 pdpd=1 pdmx=100 pdmn=5 pdse=4 pdmd=0"},
    {"Pid ComboBox35=#-1", "none", "pdso=4294967295"},
    {"Pid ComboBox35=#last", "none", "pdso=9"},
    {"Pid ComboBox36=#-1", "none", "pdmd=255"},
    {"Pid ComboBox36=#last", "none", "pdmd=1"},
    {"Pid Edit47=abc", "Edit47", "pdus=- pdkp=- pdki=- pdkd=- pdpd=- pdmx=- pdmn=- pdse=-"},
    {"Pid Edit47=1,23", "none", "pdus=123"},
    {"Pid Edit47=1e9", "none", "pdus=65000"},
    {"Pid Edit47=-1e9", "none", "pdus=0"},
    {"Pid Edit48=abc", "Edit48", "pdkp=- pdki=- pdkd=- pdpd=- pdmx=- pdmn=- pdse=-"},
    {"Pid Edit48=1,23", "none", "pdkp=123"},
    {"Pid Edit48=1e9", "none", "pdkp=9999"},
    {"Pid Edit48=-1e9", "none", "pdkp=0"},
    {"Pid Edit49=abc", "Edit49", "pdki=- pdkd=- pdpd=- pdmx=- pdmn=- pdse=-"},
    {"Pid Edit49=1,23", "none", "pdki=123"},
    {"Pid Edit49=1e9", "none", "pdki=9999"},
    {"Pid Edit49=-1e9", "none", "pdki=0"},
    {"Pid Edit50=abc", "Edit50", "pdkd=- pdpd=- pdmx=- pdmn=- pdse=-"},
    {"Pid Edit50=1,23", "none", "pdkd=123"},
    {"Pid Edit50=1e9", "none", "pdkd=9999"},
    {"Pid Edit50=-1e9", "none", "pdkd=0"},
    {"Pid Edit51=abc", "Edit51", "pdpd=- pdmx=- pdmn=- pdse=-"},
    {"Pid Edit51=1,23", "none", ""},
    {"Pid Edit51=1e9", "Edit51", "pdpd=- pdmx=- pdmn=- pdse=-"},
    {"Pid Edit51=-1e9", "none", ""},
    {"Pid Edit54=abc", "Edit54", "pdmx=- pdmn=- pdse=-"},
    {"Pid Edit54=1,23", "none", "pdse=123"},
    {"Pid Edit54=1e9", "none", "pdse=999"},
    {"Pid Edit54=-1e9", "none", "pdse=0"},
    {"Pid Edit52=abc", "Edit52", "pdmx=- pdmn=-"},
    {"Pid Edit52=1,23", "none", "pdmx=6"},
    {"Pid Edit52=1e9", "none", ""},
    {"Pid Edit52=-1e9", "Edit52", "pdmx=- pdmn=-"},
    {"Pid Edit53=abc", "Edit53", "pdmn=-"},
    {"Pid Edit53=1,23", "none", ""},
    {"Pid Edit53=1e9", "Edit53", "pdmn=-"},
    {"Pid Edit53=-1e9", "none", ""},
    {"Mqtt shown", "none", "mqlw=00000000000000000000000000a5 mqpw=00000000000000000000000000a5 mqlm=00000000000000000000000000a5 mqpm=00000000000000000000000000a5 mqsr=00000000000000000000000000000000000000000000000000000000a5a5 mqpt=0"},
    {"Mqtt Edit73=", "none", ""},
    {"Mqtt Edit73=[", "Edit73", "mqlw=5b000000000000000000000000a5 mqpw=- mqlm=- mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit73=Ж", "Edit73", "mqlw=c6000000000000000000000000a5 mqpw=- mqlm=- mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit73={", "Edit73", "mqlw=7b000000000000000000000000a5 mqpw=- mqlm=- mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit73=z~", "Edit73", "mqlw=7a7e0000000000000000000000a5 mqpw=- mqlm=- mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit73=ab cd", "none", "mqlw=61622063640000000000000000a5"},
    {"Mqtt Edit73=abcdefghijklmnopqrstuvwxyz0123456789", "none", "mqlw=6162636465666768696a6b6c6da5"},
    {"Mqtt Edit74=", "none", ""},
    {"Mqtt Edit74=[", "Edit74", "mqpw=5b000000000000000000000000a5 mqlm=- mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit74=Ж", "Edit74", "mqpw=c6000000000000000000000000a5 mqlm=- mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit74={", "Edit74", "mqpw=7b000000000000000000000000a5 mqlm=- mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit74=z~", "Edit74", "mqpw=7a7e0000000000000000000000a5 mqlm=- mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit74=ab cd", "none", "mqpw=61622063640000000000000000a5"},
    {"Mqtt Edit74=abcdefghijklmnopqrstuvwxyz0123456789", "none", "mqpw=6162636465666768696a6b6c6da5"},
    {"Mqtt Edit77=", "none", ""},
    {"Mqtt Edit77=[", "Edit77", "mqlm=5b000000000000000000000000a5 mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit77=Ж", "Edit77", "mqlm=c6000000000000000000000000a5 mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit77={", "Edit77", "mqlm=7b000000000000000000000000a5 mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit77=z~", "Edit77", "mqlm=7a7e0000000000000000000000a5 mqpm=- mqsr=- mqpt=-"},
    {"Mqtt Edit77=ab cd", "none", "mqlm=61622063640000000000000000a5"},
    {"Mqtt Edit77=abcdefghijklmnopqrstuvwxyz0123456789", "none", "mqlm=6162636465666768696a6b6c6da5"},
    {"Mqtt Edit78=", "none", ""},
    {"Mqtt Edit78=[", "Edit78", "mqpm=5b000000000000000000000000a5 mqsr=- mqpt=-"},
    {"Mqtt Edit78=Ж", "Edit78", "mqpm=c6000000000000000000000000a5 mqsr=- mqpt=-"},
    {"Mqtt Edit78={", "Edit78", "mqpm=7b000000000000000000000000a5 mqsr=- mqpt=-"},
    {"Mqtt Edit78=z~", "Edit78", "mqpm=7a7e0000000000000000000000a5 mqsr=- mqpt=-"},
    {"Mqtt Edit78=ab cd", "none", "mqpm=61622063640000000000000000a5"},
    {"Mqtt Edit78=abcdefghijklmnopqrstuvwxyz0123456789", "none", "mqpm=6162636465666768696a6b6c6da5"},
    {"Mqtt Edit75=", "none", ""},
    {"Mqtt Edit75=[", "Edit75", "mqsr=5b000000000000000000000000000000000000000000000000000000a5a5 mqpt=-"},
    {"Mqtt Edit75=Ж", "Edit75", "mqsr=c6000000000000000000000000000000000000000000000000000000a5a5 mqpt=-"},
    {"Mqtt Edit75={", "Edit75", "mqsr=7b000000000000000000000000000000000000000000000000000000a5a5 mqpt=-"},
    {"Mqtt Edit75=z~", "Edit75", "mqsr=7a7e0000000000000000000000000000000000000000000000000000a5a5 mqpt=-"},
    {"Mqtt Edit75=ab cd", "none", "mqsr=61622063640000000000000000000000000000000000000000000000a5a5"},
    {"Mqtt Edit75=abcdefghijklmnopqrstuvwxyz0123456789", "none", "mqsr=6162636465666768696a6b6c6d6e6f707172737475767778797a3031a5a5"},
    {"Mqtt Edit76=abc", "Edit76", "mqpt=-"},
    {"Mqtt Edit76=65536", "Edit76", "mqpt=-"},
    {"Mqtt Edit76=-1", "Edit76", "mqpt=-"},
    {"Mqtt Edit76=1,5", "Edit76", "mqpt=-"},
    {"Mqtt Edit76= 80 ", "none", "mqpt=80"},
    {"Mqtt Edit76=65535", "none", "mqpt=65535"},
    {"Stage Edit24=3,0 Edit25=3,04", "Edit25", "obes=30 omis=- odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit24=3,0 Edit25=3,0", "none", "obes=30 omis=30"},
    {"Stage Edit24=1e9 Edit25=1e9", "Edit25", "obes=1000 omis=- odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit24=abc Edit25=1", "Edit24", "obes=- omis=- odos=- osrv=- ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit27=5 Edit28=5", "Edit27", "ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit27=5 Edit28=4,9", "none", "ospc=50 ostc=49"},
    {"Stage Edit27=0,5 Edit28=0,3", "none", "ospc=5 ostc=3"},
    {"Stage Edit27=0,3 Edit28=0,5", "Edit27", "ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit27=3 Edit28=abc", "Edit27", "ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit27=1e9 Edit28=1e9", "Edit27", "ospc=- ostc=- ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit29=2 Edit30=2", "Edit29", "ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage Edit29=2 Edit30=1,95", "none", "ospd=20 ostd=19"},
    {"Stage Edit29=1 Edit30=abc", "Edit29", "ospd=- ostd=- optm=- oton=- otof=- ordo=-"},
    {"Stage ComboBox23=#0 Edit63=7", "none", "omeo=0 opct=7 optm=-"},
    {"Stage ComboBox23=#0 Edit63=99999", "none", "omeo=0 opct=9999 optm=-"},
    {"Stage ComboBox23=#1 Edit63=0", "none", "optm=1"},
    {"Stage ComboBox23=#2 Edit63=12,34", "none", "omeo=2 optk=123 optm=-"},
    {"Stage ComboBox23=#3 Edit63=1e9", "none", "omeo=3 opcg=1250 optm=-"},
    {"Stage ComboBox23=#4 Edit63=7", "none", "omeo=4 optm=- opdi=3"},
    {"Stage ComboBox23=#5 Edit63=1", "none", "omeo=5 optm=- opsd=8"},
    {"Stage ComboBox23=#-1 Edit63=7", "none", "omeo=4294967295 optm=-"},
    {"Stage ComboBox23=#-1 Edit63=abc", "Edit63", "omeo=4294967295 optm=- oton=- otof=- ordo=-"},
    {"Stage ComboBox25=#0 ComboBox24=#3", "none", ""},
    {"Stage ComboBox25=#2 ComboBox24=#3", "none", "onva=2 onvo=3 ComboBox24=#3"},
    {"Stage ComboBox25=#2 ComboBox24=#-1", "none", "onva=2 onvo=255 ComboBox24=#-1"},
    {"Stage ComboBox25=#-1 ComboBox24=#3", "none", "onva=255 onvo=3 ComboBox24=#3"},
    {"Stage Edit33=40,0 Edit34=45,0", "none", "otof=399"},
    {"Stage Edit33=-1e9 Edit34=-1e9", "none", "oton=1 otof=0"},
    {"Stage Edit33=abc Edit34=1", "Edit33", "oton=- otof=- ordo=-"},
    {"Discrete ComboBox27=#0 ComboBox29=#3", "none", "BDO2.doty=1 BDO2.dooc=1"},
    {"Discrete ComboBox27=#1 ComboBox29=#2", "none", "BDO1.doty=1 BDO2.dooc=1"},
    {"Discrete ComboBox27=#-1 ComboBox29=#-1", "none", "BDO1.doty=1 BDO1.dooc=1 BDO2.doty=1 BDO2.dooc=1"},
    {"Discrete Edit35=40 Edit36=45", "none", "BDO1.dotf=399"},
    {"Discrete Edit37=-1e9 Edit38=-1e9", "none", "BDO2.dotn=1 BDO2.dotf=0"},
    {"Discrete Edit37=abc Edit38=abc", "Edit37", "BDO2.dotn=- BDO2.dotf=- BDI1.dity=- BDI2.dity=- BDI3.dity=- BPER.pron=- BPER.prfc=- BPER.prfp=-"},
    {"Pid ComboBox35=#7 Edit47=12,34 Edit54=1,23", "none", "pdso=7 pdus=123 pdse=12"},
    {"Pid ComboBox35=#8 Edit47=12,34 Edit54=1,23", "none", "pdus=1234 pdse=123"},
    {"Pid ComboBox35=#9 Edit47=1e9 Edit54=1e9", "none", "pdso=9 pdus=65000 pdse=999"},
    {"Pid ComboBox35=#0 Edit47=-1e9 Edit54=-1e9", "none", "pdso=0 pdus=1 pdse=0"},
    {"Pid ComboBox35=#-1 Edit47=12,34 Edit54=1,23", "none", "pdso=4294967295 pdus=1234 pdse=123"},
    {"Pid Edit52=50 Edit53=50", "none", "pdmx=50 pdmn=49"},
    {"Pid Edit52=50 Edit53=49,9", "none", "pdmx=50 pdmn=49"},
    {"Pid Edit52=5 Edit53=5", "none", "pdmx=6"},
    {"Pid Edit52=-1e9 Edit53=1", "Edit52", "pdmx=- pdmn=-"},
    {"Pid Edit52=1e9 Edit53=1e9", "Edit53", "pdmn=-"},
    {"Pid Edit52=abc Edit53=abc", "Edit52", "pdmx=- pdmn=-"},
    {"Channels Edit4=280000000000001F Edit7=280000000000001e", "Edit4", "rom3=- rom6=-"},
    {"Channels Edit9=x Edit2=y Edit5=28FF4A7301170392", "Edit2", "rom1=- rom4=- rom8=-"},
    {"Channels Edit10=[a Edit3=x", "Edit10", "rom1=- rom2=- rom3=- rom4=- rom5=- rom6=- rom7=- rom8=- coun=- chku=- chni=- chve=- chde=- cha1=- cha2=- cha3=- cha4=- nma1=- nma2=- nma3=- nma4=-"},
    {"Channels ComboBox9=5", "none", "coun=5"},
    {"Pressure ComboBox33=вкл.", "none", "BPSK.psnk=2"},
    {"Mqtt Edit73=abcdefghijklm Edit75=abcdefghijklmnopqrstuvwxyz01", "none", "mqlw=6162636465666768696a6b6c6da5 mqsr=6162636465666768696a6b6c6d6e6f707172737475767778797a3031a5a5"},
    {"Mqtt Edit74=ab[cd Edit77=x", "Edit74", "mqpw=61625b63640000000000000000a5 mqlm=- mqpm=- mqsr=- mqpt=-"},
    {"Stage Edit33=40 Edit34=40", "none", "otof=399"},
    {"Stage Edit33=-1e9 Edit34=1e9", "none", "oton=1 otof=0"},
    {"Stage Edit27=5 Edit28=4,99", "none", "ospc=50 ostc=49"},
    {"Stage ComboBox23=#4 Edit63=0,5", "none", "omeo=4 optm=- opdi=1"},
    {"Stage ComboBox23=#5 Edit63=1e9", "none", "omeo=5 optm=- opsd=99"},
    {"Discrete Edit35=40 Edit36=40", "none", "BDO1.dotf=399"},
    {"Discrete Edit37=40 Edit38=39,9", "none", "BDO2.dotn=400 BDO2.dotf=399"},
    {"Pid Edit52=6 Edit53=5", "none", "pdmx=6"},
    {"Pid Edit52=5 Edit53=100", "none", "pdmx=6"},
    {"Pid Edit52=1e9 Edit53=99,9", "none", "pdmn=99"},
    {"Mqtt Edit76=+80", "none", "mqpt=80"},
    {"Mqtt Edit76=", "Edit76", "mqpt=-"},
};
// clang-format on
const size_t ExpectedCount = std::size(ExpectedOutcomes);

} // namespace

} // namespace ReaderCaseTable
