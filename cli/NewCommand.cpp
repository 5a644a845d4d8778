#include "cli/CommandSupport.h"
#include "file/LoadBack.h"
#include "file/Tegi.h"

int RunNew(const QStringList& arguments, CommandIo& io) {
    CommandParser command(
        QStringLiteral("new"),
        QStringLiteral("Writes the configuration the window shows right after it starts (the "
                       "defaults) as a .lcfg file of %1 bytes.")
            .arg(ConfigFileSize),
        {{QStringLiteral("FILE"), QStringLiteral("The file to create.")}});
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace FILE if it exists."));
    command.parser().addOption(force);
    if (const auto exit = command.parse(arguments, io)) return *exit;

    const QString path = command.positionals().first();
    if (RefuseToReplace(path, command.parser().isSet(force), QStringLiteral("new"), io)) return ExitFailure;
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    const LoadBackResult checked = FileBytesThatLoadBack(cfg);
    if (!checked.ok()) {
        ReportError(io, QStringLiteral("new"),
                    QString::fromStdString(LoadBackRefusal(checked)) + QStringLiteral("; nothing written"));
        return ExitFailure;
    }
    const QByteArray data(reinterpret_cast<const char*>(checked.bytes.data()),
                          static_cast<qsizetype>(checked.bytes.size()));
    if (!WriteWholeFile(path, data, command.parser().isSet(force), QStringLiteral("new"), io))
        return ExitFailure;
    io.out << Shown(PathArgument(path)) << ": " << data.size() << " bytes written\n";
    io.out.flush();
    return ExitOk;
}
