// Runs lirvctl in-process with its output captured, for the command tests.
#pragma once

#include "cli/Command.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTextStream>

struct Outcome {
    int exit;
    QString out;
    QString err;
};

// The commands use QCoreApplication services (arguments, locale), so a test suite needs one.
inline void EnsureCoreApplication() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "lirvctl";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

inline Outcome RunInProcess(QStringList arguments) {
    Outcome r{};
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    CommandIo io{out, err};
    arguments.prepend(QStringLiteral("lirvctl"));
    r.exit = RunLirvctl(arguments, io);
    return r;
}
