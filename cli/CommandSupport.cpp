#include "cli/CommandSupport.h"

#include "convert/PrintableText.h"
#include "file/Loadfromfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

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
        // The parser names the program only; people call "lirvctl <command>".
        QString help = parser_.helpText();
        const qsizetype end = help.indexOf(u'\n');
        const qsizetype rest = help.left(end).indexOf(u' ', 7);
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

QString Printable(const QString& text) {
    // A byte of a file name that is not UTF-8 stands as a lone surrogate U+DC80..U+DCFF: show the byte.
    std::string utf8;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            utf8 += QString(text.mid(i, 2)).toStdString();
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            utf8 += static_cast<char>(c - 0xDC00);
        } else {
            utf8 += QString(QChar(c)).toStdString();
        }
    }
    return QString::fromStdString(PrintableText(utf8));
}

std::optional<QByteArray> ReadWholeFile(const QString& path, const QString& command, CommandIo& io) {
    if (QFileInfo(path).isDir()) {
        ReportError(io, command, QStringLiteral("%1 is a folder, not a file").arg(path));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportError(io, command, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ReportError(io, command, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> ReadFileOrStdin(const QString& path, const QString& command, CommandIo& io) {
    if (!path.isEmpty() && path != QLatin1String("-")) return ReadWholeFile(path, command, io);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        ReportError(io, command, QStringLiteral("cannot read the standard input: %1").arg(in.errorString()));
        return std::nullopt;
    }
    return in.readAll();
}

std::optional<DeviceConfig_t> LoadConfigFile(const QString& path, const QString& command, CommandIo& io) {
    const auto bytes = ReadWholeFile(path, command, io);
    if (!bytes) return std::nullopt;
    DeviceConfig_t cfg = ProgramStartConfig();
    Parse(reinterpret_cast<const uint8_t*>(bytes->constData()), static_cast<size_t>(bytes->size()), cfg);
    return cfg;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, const QString& command, CommandIo& io) {
    const bool existed = QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ReportError(io, command, QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
        return false;
    }
    // The temporary file becomes the file: restrict it before any byte is in it.
    if (!existed && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        ReportError(io, command,
                    QStringLiteral("cannot restrict %1 to its owner: %2").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        ReportError(io, command, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}

std::string LocaleDecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}
