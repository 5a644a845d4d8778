// Files the desktop hands the window: one named on the command line or dropped onto the window.
#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

// Opens the file as Open does; one that cannot be opened changes nothing and a message box says why.
bool OpenFileFromDesktop(QWidget& form, const QString& path);

// The one local file a drag carries when its name ends in .lcfg; empty for anything else.
QString DraggedConfigurationFile(const QMimeData* data);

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
