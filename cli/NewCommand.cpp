#include "cli/CommandSupport.h"
#include "file/Savetofile.h"

int RunNew(const QStringList& arguments, CommandIo& io) {
    CommandParser command(
        QStringLiteral("new"),
        QStringLiteral("Writes the configuration the window shows right after it starts (the "
                       "defaults) as a .lcfg file of 5134 bytes."),
        {{QStringLiteral("FILE"), QStringLiteral("The file to create.")}});
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace FILE if it exists."));
    command.parser().addOption(force);
    if (const auto exit = command.parse(arguments, io)) return *exit;

    const QString path = command.positionals().first();
    if (RefuseToReplace(path, command.parser().isSet(force), QStringLiteral("new"), io)) return ExitFailure;
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    const std::vector<uint8_t> bytes = Savetofile(cfg);
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    if (!WriteWholeFile(path, data, QStringLiteral("new"), io)) return ExitFailure;
    io.out << Shown(PathArgument(path)) << ": " << data.size() << " bytes written\n";
    io.out.flush();
    return ExitOk;
}
