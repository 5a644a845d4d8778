// The window table as JSON, for the page that builds its controls from it.
#pragma once

#include <string>
#include <string_view>

// Appends `text` to `out` as a JSON string (quotes included); the table's texts are UTF-8.
void AppendJsonString(std::string& out, std::string_view text);

// {"tabs":[{"name","caption"}…],"controls":[{…}…]}: every row of the table with what a page needs to
// make and place it (kind, caption, items, maxLength, tabOrder, parent and rectangle, hint, alignment,
// secret, accessible name), in the table's order, each parent before its children.
std::string WindowTableJson();
