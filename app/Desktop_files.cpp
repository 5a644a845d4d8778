#include "app/Desktop_files.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "app/Application.h"
#include "app/File_commands.h"
#include "app/Platform.h"
#include <QWidget>

bool OpenFileFromDesktop(QWidget& form, const QString& path) {
    QString reason;
    if (OpenFile(form, path, &reason)) return true;
    // The reason names the file as the system got it.
    CurrentPlatform().ShowError(&form, QStringLiteral("Файл не открыт: %1").arg(reason));
    return false;
}

QString DraggedConfigurationFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return {};
    const QString path = urls.constFirst().toLocalFile();
    if (!path.endsWith(QStringLiteral(".lcfg"), Qt::CaseInsensitive)) return {};
    return path;
}

FileDropOpener::FileDropOpener(QWidget& form) : QObject(&form), form_(form) {
    // Seen before any edit of the window, which would take a dragged file as text.
    qApp->installEventFilter(this);
}

FileDropOpener::~FileDropOpener() {
    if (qApp) qApp->removeEventFilter(this);
}

bool FileDropOpener::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != &form_) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = DraggedConfigurationFile(drop->mimeData());
    if (path.isEmpty()) return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // Opened once the drop is over, so that a message box does not hold up the program it came from.
        QTimer::singleShot(0, &form_, [form = QPointer<QWidget>(&form_), path] {
            if (form) RunHandler([&] { OpenFileFromDesktop(*form, path); });
        });
    }
    return true;
}
