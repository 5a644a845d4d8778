#include "app/FileCommands.h"

#include <QFile>

#include "app/FormCommands.h"
#include "app/FormWidgets.h"
#include "app/FromDataToEdit.h"
#include "app/OpenDocument.h"
#include "app/Platform.h"
#include "app/SaveCheck.h"
#include "convert/DependentRules.h"
#include "file/Loader.h"
#include "file/Writer.h"

namespace {

const QString FileFilter = QStringLiteral("Файл конфигурации ЛИРВ (*.lcfg);;Все (*.*)");
const QString FileSuffix = QStringLiteral("lcfg");
const QString OverwriteQuestion = QStringLiteral("Файл существует, перезаписать?");

} // namespace

FilePath WindowPath(const QString& name) {
#if defined(_WIN32)
    // encodeName would give the ANSI code page, which lacks most characters of a name.
    return FilePath(name.toStdString());
#else
    return FilePath(QFile::encodeName(name).toStdString());
#endif
}

bool SaveCommand(QWidget& form) {
    if (!EditToData(form)) return false;
    // Checked before the dialog: a record whose file would open with other values is not written.
    const std::optional<std::vector<uint8_t>> bytes = CheckedFileBytes(form);
    if (!bytes) return false;
    Platform& platform = CurrentPlatform();
    const QString path = platform.GetSaveFileName(&form, FileFilter, FileSuffix);
    std::optional<FilePath> written;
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
        written = target;
    }
    FromDataToEdit(form);
    if (OpenDocument* document = DocumentOf(form); document && written) document->Took(std::move(written));
    return true;
}

bool OpenCommand(QWidget& form) {
    const QString path = CurrentPlatform().GetOpenFileName(&form, FileFilter);
    if (!path.isEmpty()) return OpenFile(form, WindowPath(path));
    SetContactLabels(form);
    return true;
}

QString ReadFailureReason(const FilePath& path, const std::string& error) {
    const std::string shown = path.display();
    for (const char* call : {"cannot open ", "cannot read "}) {
        const std::string prefix = call + shown + ": ";
        if (error.starts_with(prefix)) return QString::fromStdString(error.substr(prefix.size()));
    }
    const std::pair<const char*, const char*> refusals[] = {
        {" is a folder, not a file", "это папка, а не файл"},
        {" is not a regular file", "это не обычный файл"},
        {" is larger than 64 MiB", "файл больше 64 МиБ"},
    };
    for (const auto& [english, russian] : refusals)
        if (error == shown + english) return QString::fromUtf8(russian);
    return QString::fromStdString(error);
}

bool OpenFile(QWidget& form, const FilePath& path) {
    // Only a regular file within the size cap: a pipe or a device would be read without end.
    const ReadOutcome read = ReadInputFile(path);
    if (!read.bytes) {
        CurrentPlatform().ShowError(
            &form, QStringLiteral("Файл \"%1\" не открыт: %2")
                       .arg(QString::fromStdString(path.display()), ReadFailureReason(path, read.error)));
        return false;
    }
    Parse(read.bytes->data(), read.bytes->size(), DeviceConfig);
    ResetStageSelector(form); // Parse began with the defaults, which show stage 1
    FromDataToEdit(form);
    SetContactLabels(form);
    if (OpenDocument* document = DocumentOf(form)) document->Took(path);
    return true;
}

void SetContactLabels(QWidget& form) {
    ShowInForm(form, ContactMarks(FormValuesOf(form)));
}
