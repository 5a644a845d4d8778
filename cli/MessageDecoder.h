// Explains one 41-byte configuration message in terms of the message tables.
#pragma once

#include <cstdint>
#include <ostream>

// Writes what the message is and every item (parameter, field, value) to `out`, one line each.
// Whatever does not fit the tables (header bytes, unknown group or kind, an item the kind does not
// have, a repeated or missing item, bytes behind the last item) is written as a line starting with
// "!" and its raw bytes. Unless `withSecrets`, the passwords are masked, and so is every byte from
// the first item that does not fit to the end: in a damaged message a password may lie there.
// Returns true when nothing was flagged.
bool DescribeMessage(const uint8_t* message, bool withSecrets, std::ostream& out);
