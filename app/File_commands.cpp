#include "app/File_commands.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/Lirv_config.h"
#include "app/Platform.h"
#include "app/Save_check.h"
#include "convert/Edit_to_data.h"
#include "convert/From_data_to_edit.h"
#include "file/Loadfromfile.h"
#include "file/Savetofile.h"

namespace {

const QString FileFilter = QStringLiteral("Файл конфигурации ЛИРВ (*.lcfg);;Все (*.*)");
const QString FileSuffix = QStringLiteral("lcfg");
const QString OverwriteQuestion = QStringLiteral("Файл существует, перезаписать?");
const QString ClosedMark = QStringLiteral("\"з\"");
const QString OpenMark = QStringLiteral("\"р\"");

void SetOutputLabels(const QComboBox* type, QLabel* switchOn, QLabel* switchOff) {
    switch (type->currentIndex()) {
    case 0:
    case 2:
        switchOn->setText(ClosedMark);
        switchOff->setText(OpenMark);
        break;
    case 1:
    case 3:
        switchOn->setText(OpenMark);
        switchOff->setText(ClosedMark);
        break;
    default:
        break;
    }
}

} // namespace

FileWriteResult WriteFileReplacing(const QString& path, const QByteArray& bytes) {
    const QFileInfo existing(path);
    const bool exists = existing.exists();
    // A file that may not be written stays as it is, although its folder would allow a rename.
    if (exists && !existing.isWritable())
        return {FileWriteStatus::CannotCreate, QStringLiteral("the file is read-only")};

    QSaveFile file(path);
    // Unbuffered: a buffered write fails only in commit's flush, which QSaveFile does not check.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {FileWriteStatus::CannotCreate, file.errorString()};
    // The file holds the WiFi and MQTT passwords in the clear.
    if (!exists && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {FileWriteStatus::Failed, reason};
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {FileWriteStatus::Failed, reason};
    }
    if (!file.commit()) return {FileWriteStatus::Failed, file.errorString()};
    return {FileWriteStatus::Written, QString()};
}

bool SaveCommand(TForm1& form) {
    if (!EditToData(form)) return false;
    // Checked before the dialog: a record whose file would open with other values is not written.
    const std::optional<std::vector<uint8_t>> bytes = CheckedFileBytes(form);
    if (!bytes) return false;
    Platform& platform = CurrentPlatform();
    const QString path = platform.GetSaveFileName(&form, FileFilter, FileSuffix);
    if (!path.isEmpty()) {
        const QFileInfo target(path);
        // Asked whenever something stands at that name, readable or not.
        if ((target.exists() || target.isSymLink()) && !platform.AskYesNoWarning(&form, OverwriteQuestion))
            return false;
        const FileWriteResult result =
            WriteFileReplacing(path, QByteArray(reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<qsizetype>(bytes->size())));
        if (result.status == FileWriteStatus::CannotCreate) {
            platform.Beep();
            return false;
        }
        if (result.status == FileWriteStatus::Failed) {
            platform.Beep();
            platform.ShowError(&form, QStringLiteral("Файл \"%1\" не записан: %2").arg(path, result.reason));
            return false;
        }
    }
    FromDataToEdit(form);
    return true;
}

bool OpenCommand(TForm1& form) {
    const QString path = CurrentPlatform().GetOpenFileName(&form, FileFilter);
    if (!path.isEmpty()) {
        // Only a regular file: a pipe or a device would be read without end.
        if (!QFileInfo(path).isFile()) return false;
        // Read-only, so that a file that may not be written still loads.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QByteArray buffer = file.readAll();
        file.close();
        Parse(reinterpret_cast<const uint8_t*>(buffer.constData()), static_cast<size_t>(buffer.size()),
              DeviceConfig);
        FromDataToEdit(form);
    }
    SetContactLabels(form);
    return true;
}

void SetContactLabels(TForm1& form) {
    SetOutputLabels(form.ComboBox27, form.Label104, form.Label105);
    SetOutputLabels(form.ComboBox29, form.Label106, form.Label107);
}
