#include "app/DesktopFiles.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "app/Application.h"
#include "app/FileCommands.h"
#include "app/Platform.h"
#include "app/UnsavedChanges.h"

bool OpenFileFromDesktop(QWidget& form, const FilePath& path) {
    return MayDropChanges(form) && OpenFile(form, path);
}

namespace {

// A file URL's path as bytes: the name in a drag is percent-encoded, so a name that is not UTF-8
// arrives whole, where decoding it as text would put U+FFFD in its place.
FilePath LocalFileOf(const QUrl& url) {
#if defined(_WIN32)
    return WindowPath(url.toLocalFile());
#else
    if (!url.host().isEmpty() && url.host() != QStringLiteral("localhost"))
        return WindowPath(url.toLocalFile());
    return FilePath(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
#endif
}

bool EndsWithConfigurationSuffix(const std::string& name) {
    constexpr std::string_view suffix = ".lcfg";
    if (name.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        const char c = name[name.size() - suffix.size() + i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != suffix[i]) return false;
    }
    return true;
}

} // namespace

FilePath DraggedConfigurationFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) return {};
    FilePath path = LocalFileOf(urls.constFirst());
    if (!EndsWithConfigurationSuffix(path.native())) return {};
    return path;
}

std::vector<std::string> NamesOnCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> names;
    bool onlyNames = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!onlyNames && argument == "--") {
            onlyNames = true;
        } else if (onlyNames || argument.size() < 2 || argument[0] != '-') {
            names.push_back(argument);
        }
    }
    return names;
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
    const FilePath path = DraggedConfigurationFile(drop->mimeData());
    if (path.empty()) return false;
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
