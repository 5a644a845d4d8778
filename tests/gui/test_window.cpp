/*
 * Pins down how the main window looks and behaves right after start. StartTable() pairs control
 * names with the expected text and state; one test looks each name up in the window, then searches
 * the window for value controls that have no row. Other tests read fixed properties such as size,
 * fonts, list items, length limits and the status pictures. WindowStartTest builds its own window
 * to see it before and after the first paint, while the StartTest cases use the one from
 * WindowFixture. The last two tests throw on purpose and expect the message in the test platform's
 * list of errors.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include "app/Application.h"
#include "app/ControllerPresence.h"

#include "convert/Cp1251.h"
#include "support/WindowFixture.h"

namespace {

// Not -1, because that is the real index of a list with nothing chosen.
constexpr int NoState = -2; // an edit or a label: only the text counts

// A row does not say what kind of control it means; the test finds that out from the widget with
// this name.
struct Shown {
    const char* name;
    QString text;
    int state = NoState; // a list's index, a check box's or radio button's 0/1
};

// Takes the expected text from the record's own bytes, so rows that use it follow the start record
// and need no literal here.
QString StartText(const uint8_t* field, size_t width) {
    return QString::fromStdString(Cp1251FieldToUtf8(field, width));
}

// Every control as the window shows it right after start.
std::vector<Shown> StartTable() {
    const DeviceConfig_t start = ProgramStartConfig();
    // Edit2 to Edit9 all start with this text. Its 16 characters fill the length limit that is
    // checked below for Edit2 and Edit9.
    const QString id = QStringLiteral("280000000000001E");
    // The state of a list is its index from 0, not the number it shows. ComboBox13 shows "5" at
    // index 4, but ComboBox10 shows "3" at index 3, because its item 0 is "x".
    return {
        // Tab 0
        {"Edit2", id},
        {"Edit3", id},
        {"Edit4", id},
        {"Edit5", id},
        {"Edit6", id},
        {"Edit7", id},
        {"Edit8", id},
        {"Edit9", id},
        {"ComboBox9", "1", 0},
        {"ComboBox1", "1", 0},
        {"ComboBox2", "2", 1},
        {"ComboBox3", "3", 2},
        {"ComboBox4", "4", 3},
        {"Edit10", "Радиат"},
        {"Edit11", "Улица "},
        {"Edit12", "Водавх"},
        {"Edit13", "Спирт "},
        {"ComboBox5", "5", 4},
        {"ComboBox6", "6", 5},
        {"ComboBox7", "7", 6},
        {"ComboBox8", "8", 7},
        // Tab 1
        {"Edit14", "99,1"},
        {"Edit15", "95,0"},
        {"Edit16", "75,0"},
        {"ComboBox10", "3", 3},
        {"Edit1", "72"},
        {"ComboBox11", "5", 4},
        {"Edit17", "1"},
        {"Edit18", "6,50"},
        {"Edit69", "150,0"},
        {"Edit70", "150,0"},
        {"Edit71", "150,0"},
        {"Edit72", "150,0"},
        {"Label108", "ADD1, С >"},
        {"Label109", "ADD2, С >"},
        {"Label110", "ADD3, С >"},
        {"Label111", "ADD4, С >"},
        // Tab 2
        {"Edit21", "1,085"},
        {"Edit22", "0,0"},
        {"CheckBox1", "Отправлять", 0},
        {"Edit55", "30,0"},
        {"Edit56", "50,0"},
        {"Edit57", "80,0"},
        {"Edit58", "100,0"},
        {"Edit59", "115,0"},
        {"Edit60", "150,0"},
        {"Edit61", "185,0"},
        {"Edit62", "250,0"},
        {"Edit20", "2000"},
        {"ComboBox16", "Выкл.", 0},
        {"ComboBox12", "x", 0},
        {"ComboBox13", "5", 4},
        {"ComboBox14", "Температура царга верх, С", 1},
        {"Edit19", "74,0"},
        {"ComboBox15", "7", 6},
        // Tab 3
        {"ComboBox17", "Бел/Черн", 2},
        {"ComboBox18", "Инвер. миг.", 0},
        // Tab 4, stage 1
        {"ComboBox19", "1", 0},
        {"ComboBox20", "Выкл.", 0},
        {"Edit31", "0"},
        {"Edit23", "11"},
        {"Edit24", "50,0"},
        {"Edit26", "1,0"},
        {"Edit32", "55"},
        {"Edit25", "5,0"},
        {"ComboBox22", "пост.врем.", 0},
        {"ComboBox21", "Царга низ", 1},
        {"Edit27", "0,3"},
        {"Edit28", "0,1"},
        {"Edit29", "0,3"},
        {"Edit30", "0,1"},
        {"ComboBox23", "Время, мин", 1},
        {"Edit63", "60"},
        {"Edit34", "30,0"},
        {"Edit33", "40,0"},
        {"ComboBox25", "х", 0},
        {"ComboBox24", "х", 0},
        {"CheckBox2", "", 0},
        // Tab 5
        {"ComboBox26", "1", 0},
        {"Edit35", "40,0"},
        {"Edit36", "30,0"},
        {"ComboBox27", "НР", 0},
        {"ComboBox37", "Разомкнут", 1},
        {"ComboBox28", "2", 1},
        {"Edit37", "50,0"},
        {"Edit38", "40,0"},
        {"ComboBox29", "НР", 0},
        {"ComboBox38", "Разомкнут", 1},
        {"Label104", "\"з\""},
        {"Label105", "\"р\""},
        {"Label106", "\"з\""},
        {"Label107", "\"р\""},
        {"ComboBox30", "НР", 0},
        {"ComboBox31", "НР", 0},
        {"ComboBox32", "НР", 0},
        {"Edit39", "150"},
        {"CheckBox3", "Вкл.", 0},
        {"Edit40", "250"},
        // Tab 6
        {"ComboBox34", "х", 0},
        {"Edit41", "6,89"},
        {"Edit42", "0,47"},
        {"Edit43", "0,0"},
        {"Edit44", "4,00"},
        {"ComboBox33", "х", 0},
        {"Edit45", "6,89"},
        {"Edit46", "0,47"},
        {"CheckBox5", "вкл", 0},
        {"Edit64", "10,00"},
        {"Edit66", "0,00"},
        {"Edit67", "4,700"},
        {"Edit68", "0,200"},
        // Tab 7
        {"ComboBox35", "Ain1", 8},
        {"Edit47", "1,00"},
        {"Edit48", "90,00"},
        {"Edit49", "1,00"},
        {"Edit50", "20,00"},
        {"Edit51", "1"},
        {"Edit52", "100"},
        {"Edit53", "5"},
        {"Edit54", "0,04"},
        {"ComboBox36", "Угол", 0},
        // Tab 8
        {"Edit73", "login_wf"},
        {"Edit74", StartText(start.BMQT.mqpw, Text14Width)},
        {"Edit75", StartText(start.BMQT.mqsr, Text30Width)},
        {"Edit76", "12345"},
        {"Edit77", "login_mqtt"},
        {"Edit78", StartText(start.BMQT.mqpm, Text14Width)},
        // Side panel
        {"RadioButton1", "Всё", 1},
        {"RadioButton2", "Вкладку", 0},
        {"Label118", ""},
    };
}

using StartTest = WindowFixture;

// What the first picture does not need comes once the window is on screen: a screen reader's names,
// file drops, the controller's watch and the title's mark of a change.
TEST(WindowStartTest, TheFirstPaintReadiesWhatThePictureDidNotNeed) {
    // With no fixture here, the test itself sets up the record, the test platform and Form1.
    DeviceConfig = ProgramStartConfig();
    // Declared before the form, so it is destroyed after it and is still there while the window
    // closes down.
    ScopedTestPlatform quiet;
    MainWindow form;
    Form1 = &form;
    // Nothing has been painted yet, so the later part of the start must still be open.
    EXPECT_FALSE(form.StartFinished());
    EXPECT_FALSE(form.acceptDrops());
    ASSERT_TRUE(ShowAndFinishStart(form));
    EXPECT_TRUE(form.acceptDrops());
    EXPECT_EQ(form.Label108->buddy(), form.Edit69);
    EXPECT_EQ(form.ComboBox23->accessibleName(), QStringLiteral("Закончить отбор"));
    EXPECT_TRUE(form.Presence1->watching());
    // One typed character is enough to mark the window as changed, which shows that the edits are
    // being watched by now.
    QTest::keyClicks(form.Edit15, QStringLiteral("1"));
    EXPECT_TRUE(form.isWindowModified());
    // Asked again, it does nothing twice: one hidden caption per list that needs one.
    form.FinishStart();
    EXPECT_EQ(form.findChildren<QLabel*>(QStringLiteral("ComboBox23Caption")).size(), 1);
    // The form is a local object, so the global pointer must let go of it before the test returns.
    Form1 = nullptr;
    DeviceConfig = ProgramStartConfig();
}

TEST_F(StartTest, CaptionFirstTabStageOneAndEmptyStatusPicture) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ЛИРВ конфигуратор 1.08"));
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->Tab_ChanelT);
    EXPECT_EQ(window->ComboBox19->count(), 8);
    EXPECT_EQ(window->ComboBox19->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(window->Image1->pixmap().isNull());
    EXPECT_FALSE(window->Timer1->isActive());
    // QTimer counts in milliseconds, so the timer, not yet running, is set to 5 seconds.
    EXPECT_EQ(window->Timer1->interval(), 5000);
}

// Works in both directions: first each row is compared with its control, then the window is
// searched for controls without a row. A new edit, list, check box or radio button with a numbered
// name therefore needs a row in StartTable().
TEST_F(StartTest, EveryControlShowsItsDefault) {
    const std::vector<Shown> table = StartTable();
    QSet<QString> listed;
    for (const Shown& row : table) {
        SCOPED_TRACE(row.name);
        listed.insert(QString::fromLatin1(row.name));
        QObject* control = window->findChild<QObject*>(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            EXPECT_EQ(edit->text(), row.text);
            // Catches a row that gives an edit a state by mistake, which would otherwise go
            // unnoticed.
            EXPECT_EQ(row.state, NoState);
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            EXPECT_EQ(list->currentIndex(), row.state);
            EXPECT_EQ(list->currentText(), row.text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), row.text);
            // The checked flag is turned into 0 or 1, so a button's row that leaves out its state
            // fails, as NoState is neither.
            EXPECT_EQ(button->isChecked() ? 1 : 0, row.state);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            // Only the text is compared for a label; a state in its row would not be looked at.
            EXPECT_EQ(label->text(), row.text);
        } else {
            ADD_FAILURE() << "not an edit, list, check box, radio button or label";
        }
    }
    // No control that shows a value is left out of the table.
    const QRegularExpression shown(QStringLiteral("^(Edit|ComboBox|CheckBox|RadioButton)\\d+$"));
    // The pattern covers the whole name and wants digits at the end. "RadioButton1" matches, but
    // "Button6" and "ComboBox23Caption" do not, nor does the inner edit of an editable list.
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (shown.match(widget->objectName()).hasMatch()) {
            EXPECT_TRUE(listed.contains(widget->objectName())) << widget->objectName().toStdString();
        }
    }
}

// ComboBox24 depends on the level in the record and its neighbour ComboBox25 is enabled regardless
// of that default. The Tab order test sets onva to 1 for this reason, since Tab skips a disabled
// control.
TEST_F(StartTest, ComboBox24IsDisabledForTheDefaultLevel) {
    EXPECT_FALSE(window->ComboBox24->isEnabled());
    EXPECT_TRUE(window->ComboBox25->isEnabled());
}

TEST_F(StartTest, WindowIsFixedWithMinimizeAndNoMaximize) {
    EXPECT_EQ(window->size(), QSize(818, 367));
    // Equal smallest and largest sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The font must be set in pixels: pixelSize() returns -1 for a font that was given its size in
    // points.
    EXPECT_EQ(window->font().pixelSize(), 15);
    EXPECT_TRUE(window->font().bold());
    EXPECT_EQ(window->font().family(), QStringLiteral("Times New Roman"));
    // The page has a font family of its own and does not take over the window's.
    EXPECT_EQ(window->Tab_ChanelT->font().family(), QStringLiteral("Tahoma"));
}

TEST_F(StartTest, ListItemsLimitsHintsAndEchoes) {
    struct Items {
        const char* name;
        QStringList items;
    };
    // The common start of several lists; each row adds its extra items before or after it, so
    // ComboBox1 has nine items and ComboBox24 ten.
    const QStringList digits = {"1", "2", "3", "4", "5", "6", "7", "8"};
    // Items are compared character by character and in order. The runs of spaces in ComboBox14,
    // the empty last item of ComboBox24 and letters that look alike in Latin and Cyrillic all
    // count.
    const Items lists[] = {
        {"ComboBox1", digits + QStringList{"K"}},
        {"ComboBox10", {"x", "1", "2", "3"}},
        {"ComboBox12", {"x", "1", "2", "3"}},
        {"ComboBox13", digits + QStringList{"П"}},
        {"ComboBox14",
         {"Температура куб,              С", "Температура царга верх, С", "Температура царга низ,    С"}},
        {"ComboBox24", QStringList{"х"} + digits + QStringList{""}},
        {"ComboBox25", QStringList{"х"} + digits + QStringList{"П"}},
        {"ComboBox33", {"х", "вкл+Атм.давл.", "вкл."}},
        {"ComboBox34", {"х", "вкл", "фикс"}},
        {"ComboBox35", {"Т1", "Т2", "Т3", "Т4", "Т5", "Т6", "Т7", "Т8", "Ain1", "Ain2"}},
        {"ComboBox27", {"НР", "НЗ", "оНР", "оНЗ"}},
        {"ComboBox23",
         {"Кол-во отборов", "Время, мин", "Темп.куба", "Темп. царги", "Дискр.вход", "Относ. объему %"}},
    };
    for (const Items& row : lists) {
        SCOPED_TRACE(row.name);
        QComboBox* list = Find<QComboBox>(row.name);
        ASSERT_NE(list, nullptr);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        EXPECT_EQ(items, row.items);
    }
    // These two accept typed text, while ComboBox34 offers only a choice from its items.
    EXPECT_TRUE(window->ComboBox9->isEditable());
    EXPECT_TRUE(window->ComboBox33->isEditable());
    EXPECT_FALSE(window->ComboBox34->isEditable());

    // 32767 is the limit a QLineEdit has by itself, so Edit47 and Edit63 stand for edits that were
    // given none.
    const std::pair<const char*, int> limits[] = {
        {"Edit2", 16},  {"Edit9", 16}, {"Edit10", 6},  {"Edit14", 5},  {"Edit1", 3},      {"Edit17", 2},
        {"Edit18", 6},  {"Edit20", 4}, {"Edit23", 4},  {"Edit31", 3},  {"Edit32", 3},     {"Edit41", 6},
        {"Edit44", 4},  {"Edit51", 2}, {"Edit52", 3},  {"Edit53", 2},  {"Edit73", 13},    {"Edit74", 13},
        {"Edit75", 28}, {"Edit76", 5}, {"Edit77", 13}, {"Edit78", 13}, {"Edit47", 32767}, {"Edit63", 32767},
    };
    for (const auto& [name, limit] : limits) {
        QLineEdit* edit = Find<QLineEdit>(name);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->maxLength(), limit) << name;
    }

    // Password mode changes only what is drawn. text() still returns the real characters, which is
    // why the start table can compare them.
    EXPECT_EQ(window->Edit74->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window->Edit78->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window->Edit73->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(window->Button6->toolTip(), QStringLiteral("Сброс неверных идент. датчиков Т"));
    EXPECT_EQ(window->Edit5->toolTip(),
              QStringLiteral("Шестн.идент. Первые два символа ЛИРВ не отображает. Для DS18B20 это 28"));
    EXPECT_EQ(window->ComboBox26->toolTip(), QStringLiteral("нет"));
    EXPECT_EQ(window->ComboBox28->toolTip(), QStringLiteral("нет"));
}

TEST_F(StartTest, StatusPicturesAreSixteenSquareWithAlpha) {
    // Fatal on a wrong count, because the loop and the last comparison index both pictures.
    ASSERT_EQ(window->ImageList1.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const QImage picture = window->ImageList1[i].toImage();
        EXPECT_EQ(picture.size(), QSize(16, 16));
        EXPECT_TRUE(picture.hasAlphaChannel());
        // Two sample pixels stand for the whole picture: the corner must be fully transparent, and
        // a point next to the middle of the 16 by 16 square must have some colour.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "corner is transparent";
        EXPECT_GT(qAlpha(picture.pixel(7, 7)), 0) << "face is drawn";
    }
    // The two pictures have to differ, or a change of status could not be seen.
    EXPECT_NE(window->ImageList1[0].toImage(), window->ImageList1[1].toImage());
    QPalette palette = window->Label118->palette();
    EXPECT_EQ(palette.color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(window->Label118->font().bold());
}

// RunHandler catches what its function throws and passes the text to the platform. The test does
// this once through a real click and once directly, with a value that is no std::exception and so
// has no text to show.
TEST_F(StartTest, AnExceptionInAHandlerIsShownAndTheWindowGoesOn) {
    QObject::connect(window->CheckBox3, &QCheckBox::clicked, window.get(),
                     [] { RunHandler([] { throw std::runtime_error("Деление на ноль"); }); });
    window->CheckBox3->click();
    ASSERT_EQ(platform.errors.size(), 1);
    EXPECT_EQ(platform.errors[0], QStringLiteral("Деление на ноль"));
    RunHandler([] { throw 42; });
    ASSERT_EQ(platform.errors.size(), 2);
    EXPECT_EQ(platform.errors[1], QString()) << "a foreign exception is shown with an empty text";
    // The box starts unchecked and click() toggles it before the handler runs. The exception does
    // not undo that.
    EXPECT_TRUE(window->CheckBox3->isChecked());
}

// Throws from event() itself, with no RunHandler around it, so the exception leaves the object.
// Other event types go to QObject as usual.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::runtime_error("ошибка обработчика");
        return QObject::event(event);
    }
};

TEST_F(StartTest, AnExceptionEscapingAnEventIsShownByTheApplication) {
    ThrowingObject target;
    QEvent event(QEvent::User);
    // sendEvent() delivers through the application object, which is where the exception is caught.
    // The event then counts as not handled, hence false.
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
    ASSERT_EQ(platform.errors.size(), 1);
    EXPECT_EQ(platform.errors[0], QStringLiteral("ошибка обработчика"));
}

} // namespace
