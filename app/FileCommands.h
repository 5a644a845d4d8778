// The Save and Open commands of the side panel, and the file writing they rest on.
#pragma once

#include <QString>

#include "file/FileAccess.h"

class QWidget;

// EditToData, the file dialog, the overwrite question, the file, FromDataToEdit. True when the file
// was written or the dialog cancelled; false on a bad value, a declined overwrite or a failed write.
bool SaveCommand(QWidget& form);

// The file dialog, the file read and parsed, FromDataToEdit, the contact labels. False only when the
// chosen file cannot be opened; nothing changes then.
bool OpenCommand(QWidget& form);

// Open without the dialog: the file at `path` read and parsed, FromDataToEdit, the contact labels.
// False when it cannot be opened: a message says why, and the record, the controls and the file the
// window names stay as they were.
bool OpenFile(QWidget& form, const FilePath& path);

// The window's words for why a file could not be read, from the read path's one line about it.
QString ReadFailureReason(const FilePath& path, const std::string& error);

// The captions beside the switch-on and switch-off edits of both outputs, from their output types.
void SetContactLabels(QWidget& form);

// The file name the system gets for a name from a file dialog.
FilePath WindowPath(const QString& name);
