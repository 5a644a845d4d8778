// The floor for the start-up benchmark: a plain Qt Widgets window, gone right after its first paint.
// By default it holds the configurator's widgets, made the plainest way: the same pages, panels,
// captions, edits, lists, check boxes and buttons at the same places, in the same fonts, showing the
// same texts, but none of the window's own work (object names, handlers, the Tab walk, accessible
// names, the controller's presence). With the argument "bare" the window is empty; with "text" it
// shows one line of text, so the font set-up is paid as well. "picture DIR" draws the first page to
// DIR/tab0.png as render-tabs draws the window's, so a test holds the floor to the window's looks.
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "convert/FormWriter.h"
#include "convert/WindowTable.h"
#include "model/Record.h"

namespace {

class ExitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued, so the paint itself is finished and flushed before the process ends.
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { std::_Exit(0); });
        return QObject::eventFilter(watched, event);
    }
};

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::Alignment AlignmentOf(Alignment alignment) {
    switch (alignment) {
    case Alignment::Centre:
        return Qt::AlignCenter;
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QFrame* Panel(QWidget* parent, int x, int y, int w, int h) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    panel->setGeometry(x, y, w, h);
    return panel;
}

// The pages' controls as the window table places them, each showing what `shown` gives it.
void MakePageControls(const std::map<std::string_view, QWidget*>& pages, const FormValues& shown) {
    std::map<std::string_view, QWidget*> parents = pages;
    const WindowControl* previous = nullptr;
    for (const WindowControl& row : WindowControls()) {
        QWidget* parent = parents.at(row.place.parent);
        const Place& at = row.place;
        const ControlValue* value = row.name.empty() ? nullptr : shown.Find(row.name);
        QWidget* made = nullptr;
        switch (row.kind) {
        case ControlKind::Panel:
            made = Panel(parent, at.x, at.y, at.w, at.h);
            parents[row.name] = made;
            break;
        case ControlKind::Label: {
            auto* label = new QLabel(value ? Text(value->text) : Text(row.caption), parent);
            label->setAlignment(AlignmentOf(row.alignment));
            label->setGeometry(at.x, at.y, at.w, at.h);
            made = label;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(parent);
            if (row.maxLength > 0) edit->setMaxLength(row.maxLength);
            if (row.secret) edit->setEchoMode(QLineEdit::Password);
            if (value) edit->setText(Text(value->text));
            edit->setGeometry(at.x, at.y, at.w, 24);
            made = edit;
            break;
        }
        case ControlKind::List:
        case ControlKind::TypedList: {
            auto* list = new QComboBox(parent);
            if (row.kind == ControlKind::TypedList) {
                list->setEditable(true);
                list->setInsertPolicy(QComboBox::NoInsert);
            }
            for (std::string_view item : row.items)
                list->addItem(Text(item));
            list->setMaxVisibleItems(12);
            if (value) {
                list->setCurrentIndex(value->position);
                if (list->isEditable()) list->setEditText(Text(value->text));
            }
            list->setGeometry(at.x, at.y, at.w, 25);
            made = list;
            break;
        }
        case ControlKind::Check: {
            const bool underOwnHeading =
                previous && previous->kind == ControlKind::Label && previous->caption == row.caption;
            auto* check = new QCheckBox(underOwnHeading ? QString() : Text(row.caption), parent);
            if (value) check->setChecked(value->checked);
            check->setGeometry(at.x, at.y, at.w, 24);
            made = check;
            break;
        }
        case ControlKind::Button:
            made = new QPushButton(Text(row.caption), parent);
            made->setGeometry(at.x, at.y, at.w, at.h);
            break;
        }
        if (!row.hint.empty()) made->setToolTip(Text(row.hint));
        if (value && value->enabled) made->setEnabled(*value->enabled);
        previous = &row;
    }
}

void MakeSidePanel(QWidget& window) {
    QFrame* panel = Panel(&window, 704, 2, 112, 363);
    const int bw = 100;
    auto* open = new QPushButton(QStringLiteral("Открыть"), panel);
    open->setGeometry(6, 10, bw, 30);
    open->setToolTip(QStringLiteral("Открыть (Ctrl+O)"));
    auto* save = new QPushButton(QStringLiteral("Сохранить"), panel);
    save->setGeometry(6, 48, bw, 30);
    save->setToolTip(QStringLiteral("Сохранить (Ctrl+S)"));
    auto* picture = new QLabel(panel);
    picture->setGeometry(35, 96, 41, 37);
    auto* all = new QRadioButton(QStringLiteral("Всё"), panel);
    all->setGeometry(10, 150, bw, 24);
    all->setChecked(true);
    auto* tab = new QRadioButton(QStringLiteral("Вкладку"), panel);
    tab->setGeometry(10, 178, bw, 24);
    auto* send = new QPushButton(QStringLiteral("Отправить"), panel);
    send->setGeometry(6, 214, bw, 30);
    auto* status = new QLabel(panel);
    status->setGeometry(2, 252, 108, 24);
    QFont small = window.font();
    small.setPixelSize(12);
    auto* caption = new QLabel(QStringLiteral("Контроллер"), panel);
    caption->setGeometry(2, 284, 108, 18);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(small);
    auto* presence = new QLabel(QStringLiteral("не подключён"), panel);
    presence->setGeometry(2, 302, 108, 56);
    presence->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    presence->setWordWrap(true);
    small.setBold(false);
    presence->setFont(small);
}

// The nine page captions as two rows of flat buttons above the pages.
void MakeTabButtons(QWidget& window) {
    const auto tabs = WindowTabs();
    const size_t rows[2][2] = {{0, 5}, {5, 9}};
    for (int r = 0; r < 2; ++r) {
        int x = 2;
        for (size_t i = rows[r][0]; i < rows[r][1]; ++i) {
            auto* button = new QToolButton(&window);
            button->setText(Text(tabs[i].caption));
            button->setCheckable(true);
            button->setAutoRaise(true);
            button->setChecked(i == 0);
            const int width = button->fontMetrics().horizontalAdvance(button->text()) + 16;
            button->setGeometry(x, 2 + r * 25, width, 24);
            x += width + 2;
        }
    }
}

void MakeConfiguratorWidgets(QWidget& window) {
    QFont windowFont(QStringLiteral("Times New Roman"));
    windowFont.setPixelSize(15);
    windowFont.setBold(true);
    window.setFont(windowFont);

    auto* pages = new QTabWidget(&window);
    pages->setGeometry(0, 52, 702, 367 - 52);
    pages->setDocumentMode(true);
    pages->tabBar()->hide();
    std::map<std::string_view, QWidget*> pageByName;
    for (const WindowTab& tab : WindowTabs()) {
        auto* page = new QWidget;
        pages->addTab(page, Text(tab.caption));
        pageByName[tab.name] = page;
    }
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    tahoma.setBold(true);
    pages->widget(0)->setFont(tahoma);

    DeviceConfig_t record = ProgramStartConfig();
    SetDefaults(record);
    const std::string separator = QLocale().decimalPoint().toStdString();
    FormValues shown = ShowRecord(record, 0, separator);
    // The pressure calculation's inputs start with fixed texts of their own.
    for (auto [edit, whole, fraction] : {std::tuple{"Edit64", "10", "00"}, std::tuple{"Edit66", "0", "00"},
                                         std::tuple{"Edit67", "4", "700"}, std::tuple{"Edit68", "0", "200"}})
        shown.SetText(edit, whole + separator + fraction);
    MakePageControls(pageByName, shown);
    MakeSidePanel(window);
    MakeTabButtons(window);
}

// The first page drawn as render-tabs draws the window's: Russian numbers, away from the pointer,
// no text cursor.
int DrawPicture(const QString& folder) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QWidget window;
    window.setFixedSize(818, 367);
    MakeConfiguratorWidgets(window);
    window.move(200, 200);
    window.show();
    QApplication::processEvents();
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    const QDir directory(folder);
    if (!directory.exists() && !QDir().mkpath(directory.path())) return 1;
    return window.grab().save(directory.filePath(QStringLiteral("tab0.png"))) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "picture") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return argc > 2 ? DrawPicture(QString::fromLocal8Bit(argv[2])) : 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.setFixedSize(818, 367);
    if (mode == "text") new QLabel(QStringLiteral("ЛИРВ конфигуратор 1.08"), &window);
    if (mode != "bare" && mode != "text") MakeConfiguratorWidgets(window);
    ExitAfterFirstPaint exitAfterPaint;
    window.installEventFilter(&exitAfterPaint);
    window.show();
    return app.exec();
}
