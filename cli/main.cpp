#include "cli/Command.h"
#include "cli/CommandSupport.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lirvctl"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandIo io{out, err};
    // From argv itself: arguments() decodes them as UTF-8 and would change a file name that is not.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << ArgumentFromBytes(argv[i]);
    return RunLirvctl(arguments, io);
}
