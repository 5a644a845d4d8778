// The commands with the desktop's own dialogs, driven as a user would drive them.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "app/Application.h"
#include "app/File_commands.h"
#include "support/WindowFixture.h"

namespace {

// Answers whatever modal window comes up, one at a time, and notes what came.
class DialogDriver {
public:
    std::function<void(QFileDialog&)> onFileDialog;
    std::function<void(QMessageBox&)> onMessageBox;
    int fileDialogs = 0;
    QStringList boxTexts;

    DialogDriver() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
        timer_.start(20);
    }

private:
    void Step() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == handled_ || !modal->isVisible()) return;
        handled_ = modal;
        // Answered from a fresh event, so that a window the answer opens is seen by the next step.
        QTimer::singleShot(0, modal, [this, modal] { Answer(modal); });
    }

    void Answer(QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            ++fileDialogs;
            // A file dialog shown again means the first one took the name back: close it.
            if (fileDialogs > 1 || !onFileDialog)
                dialog->reject();
            else
                onFileDialog(*dialog);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxTexts << box->text();
            if (onMessageBox) onMessageBox(*box);
        } else {
            modal->close();
        }
    }

    QTimer timer_;
    QPointer<QWidget> handled_;
};

// Qt's own widget dialogs, the same on every desktop, for as long as it lives.
class WidgetDialogs {
public:
    WidgetDialogs()
        : previous_(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs)),
          previousPlatform_(&CurrentPlatform()) {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        SetPlatform(nullptr);
    }
    ~WidgetDialogs() {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, previous_);
        SetPlatform(previousPlatform_);
    }
    WidgetDialogs(const WidgetDialogs&) = delete;
    WidgetDialogs& operator=(const WidgetDialogs&) = delete;

private:
    bool previous_;
    Platform* previousPlatform_;
};

class RealDialogTest : public WindowFixture {};

TEST_F(RealDialogTest, SavingOverAFileAsksOnceAndNoWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("existing.lcfg"));
    const QByteArray before("not a configuration, and it must stay so");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
    }

    bool result = true;
    DialogDriver driver;
    driver.onFileDialog = [&](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->clear();
        QTest::keyClicks(name, path);
        // The completer's list of names would take the Return.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QTest::keyClick(name, Qt::Key_Return);
    };
    driver.onMessageBox = [](QMessageBox& box) {
        QAbstractButton* no = box.button(QMessageBox::No);
        if (no != nullptr)
            no->click();
        else
            box.reject();
    };
    {
        WidgetDialogs widgetDialogs;
        result = SaveCommand(*window);
    }

    EXPECT_FALSE(result);
    EXPECT_EQ(driver.fileDialogs, 1);
    EXPECT_EQ(driver.boxTexts, QStringList{QStringLiteral("Файл существует, перезаписать?")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Qt's own texts follow the user's language; the file comes with Debian's qt6-translations-l10n.
TEST(QtTranslationTest, MessageBoxButtonsSpeakTheLocale) {
    struct Case {
        QLocale locale;
        bool needsFile; // English needs none: Qt's texts are English
        QString yes;
        QString no;
    };
    const Case cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), true, QStringLiteral("Да"), QStringLiteral("Нет")},
        {QLocale(QLocale::English, QLocale::UnitedStates), false, QStringLiteral("Yes"),
         QStringLiteral("No")},
    };
    for (const Case& c : cases) {
        QTranslator translator;
        const bool loaded = LoadQtTranslation(translator, c.locale);
        if (c.needsFile) {
            ASSERT_TRUE(loaded) << "no Qt translation for " << c.locale.name().toStdString();
        }
        if (loaded) QCoreApplication::installTranslator(&translator);
        QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), c.yes);
        EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), c.no);
        QCoreApplication::removeTranslator(&translator);
    }
}

} // namespace
