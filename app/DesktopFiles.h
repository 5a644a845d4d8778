// Files the desktop hands the window: one named on the command line or dropped onto the window.
#pragma once

#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "file/FileAccess.h"

class QMimeData;
class QWidget;

// Opens the file as Open does, after the question about changes not saved; one that cannot be
// opened changes nothing and a message box says why.
bool OpenFileFromDesktop(QWidget& form, const FilePath& path);

// The one local file a drag carries when its name ends in .lcfg, as the bytes the system names it
// by; empty for anything else.
FilePath DraggedConfigurationFile(const QMimeData* data);

// The arguments of a command line that are no options, as the bytes given: Qt's own options are
// taken out of argv by then, and everything after "--" is a name.
std::vector<std::string> NamesOnCommandLine(int argc, const char* const* argv);

// Takes a .lcfg file dropped anywhere on the window, also onto an edit that would take its name as text.
class FileDropOpener : public QObject {
    Q_OBJECT
public:
    explicit FileDropOpener(QWidget& form);
    ~FileDropOpener() override;
    FileDropOpener(const FileDropOpener&) = delete;
    FileDropOpener& operator=(const FileDropOpener&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& form_;
};
