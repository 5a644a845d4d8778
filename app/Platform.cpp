#include "app/Platform.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

// Message boxes carry the window's caption, as the window's own boxes do.
QString BoxTitle(QWidget* parent) {
    return parent ? parent->window()->windowTitle() : QApplication::applicationName();
}

// A file name or a typed text in a box shows as the characters it holds, never as markup.
QMessageBox::StandardButton RunBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton preferred) {
    QMessageBox box(icon, BoxTitle(parent), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(preferred);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Long enough to read two lines twice.
constexpr int ExplanationMilliseconds = 10000;

class DesktopPlatform final : public Platform {
public:
#if defined(_WIN32)
    // The system's own sounds: "critical stop" for a bad value, the default sound otherwise.
    void ErrorBeep() override {
        MessageBeep(MB_ICONERROR);
    }
    void Beep() override {
        MessageBeep(MB_OK);
    }
#else
    void ErrorBeep() override {
        QApplication::beep();
    }
    void Beep() override {
        QApplication::beep();
    }
#endif

    bool AskYesNoWarning(QWidget* parent, const QString& text) override {
        return RunBox(parent, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::No) == QMessageBox::Yes;
    }

    SaveChangesAnswer AskSaveChanges(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Warning, BoxTitle(parent), text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setTextFormat(Qt::PlainText);
        // The window's own words, whatever language Qt's buttons would speak.
        box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChangesAnswer::Save;
        case QMessageBox::Discard:
            return SaveChangesAnswer::Discard;
        default:
            return SaveChangesAnswer::Cancel;
        }
    }

    QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QtFileFilter(filter));
        dialog.setDefaultSuffix(QtDefaultSuffix(defaultSuffix));
        // The command asks its own question before replacing a file; a second one here would be one too many.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // Starts at the file on show, so that saving it again is one keystroke.
        if (parent && !parent->window()->windowFilePath().isEmpty())
            dialog.selectFile(parent->window()->windowFilePath());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().constFirst();
    }

    QString GetOpenFileName(QWidget* parent, const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), QtFileFilter(filter));
    }

    void ShowError(QWidget* parent, const QString& text) override {
        RunBox(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
    }

    void ExplainControl(QWidget* control, const QString& text) override {
        // Under the control, where the eye goes after the focus moved there; a key or a click hides it.
        // A tool tip would take what looks like markup as markup; the words may quote a typed text.
        const QString plain = Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
        QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), plain, control, QRect(),
                           ExplanationMilliseconds);
    }
};

DesktopPlatform desktopPlatform;
Platform* currentPlatform = &desktopPlatform;

} // namespace

Platform& CurrentPlatform() {
    return *currentPlatform;
}

void SetPlatform(Platform* platform) {
    currentPlatform = platform ? platform : &desktopPlatform;
}

QString QtFileFilter(const QString& filter) {
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return filters.join(QStringLiteral(";;"));
}

QString QtDefaultSuffix(const QString& defaultSuffix) {
    QString suffix = defaultSuffix;
    if (suffix.startsWith(QLatin1Char('*'))) suffix.remove(0, 1);
    if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    return suffix;
}
