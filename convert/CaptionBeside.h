// Which caption names each edit and list of the window table, so a screen reader reads the control by
// the words beside it. Plain C++ over the table's places: the window links each pair once at start.
#pragma once

#include "convert/WindowTable.h"

// The caption that names `control`: the nearest label on its row, to its left, under the same parent,
// with no other edit or list between the two. Edits and lists only; nullptr where no caption stands so.
const WindowControl* CaptionBeside(const WindowControl& control);

// Whether `label` is the caption beside some edit or list.
bool NamesAControl(const WindowControl& label);
