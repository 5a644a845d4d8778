#include "cli/Command.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lirvctl"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandIo io{out, err};
    return RunLirvctl(QCoreApplication::arguments(), io);
}
