/*
 * Turns one configuration message into readable lines and reports whether it fits the message
 * tables. The group byte narrows the tables to candidate kinds, and the first item at offset 5
 * settles which one applies. A known kind has its items matched, labelled and printed against its
 * table; otherwise they are listed raw or masked. Both walks hand back the offset where they
 * stopped, and the check for leftover non-zero bytes starts there. A flagged line makes the final
 * result false.
 */
#include "cli/MessageDecoder.h"

#include "convert/Cp1251.h"
#include "convert/NumberText.h"
#include "device/Messages.h"
#include "file/FileAccess.h"
#include "file/FileLayout.h"
#include "file/LoadBack.h"
#include "model/SensorId.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string HexBytes(const uint8_t* bytes, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        if (i) text += ' ';
        text += HexText(bytes[i], 2);
    }
    return text;
}

// Without --with-secrets no byte that the tables cannot place is shown: in a damaged message a
// password may lie anywhere behind the first item that does not fit.
std::string Masked(size_t from) {
    return "offsets " + std::to_string(from) + ".." + std::to_string(MessageSize - 1) +
           " masked (--with-secrets shows them)";
}

// A null `table` means that no kind was identified. `unit` counts from 0 and selects which stage
// or output a shared table describes.
struct Identified {
    const MessageTable* table = nullptr;
    unsigned unit = 0;
};

// Tries each unit of the table until its group equals the message's. `unit` is written only on a
// match, so the caller must set it beforehand.
bool GroupBelongs(const MessageTable& table, uint8_t group, unsigned& unit) {
    const unsigned units = UnitCount(table);
    for (unsigned u = 0; u < units; ++u) {
        if (MessageGroup(table, u) == group) {
            unit = u;
            return true;
        }
    }
    return false;
}

// Appends to `kinds`, so the result tells whether this group matched only if the caller passes an
// empty vector. One group can yield several candidates.
bool KindsOfGroup(uint8_t group, std::vector<Identified>& kinds) {
    for (const MessageTable& table : MessageTables()) {
        unsigned unit = 0;
        if (GroupBelongs(table, group, unit)) kinds.push_back({&table, unit});
    }
    return !kinds.empty();
}

// The length byte counts itself and the parameter byte, so an item of length 4 carries two value
// bytes. Where an entry has a level number, the third byte must also equal the item number of its
// field; that tells apart entries with the same length and parameter.
bool ItemMatches(const Identified& id, const MessageItem& entry, const uint8_t* item) {
    if (item[0] != entry.length || item[1] != entry.parameter) return false;
    return !entry.levelNumber || item[2] == ItemEntry(*id.table, entry, id.unit)->entryItem;
}

std::string WhatItIs(const Identified& id) {
    std::string text(id.table->name);
    if (id.table->rule == GroupRule::Stage) text += " of take-off stage " + std::to_string(id.unit + 1);
    if (id.table->rule == GroupRule::Output) text += " of discrete output " + std::to_string(id.unit + 1);
    return text;
}

std::string FieldName(const Identified& id, const MessageItem& entry) {
    return EntryLabel(*ItemEntry(*id.table, entry, id.unit));
}

// The masking of recognised items rests on these two tags alone; another secret field would be
// printed in clear until its tag is added here.
bool IsSecret(const EntryInstance& field) {
    return TagText(field.tag) == "mqpw" || TagText(field.tag) == "mqpm";
}

std::string ValueText(const Identified& id, const MessageItem& entry, const uint8_t* value, size_t width,
                      bool withSecrets) {
    const EntryInstance& field = *ItemEntry(*id.table, entry, id.unit);
    // Handled before the field's kind is looked at, because the level number stands in front of
    // the value. Value bytes 02 2C 01 print as "level 2, 300".
    if (entry.levelNumber) {
        const uint16_t level = static_cast<uint16_t>(value[1] | value[2] << 8);
        return "level " + std::to_string(value[0]) + ", " + IntegerText(level);
    }
    switch (field.entry->kind) {
    case FieldKind::SensorId:
        return SensorIdToText(value);
    case FieldKind::Name:
    case FieldKind::Text: {
        if (IsSecret(field) && !withSecrets) return "********";
        // Names keep all their bytes, blanks included; the network texts end at their first zero.
        std::string text(1, '"');
        text += EscapeForDisplay(field.entry->kind == FieldKind::Name ? Cp1251ToUtf8(value, width)
                                                                      : Cp1251FieldToUtf8(value, width));
        text += '"';
        return text;
    }
    case FieldKind::Signed:
        // The narrowing casts restore the sign: the two bytes 9C FF combine to 65436 and become
        // -100.
        return IntegerText(width == 1 ? int64_t{static_cast<int8_t>(value[0])}
                                      : int64_t{static_cast<int16_t>(value[0] | value[1] << 8)});
    case FieldKind::Unsigned:
        break;
    }
    return IntegerText(width == 1 ? value[0] : value[0] | value[1] << 8);
}

// Walks the items of a message of a known kind; returns true when every item fits.
bool DescribeItems(const uint8_t* message, const Identified& id, bool withSecrets, std::ostream& out,
                   size_t& end) {
    bool fits = true;
    const std::span<const MessageItem> entries = id.table->items;
    std::vector<bool> seen(entries.size(), false);
    // Items start behind the five header bytes, and a zero length byte ends the list.
    size_t offset = 5;
    while (offset < MessageSize && message[offset] != 0) {
        const uint8_t* item = message + offset;
        const uint8_t length = item[0];
        // This test must come before anything else in the item is read. A length below 2 would
        // leave no parameter byte, and the upper bound keeps every later read inside the message.
        if (length < 2 || offset + length > MessageSize) {
            out << "  ! offset " << offset << ": item length " << unsigned(length)
                << (length < 2 ? " is too short" : " runs past the end of the message")
                << "; the rest is not decoded: "
                << (withSecrets ? HexBytes(item, MessageSize - offset) : Masked(offset + 1)) << "\n";
            // Claims the whole message as handled, so the caller's check for leftover bytes does
            // not report the same bytes again.
            end = MessageSize;
            return false;
        }
        size_t match = entries.size();
        for (size_t i = 0; i < entries.size(); ++i)
            if (ItemMatches(id, entries[i], item)) {
                match = i;
                break;
            }
        // The order matters: `match` equals the table size when nothing fitted, and `seen` has no
        // element there.
        if (match == entries.size() || seen[match]) {
            out << "  ! offset " << offset << ": parameter " << unsigned(item[1]);
            if (match == entries.size())
                out << ", length " << unsigned(length) << " is not an item of " << id.table->name;
            else
                out << " (" << FieldName(id, entries[match]) << ") again";
            if (!withSecrets) {
                // Behind an item that does not fit, lengths and parameters may be a password's bytes.
                out << "; the rest is not decoded: " << Masked(offset + 2) << "\n";
                end = MessageSize;
                return false;
            }
            // With secrets shown the walk goes on, since the length has already passed the bounds
            // test and still leads to the next item.
            out << ": " << HexBytes(item, length) << "\n";
            fits = false;
        } else {
            seen[match] = true;
            out << "  parameter " << unsigned(item[1]) << ": " << FieldName(id, entries[match]) << " = "
                << ValueText(id, entries[match], item + 2, length - 2, withSecrets) << "\n";
        }
        offset += length;
    }
    // Either the offset of the zero length byte or `MessageSize` when the items fill the message.
    end = offset;
    // The voltmeter items travel as a pair or not at all.
    bool voltmeterSent = false;
    for (size_t i = 0; i < entries.size(); ++i)
        if (seen[i] && entries[i].voltmeterOnly) voltmeterSent = true;
    // Reached only if the walk was not cut short, so a broken item does not also list everything
    // behind it as missing. One voltmeter item on its own makes its absent partner count as
    // missing.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (seen[i] || (entries[i].voltmeterOnly && !voltmeterSent)) continue;
        out << "  ! missing: parameter " << unsigned(entries[i].parameter) << " ("
            << FieldName(id, entries[i]) << ")\n";
        fits = false;
    }
    return fits;
}

// Lists the items of a message whose kind is not known, without naming any field; masks them all
// unless `withSecrets`, since a password message with a damaged group byte is one of these.
size_t DescribeRawItems(const uint8_t* message, bool withSecrets, std::ostream& out) {
    size_t offset = 5;
    if (!withSecrets) {
        // An empty item area prints nothing here; the caller has already flagged the unknown kind.
        bool any = false;
        for (size_t i = offset; i < MessageSize; ++i)
            any = any || message[i] != 0;
        if (any) out << "  ! items of an unknown kind: " << Masked(offset) << "\n";
        return MessageSize;
    }
    while (offset < MessageSize && message[offset] != 0) {
        const uint8_t length = message[offset];
        if (length < 2 || offset + length > MessageSize) {
            out << "  ! offset " << offset << ": " << HexBytes(message + offset, MessageSize - offset)
                << "\n";
            return MessageSize;
        }
        out << "  ! offset " << offset << ": parameter " << unsigned(message[offset + 1]) << ", length "
            << unsigned(length) << ": " << HexBytes(message + offset, length) << "\n";
        offset += length;
    }
    return offset;
}

} // namespace

bool DescribeMessage(const uint8_t* message, bool withSecrets, std::ostream& out) {
    bool fits = true;
    // Low byte first: bytes 2C 01 give message number 300.
    const unsigned number = message[1] | message[2] << 8;
    const uint8_t group = message[4];
    out << "message " << number << ", group " << unsigned(group) << ": ";

    std::vector<Identified> kinds;
    Identified id;
    if (KindsOfGroup(group, kinds)) {
        // Within a group the kinds differ in their first item.
        for (const Identified& candidate : kinds)
            if (!candidate.table->items.empty() &&
                ItemMatches(candidate, candidate.table->items[0], message + 5)) {
                // The first matching candidate wins, so table order decides if two kinds of a
                // group begin with the same item.
                id = candidate;
                break;
            }
    }
    if (id.table) {
        out << WhatItIs(id) << "\n";
    } else {
        out << (kinds.empty() ? "no message kind has this group" : "not a message kind of this group")
            << "\n";
        fits = false;
    }

    if (message[0] != 0) {
        out << "  ! reserved byte 0 is " << HexText(message[0], 2) << ", not 00\n";
        fits = false;
    }
    if (number == 0) {
        out << "  ! message number 0 is never sent\n";
        fits = false;
    }
    if (message[3] != MessageKindByte) {
        out << "  ! byte 3 is " << HexText(message[3], 2) << ", not " << HexText(MessageKindByte, 2) << "\n";
        fits = false;
    }

    size_t end = 5;
    if (id.table) {
        if (!DescribeItems(message, id, withSecrets, out, end)) fits = false;
    } else {
        end = DescribeRawItems(message, withSecrets, out);
    }

    // Starts at the terminating zero, so a message padded with zeros passes. With `end` at
    // `MessageSize` the loop does not run and nothing is flagged.
    size_t firstNonZero = end;
    while (firstNonZero < MessageSize && message[firstNonZero] == 0)
        ++firstNonZero;
    if (firstNonZero < MessageSize) {
        // A password whose length byte was damaged to 0 stands here.
        out << "  ! bytes behind the last item are not zero: "
            << (withSecrets ? "offsets " + std::to_string(end) + ".." + std::to_string(MessageSize - 1) +
                                  ": " + HexBytes(message + end, MessageSize - end)
                            : Masked(end))
            << "\n";
        fits = false;
    }
    return fits;
}
