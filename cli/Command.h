// The commands of lirvctl: each one small unit that runs in-process and writes to given streams.
#pragma once

#include "cli/TextOutput.h"

#include <span>
#include <string>
#include <vector>

// Where a command writes: normal output and one-line error messages.
struct CommandIo {
    TextOutput& out;
    TextOutput& err;
};

// A command's words: its own name first ("lirvctl new"), then its arguments as the system gave
// them (bytes; on Windows UTF-8). It returns the exit code.
using CommandArguments = std::vector<std::string>;
using CommandRun = int (*)(const CommandArguments& arguments, CommandIo& io);

struct CommandDef {
    const char* name;
    const char* summary; // one line for `lirvctl --help`
    CommandRun run;
};

// Every command; adding one is its own file and one line in this table (Commands.cpp).
std::span<const CommandDef> Commands();

// The whole program: `arguments` are the words after the program's name. Standard output is
// flushed at the end; a write that failed there or before makes the exit code 1 with a message on
// the error stream, unless the reader closed the pipe, which ends quietly.
int RunLirvctl(const std::vector<std::string>& arguments, CommandIo& io);

// Exit codes.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1; // a file could not be read or written, the command failed
inline constexpr int ExitUsage = 2;   // wrong arguments
