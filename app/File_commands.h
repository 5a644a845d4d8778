// The Save and Open commands of the side panel, and the file writing they rest on.
#pragma once

#include <QByteArray>
#include <QString>

class TForm1;

// EditToData, the file dialog, the overwrite question, the file, FromDataToEdit. True when the file
// was written or the dialog cancelled; false on a bad value, a declined overwrite or a failed write.
bool SaveCommand(TForm1& form);

// The file dialog, the file read and parsed, FromDataToEdit, the contact labels. False only when the
// chosen file cannot be opened; nothing changes then.
bool OpenCommand(TForm1& form);

// Open without the dialog: the file at `path` read and parsed, FromDataToEdit, the contact labels.
// False when it cannot be opened; nothing changes then, and `reason`, if given, says why.
bool OpenFile(TForm1& form, const QString& path, QString* reason = nullptr);

// The captions beside the switch-on and switch-off edits of both outputs, from their output types.
void SetContactLabels(TForm1& form);

enum class FileWriteStatus {
    Written,
    CannotCreate, // the file could not be created or opened for writing: nothing was touched
    Failed,       // writing or completing the file failed: the previous file is kept as it was
};

struct FileWriteResult {
    FileWriteStatus status;
    QString reason; // the system's reason when not written
};

// Replaces the file at `path` with `bytes` only once they are completely written. A new file is
// readable and writable by its owner only; an existing one keeps its permissions.
FileWriteResult WriteFileReplacing(const QString& path, const QByteArray& bytes);
