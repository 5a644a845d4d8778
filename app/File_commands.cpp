#include "app/File_commands.h"

#include <QFile>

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

FilePath WindowPath(const QString& name) {
#if defined(_WIN32)
    // encodeName would give the ANSI code page, which lacks most characters of a name.
    return FilePath(name.toStdString());
#else
    return FilePath(QFile::encodeName(name).toStdString());
#endif
}

bool SaveCommand(TForm1& form) {
    if (!EditToData(form)) return false;
    // Checked before the dialog: a record whose file would open with other values is not written.
    const std::optional<std::vector<uint8_t>> bytes = CheckedFileBytes(form);
    if (!bytes) return false;
    Platform& platform = CurrentPlatform();
    const QString path = platform.GetSaveFileName(&form, FileFilter, FileSuffix);
    if (!path.isEmpty()) {
        const FilePath target = WindowPath(path);
        // Asked whenever something stands at that name, readable or not; only a Yes replaces, and a
        // file that appears after the question was not asked about is never replaced.
        const bool replace = PathExists(target);
        if (replace && !platform.AskYesNoWarning(&form, OverwriteQuestion)) return false;
        const WriteOutcome result =
            StoreFile(target, *bytes, replace ? Placement::Replace : Placement::NewOnly);
        if (result.status == WriteStatus::CannotCreate) {
            platform.Beep();
            return false;
        }
        if (result.status != WriteStatus::Written) {
            platform.Beep();
            const QString reason =
                result.status == WriteStatus::NotRegular ? QStringLiteral("это не обычный файл")
                : result.status == WriteStatus::Exists ? QStringLiteral("файл уже существует")
                : result.status == WriteStatus::ForeignLink
                    ? QStringLiteral("это ссылка другого пользователя в общей папке")
                    : QString::fromStdString(result.reason);
            platform.ShowError(&form, QStringLiteral("Файл \"%1\" не записан: %2")
                                          .arg(QString::fromStdString(target.display()), reason));
            return false;
        }
    }
    FromDataToEdit(form);
    return true;
}

bool OpenCommand(TForm1& form) {
    const QString path = CurrentPlatform().GetOpenFileName(&form, FileFilter);
    if (!path.isEmpty()) return OpenFile(form, path);
    SetContactLabels(form);
    return true;
}

bool OpenFile(TForm1& form, const QString& path, QString* reason) {
    // Only a regular file within the size cap: a pipe or a device would be read without end.
    const ReadOutcome read = ReadInputFile(WindowPath(path));
    if (!read.bytes) {
        if (reason) *reason = QString::fromStdString(read.error);
        return false;
    }
    Parse(read.bytes->data(), read.bytes->size(), DeviceConfig);
    form.ResetStageSelector(); // Parse began with the defaults, which show stage 1
    FromDataToEdit(form);
    SetContactLabels(form);
    return true;
}

void SetContactLabels(TForm1& form) {
    SetOutputLabels(form.ComboBox27, form.Label104, form.Label105);
    SetOutputLabels(form.ComboBox29, form.Label106, form.Label107);
}
