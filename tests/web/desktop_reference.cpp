// The desktop window, offscreen, as the page's tests ask it: what it writes and sends for the same
// inputs. Steps run in order on one window, as a person would take them:
//   open:FILE          Open of FILE, as the window opens it
//   set:NAME=TEXT      an edit's text; "#N" chooses item N of a list; "1"/"0" checks a box
//   stage:N            ComboBox19 chooses stage N (0..7) as a person would, the list opened first
//   save:OUT           Save to OUT: prints "saved OUT", or "refused NAME" for the control reported
//   send:SCOPE         Send of "all" or "tab=N", ",voltmeter" added for the voltmeter pair: prints
//                      "send", then each message as "message HEX", or "refused NAME"
//   controls:          every named control of the pages as one line of JSON: its page, its rectangle
//                      on the page, and what it offers (text, items, limit, hint, echo, enabled)
#include "app/FileCommands.h"
#include "app/FormCommands.h"
#include "app/FromDataToEdit.h"
#include "app/MainWindow.h"
#include "app/Platform.h"
#include "device/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <string>

namespace {

// The window's questions answered for the run: Save writes where the step says, over what is there.
class ReferencePlatform : public Platform {
public:
    QString saveName;
    void ErrorBeep() override {}
    void Beep() override { std::printf("beep\n"); }
    bool AskYesNoWarning(QWidget*, const QString&) override { return true; }
    // The page keeps no unsaved-changes question: the steps go on as if the person let changes go.
    SaveChangesAnswer AskSaveChanges(QWidget*, const QString&) override { return SaveChangesAnswer::Discard; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&) override { return saveName; }
    QString GetOpenFileName(QWidget*, const QString&) override { return {}; }
    void ShowError(QWidget*, const QString& text) override { std::printf("error %s\n", qPrintable(text)); }
    void ExplainControl(QWidget*, const QString&) override {}
};

// The control a refused command reported: the one it gave the focus.
// Each step starts with the focus on Open, so a refusal that names no control leaves it there.
void PrintRefused(MainWindow& form) {
    QWidget* focused = form.focusWidget();
    const bool named = focused && focused != form.Button3;
    std::printf("refused %s\n", named ? qPrintable(focused->objectName()) : "");
}

bool SetControl(MainWindow& form, const QString& name, const QString& text) {
    QWidget* control = form.findChild<QWidget*>(name);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        if (text.startsWith('#'))
            list->setCurrentIndex(text.mid(1).toInt());
        else
            list->setEditText(text);
        // The window's handlers hear a choice made by a person.
        emit list->activated(list->currentIndex());
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        if (check->isChecked() != (text == "1")) check->click();
    } else {
        return false;
    }
    return true;
}

void PrintControls(MainWindow& form) {
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    // The side panel's controls, placed on the panel (tab -1).
    auto* side = form.findChild<QWidget*>(QStringLiteral("Panel6"));
    for (QWidget* widget : side->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty()) continue;
        const QPoint at = widget->mapTo(side, QPoint(0, 0));
        const QJsonObject line{{"name", widget->objectName()},
                               {"tab", -1},
                               {"rect", QJsonArray{at.x(), at.y(), widget->width(), widget->height()}}};
        std::printf("control %s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    }
    for (int tab = 0; tab < pages->count(); ++tab) {
        // Each page brought to the front by its tab button first, as the page's test shows it.
        if (auto* button = form.findChild<QAbstractButton*>(QStringLiteral("TabButton%1").arg(tab)))
            button->click();
        QWidget* page = pages->widget(tab);
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_")) continue;
            QJsonObject line{
                {"name", widget->objectName()}, {"tab", tab}, {"class", widget->metaObject()->className()}};
            const QPoint at = widget->mapTo(page, QPoint(0, 0));
            line["rect"] = QJsonArray{at.x(), at.y(), widget->width(), widget->height()};
            line["hint"] = widget->toolTip();
            line["enabled"] = widget->isEnabled();
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                line["text"] = edit->text();
                line["maxLength"] = edit->maxLength();
                line["password"] = edit->echoMode() == QLineEdit::Password;
            } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
                QJsonArray items;
                for (int i = 0; i < list->count(); ++i)
                    items.append(list->itemText(i));
                line["items"] = items;
                line["position"] = list->currentIndex();
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                line["text"] = button->text();
                line["checked"] = button->isChecked();
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                line["text"] = label->text();
            }
            std::printf("control %s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ReferencePlatform platform;
    SetPlatform(&platform);
    MainWindow form;
    form.show();
    for (int i = 1; i < argc; ++i) {
        const QString step = QString::fromLocal8Bit(argv[i]);
        const qsizetype colon = step.indexOf(':');
        const QString verb = step.left(colon), what = step.mid(colon + 1);
        form.Button3->setFocus();
        if (verb == "open") {
            if (!OpenFile(form, WindowPath(what))) {
                std::fprintf(stderr, "cannot open %s\n", qPrintable(what));
                return 2;
            }
        } else if (verb == "set") {
            const qsizetype equals = what.indexOf('=');
            if (!SetControl(form, what.left(equals), what.mid(equals + 1))) {
                std::fprintf(stderr, "no control %s\n", qPrintable(what.left(equals)));
                return 2;
            }
        } else if (verb == "stage") {
            form.ComboBox19DropDown();
            form.ComboBox19->setCurrentIndex(what.toInt());
            form.ComboBox19Change();
        } else if (verb == "save") {
            platform.saveName = what;
            if (SaveCommand(form))
                std::printf("saved %s\n", qPrintable(what));
            else
                PrintRefused(form);
        } else if (verb == "send") {
            SendScope scope;
            scope.allTabs = what.startsWith("all");
            if (!scope.allTabs) scope.tab = what.section(',', 0, 0).mid(4).toInt();
            scope.voltmeter = what.contains("voltmeter");
            std::printf("send\n");
            if (!EditToData(form)) {
                PrintRefused(form);
                continue;
            }
            SendConfiguration(
                scope,
                [](const DataUSB_t& message) {
                    std::printf("message ");
                    for (size_t b = 0; b < sizeof message; ++b)
                        std::printf("%02x", reinterpret_cast<const uint8_t*>(&message)[b]);
                    std::printf("\n");
                    return true;
                },
                MessageNumber, DeviceConfig);
            FromDataToEdit(form);
        } else if (verb == "controls") {
            PrintControls(form);
        } else {
            std::fprintf(stderr, "unknown step %s\n", qPrintable(step));
            return 2;
        }
    }
    return 0;
}
