// The one description of the window's pages: every panel, caption and control, where it stands, what
// it offers and which field of the record it shows. Plain C++, so lirvctl and the tests read it too.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/Limits.h"

struct EntryInstance;

enum class ControlKind : uint8_t {
    Panel,     // a raised frame holding other controls
    Label,     // a caption; named when the window writes to it
    Edit,      // a one-line edit
    List,      // a drop-down list to choose from
    TypedList, // a drop-down list the user may also type into
    Check,
    Button,
};

// How a control shows its field and how its value goes back into the field.
enum class Reading : uint8_t {
    None,         // shows no field of the record
    Number,       // a decimal number: scaled by `decimals`, clamped to the field's bounds, truncated
    Code,         // the position of the chosen item (of a typed list: of the item matching the text)
    CodePlusOne,  // that position plus one
    Switch,       // the position of the chosen item; shown as item 1 for any value but 0
    Flag,         // 1 when checked, else 0
    SensorId,     // sixteen hex digits
    Name,         // six cp1251 characters, blank-padded
    NetworkText,  // cp1251, zero-padded, blank..'z' only
    OutputType,   // doty and dooc from one item: type = position % 2, variant = position / 2
    PidUnit,      // tenths for a temperature source, hundredths for an analogue one
    EndCondition, // the field ComboBox23 chooses, in its own unit
};

enum class Alignment : uint8_t { Left, Centre, Right };

// Where a control stands: the object name of its parent and its rectangle there, in pixels.
struct Place {
    std::string_view parent;
    int x, y, w, h;
};

// The field a control shows, by its file-layout entry: section "BFST", tag "fstk", item of a
// numbered section (1-based); item 0 in "BOTx": the stage ComboBox19 chooses.
struct FieldRef {
    std::string_view section;
    std::string_view tag;
    int item;
    bool empty() const { return tag.empty(); }
};

struct WindowControl {
    int tab;               // 0..8, the page it stands on
    std::string_view name; // "Edit14"; empty for a caption the window never writes
    ControlKind kind;
    // A label's or button's text; for a control the label beside it or, where there is none, the
    // heading above it; empty where the caption changes (Edit63 takes ComboBox23's item).
    std::string_view caption;
    std::span<const std::string_view> items; // of a list
    int maxLength;                           // characters an edit takes; 0: no limit
    int tabOrder;                            // place in its page's Tab walk, from 0; -1: none
    Place place;
    FieldRef field;
    int decimals; // of a Number; -1 when the text is not a scaled number
    Reading reading;
    int readOrder;                   // place in its page's reader, counted from 1; 0: not read
    std::string_view accessibleName; // when the caption beside it does not name it; else empty
    std::string_view hint;           // the tool tip
    Alignment alignment;             // of a label's text
    bool secret;                     // an edit that shows its text as dots
    const Limit* limit; // a Number's bounds where the window's are not its field's (see BoundsOf)
};

struct WindowTab {
    std::string_view name;    // "Tab_ChanelT"
    std::string_view caption; // "Каналы температуры"
};

// The nine pages in order.
std::span<const WindowTab> WindowTabs();

// Every panel, caption and control of the pages, page by page, each parent before its children,
// in the order the window makes them.
std::span<const WindowControl> WindowControls();

// The controls the Tab key visits, page by page, each page in its own order.
std::vector<const WindowControl*> TabWalk();

// The controls page `tab`'s reader reads, in the order it reads them; none for a page that is not.
std::span<const WindowControl* const> ReadingOrder(int tab);

// The control named `name`, or nullptr.
const WindowControl* FindControl(std::string_view name);

// The file-layout entry a row's field names; a stage's field (item 0) in stage 1. nullptr: none.
const EntryInstance* FieldEntry(const FieldRef& field);

// The bounds and scale a Number row reads its text by: the row's own `limit` where the window's
// bounds differ from the file's, else the bounds its field's entry loads by (a field taken as it is:
// every value of its width in the file), with the scale of the row's decimals.
Limit BoundsOf(const WindowControl& row);
