// The commands of lirvctl: each one small unit that runs in-process and writes to given streams.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <span>

// Where a command writes: normal output and one-line error messages.
struct CommandIo {
    QTextStream& out;
    QTextStream& err;
};

// A command gets its own name first ("lirvctl new") and then its arguments; it returns the exit code.
using CommandRun = int (*)(const QStringList& arguments, CommandIo& io);

struct CommandDef {
    const char* name;
    const char* summary; // one line for `lirvctl --help`
    CommandRun run;
};

// Every command; adding one is its own file and one line in this table (Commands.cpp).
std::span<const CommandDef> Commands();

// The whole program: `arguments` as QCoreApplication::arguments() gives them.
int RunLirvctl(const QStringList& arguments, CommandIo& io);

// Exit codes.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1; // a file could not be read or written, the command failed
inline constexpr int ExitUsage = 2;   // wrong arguments
