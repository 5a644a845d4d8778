#include "cli/CommandSupport.h"

#include "file/LoadFile.h"

#include <QLocale>

CommandParser::CommandParser(const QString& command, const QString& description,
                             std::initializer_list<std::pair<QString, QString>> positionals)
    : command_(command), required_(static_cast<int>(positionals.size())) {
    parser_.setApplicationDescription(description);
    // Our own help option: QCommandLineParser's would also offer --help-all, which parse() does not handle.
    parser_.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                         QStringLiteral("Shows this help.")));
    for (const auto& [name, text] : positionals)
        parser_.addPositionalArgument(name, text);
}

void CommandParser::addOptionalPositional(const QString& name, const QString& description,
                                          const QString& syntax) {
    parser_.addPositionalArgument(name, description, syntax);
    ++optional_;
}

std::optional<int> CommandParser::parse(const QStringList& arguments, CommandIo& io) {
    if (!parser_.parse(arguments)) {
        ReportError(io, command_, parser_.errorText());
        return ExitUsage;
    }
    if (parser_.isSet(QStringLiteral("help"))) {
        // The parser names the program only, as its path or a placeholder; people call "lirvctl <command>".
        // Every command has --help, so the usage line always goes on with " [options]".
        QString help = parser_.helpText();
        const qsizetype end = help.indexOf(u'\n');
        const qsizetype rest = help.left(end).indexOf(QLatin1String(" [options]"));
        help = QStringLiteral("Usage: lirvctl ") + command_ +
               (rest < 0 ? QString() : help.mid(rest, end - rest)) + help.mid(end);
        io.out << help;
        io.out.flush();
        return ExitOk;
    }
    const int given = static_cast<int>(parser_.positionalArguments().size());
    if (given < required_ || given > required_ + optional_) {
        ReportError(io, command_,
                    given < required_
                        ? QStringLiteral("missing argument; see lirvctl %1 --help").arg(command_)
                        : QStringLiteral("unexpected argument \"%1\"")
                              .arg(parser_.positionalArguments().value(required_ + optional_)));
        return ExitUsage;
    }
    return std::nullopt;
}

void ReportError(CommandIo& io, const QString& command, const QString& message) {
    io.err << "lirvctl " << command << ": " << Printable(message) << "\n";
    io.err.flush();
}

QString ArgumentFromBytes(const char* bytes) {
    const std::string_view text(bytes);
    QString argument;
    argument.reserve(static_cast<qsizetype>(text.size()));
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            argument += QChar(static_cast<char16_t>(0xDC00 + static_cast<uint8_t>(text[i])));
            ++i;
            continue;
        }
        argument += QString::fromUtf8(text.data() + i, static_cast<qsizetype>(length));
        i += length;
    }
    return argument;
}

FilePath PathArgument(const QString& argument) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(argument.size()));
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const char16_t unit = argument.at(i).unicode();
        if (unit >= 0xDC80 && unit <= 0xDCFF) {
            bytes += static_cast<char>(unit - 0xDC00);
            continue;
        }
        // A pair of surrogates is one character; anything else is one UTF-16 unit.
        const qsizetype length = QChar::isHighSurrogate(unit) && i + 1 < argument.size() &&
                                         QChar::isLowSurrogate(argument.at(i + 1).unicode())
                                     ? 2
                                     : 1;
        bytes += argument.mid(i, length).toStdString();
        i += length - 1;
    }
    return FilePath(std::move(bytes));
}

QString Shown(const FilePath& path) {
    return QString::fromStdString(path.display());
}

QString Printable(const QString& text) {
    // Back to the bytes first, so that a byte of a file name that is not UTF-8 shows as that byte.
    return QString::fromStdString(EscapeForDisplay(PathArgument(text).native()));
}

namespace {

QByteArray ToByteArray(const InputBytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::optional<QByteArray> Delivered(ReadOutcome&& read, const QString& command, CommandIo& io) {
    if (!read.bytes) {
        ReportError(io, command, QString::fromStdString(read.error));
        return std::nullopt;
    }
    return ToByteArray(*read.bytes);
}

} // namespace

std::optional<QByteArray> ReadWholeFile(const QString& path, const QString& command, CommandIo& io) {
    return Delivered(ReadInputFile(PathArgument(path)), command, io);
}

std::optional<QByteArray> ReadFileOrStdin(const QString& path, const QString& command, CommandIo& io) {
    if (!path.isEmpty() && path != QLatin1String("-")) return ReadWholeFile(path, command, io);
    return Delivered(ReadStandardInput(), command, io);
}

std::optional<LoadedFile> LocateInputFile(const QString& path, bool repeats, const QString& command,
                                          CommandIo& io) {
    std::string error;
    auto file = LocateFile(PathArgument(path), repeats, error);
    if (!file) ReportError(io, command, QString::fromStdString(error));
    return file;
}

std::optional<DeviceConfig_t> LoadConfigFile(const QString& path, const QString& command, CommandIo& io) {
    std::string error;
    auto cfg = LoadConfig(PathArgument(path), error);
    if (!cfg) ReportError(io, command, QString::fromStdString(error));
    return cfg;
}

bool RefuseToReplace(const QString& path, bool force, const QString& command, CommandIo& io) {
    const FilePath file = PathArgument(path);
    if (force || !PathExists(file)) return false;
    ReportError(io, command,
                QStringLiteral("%1 exists; nothing written; --force replaces it").arg(Shown(file)));
    return true;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, bool force, const QString& command,
                    CommandIo& io) {
    const WriteOutcome written = StoreFile(
        PathArgument(path),
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())),
        force ? Placement::Replace : Placement::NewOnly);
    if (written.status == WriteStatus::Written) {
        if (!written.note.empty()) ReportError(io, command, QString::fromStdString(written.note));
        return true;
    }
    ReportError(io, command,
                QString::fromStdString(written.error) + (written.status == WriteStatus::Exists
                                                             ? QStringLiteral("; --force replaces it")
                                                             : QString()));
    return false;
}

std::string LocaleDecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}
