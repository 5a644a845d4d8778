/*
 * Pairs edits and lists with the labels that name them, by position alone. The first query sorts
 * the window table's rows by parent, runs Nearest for each edit and list, and keeps the answers in
 * a vector indexed by table row. Both public functions read that vector and identify a control by
 * its address in the table.
 */
#include "convert/CaptionBeside.h"

#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The heights the window gives the controls whose rows state none of their own.
constexpr int EditHeight = 24;
constexpr int ListHeight = 25;

bool IsNamedControl(const WindowControl& row) {
    return row.kind == ControlKind::Edit || row.kind == ControlKind::List ||
           row.kind == ControlKind::TypedList;
}

// A caption of nothing but blanks and colons names nothing.
bool HasWords(std::string_view caption) {
    for (size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c == ' ' || c == ':' || (c >= '\t' && c <= '\r')) continue;
        // In UTF-8 the no-break space takes two bytes, so the second one is skipped as well.
        if (c == '\xC2' && i + 1 < caption.size() && caption[i + 1] == '\xA0') { // no-break space
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

struct Span {
    int left, top, bottom, middle; // the middle as a widget's rectangle has it: (top + bottom) / 2
};

// The bottom is the last row inside the control: an edit at y 100 with height 24 ends at 123, and
// its middle is 111 after integer division.
Span SpanOf(const WindowControl& row) {
    const Place& at = row.place;
    const int height = row.kind == ControlKind::Edit ? EditHeight : IsNamedControl(row) ? ListHeight : at.h;
    const int bottom = at.y + height - 1;
    return {at.x, at.y, bottom, (at.y + bottom) / 2};
}

// A label is on the control's row when its middle lies between the control's top and bottom, so
// small offsets in height do no harm. Among those that start further left, the smallest distance
// between left edges wins; on a tie the earlier label stays.
const WindowControl* Nearest(const WindowControl& control, const std::vector<const WindowControl*>& labels,
                             const std::vector<const WindowControl*>& controls) {
    const Span at = SpanOf(control);
    const WindowControl* best = nullptr;
    int bestGap = std::numeric_limits<int>::max();
    for (const WindowControl* label : labels) {
        const Span l = SpanOf(*label);
        if (l.middle < at.top || l.middle > at.bottom || l.left >= at.left) continue;
        if (at.left - l.left < bestGap) {
            best = label;
            bestGap = at.left - l.left;
        }
    }
    if (best == nullptr) return nullptr;
    const int captionLeft = best->place.x;
    // A control standing between takes the caption for itself. With a caption at x 10 and edits at
    // 80 and 160 on one row, the edit at 80 gets it and the one at 160 gets none.
    for (const WindowControl* other : controls) {
        const Span o = SpanOf(*other);
        if (other != &control && o.middle >= at.top && o.middle <= at.bottom && o.left > captionLeft &&
            o.left < at.left)
            return nullptr;
    }
    return best;
}

} // namespace

namespace {

// Each row's caption beside it, by row of the window table.
const std::vector<const WindowControl*>& CaptionOfRow() {
    // Built once, on the first call. The stored pointers lead into the window table, so its rows
    // must stay where they are.
    static const std::vector<const WindowControl*> captions = [] {
        const auto rows = WindowControls();
        struct Group {
            std::vector<const WindowControl*> labels, controls;
        };
        std::unordered_map<std::string_view, Group> byParent;
        for (const WindowControl& row : rows) {
            if (row.kind == ControlKind::Label && HasWords(row.caption))
                byParent[row.place.parent].labels.push_back(&row);
            else if (IsNamedControl(row))
                byParent[row.place.parent].controls.push_back(&row);
        }
        // Labels and other kinds of control keep nullptr here.
        std::vector<const WindowControl*> found(rows.size(), nullptr);
        for (const auto& [parent, group] : byParent)
            for (const WindowControl* row : group.controls)
                found[static_cast<size_t>(row - rows.data())] = Nearest(*row, group.labels, group.controls);
        return found;
    }();
    return captions;
}

} // namespace

const WindowControl* CaptionBeside(const WindowControl& control) {
    const auto rows = WindowControls();
    // Only a row of the table itself has an index; a copy of one gives nullptr.
    if (&control < rows.data() || &control >= rows.data() + rows.size()) return nullptr;
    return CaptionOfRow()[static_cast<size_t>(&control - rows.data())];
}

bool NamesAControl(const WindowControl& label) {
    for (const WindowControl* caption : CaptionOfRow())
        if (caption == &label) return true;
    return false;
}
