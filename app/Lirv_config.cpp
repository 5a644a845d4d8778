/*
 * Builds the configurator's fixed-size main window in code and connects its controls to their
 * handlers. The constructor makes the pages, lets the Build methods fill them through the small
 * Make helpers, then sets the Tab order, wires the signals and calls FormCreate to show the first
 * values. From then on user actions reach the handler methods through RunHandler, and SetEditText
 * changes an edit without starting one. Controls are known both by member pointer and by object
 * name, so the two have to agree.
 */
#include "app/Lirv_config.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEnterEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QToolButton>

#include "app/Accessibility.h"
#include "app/Application.h"
#include "app/Controller_presence.h"
#include "app/Dependent_controls.h"
#include "app/Desktop_files.h"
#include "convert/From_data_to_edit.h"

// The constructor below does not assign this pointer; it stays null until the code that creates
// the window sets it.
TForm1* Form1 = nullptr;

namespace {

// Client area in pixels. Child geometry is absolute, so a change here means checking what is
// placed against it: the pages get 367 - 52 = 315 pixels of height, and their lowest panels end at
// y 304.
constexpr int ClientWidth = 818;
constexpr int ClientHeight = 367;
constexpr int PagesWidth = 702;  // PageControl1 and its tab buttons; Panel6 takes the rest
constexpr int TabBarHeight = 52; // two rows of flat tab buttons
// Common height of one line of labels, edits and check boxes. Lists come out one pixel taller, and
// buttons two unless the caller gives a height.
constexpr int RowHeight = 24;

// Holds Cyrillic as UTF-8 bytes, so it has to be read with fromUtf8. The fromLatin1 used for
// object names would garble it.
const char* const IdentifierHint = "Шестн.идент. Первые два символа ЛИРВ не отображает. Для DS18B20 это 28";

// The position in the list is one less than the number shown: "1" sits at 0 and "8" at 7. Callers
// append to their own copy, so an extra last item lands at 8 and leaves the digits where they
// were.
QStringList Digits() {
    return {"1", "2", "3", "4", "5", "6", "7", "8"};
}

// The frame belongs to `parent`, as do the controls of the other helpers, so Qt deletes it with
// the window and the pointers the window keeps own nothing. Coordinates count from the parent's
// corner, not from the window's.
QFrame* MakePanel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    panel->setGeometry(x, y, w, h);
    return panel;
}

// The label gets no object name, so a lookup by name cannot find it. Text that code replaces by
// name later needs MakeNamedLabel.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h = RowHeight,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    label->setAlignment(align);
    return label;
}

// A label the window writes to, so it has a name.
QLabel* MakeNamedLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
    QLabel* label = MakeLabel(parent, text, x, y, w);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Dynamic property in which MakeEdit leaves the typing limit for SetEditText. The edit's own
// maxLength cannot serve for this, because SetEditText raises it for a long text and the original
// number would be lost.
constexpr const char* TypingLimit = "lirvTypingLimit";

// A `maxLength` of 0 means no limit of the window's own: the edit keeps QLineEdit's default
// maximum and gets neither the property nor the connection below.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength, int x, int y, int w) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
        edit->setProperty(TypingLimit, maxLength);
        // Once a longer text from the record is cut back to the limit, the limit holds again.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, maxLength](const QString& text) {
            // setMaxLength cuts a text that is too long, so the limit comes back only once the
            // text fits. With a limit of 5 and a text of 7 characters, the maximum stays 7 while
            // the user deletes down to 6, and drops to 5 when 5 characters are left.
            if (text.size() <= maxLength) edit->setMaxLength(maxLength);
        });
    }
    edit->setGeometry(x, y, w, RowHeight);
    return edit;
}

// `Combo` lets a caller ask for NotifyingComboBox, whose extra signals Wire connects to. The order
// of `items` carries meaning, since form values hold a list's position: moving an item would
// change what a stored choice selects.
template <class Combo = QComboBox>
Combo* MakeList(QWidget* parent, const char* name, const QStringList& items, int x, int y, int w,
                bool editable = false) {
    auto* list = new Combo(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(editable);
    // A typed text stays typed: Return must not add it to the items the record's codes index.
    if (editable) list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(items);
    list->setMaxVisibleItems(12);
    list->setGeometry(x, y, w, RowHeight + 1);
    return list;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        int h = RowHeight + 2) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, w, h);
    return button;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QString::fromLatin1(name));
    check->setGeometry(x, y, w, RowHeight);
    return check;
}

// The page is made without a parent because addTab takes it over. Its index is the number of pages
// added before it, and the tab buttons use the same index, so the order of these calls decides
// both.
QWidget* MakePage(QTabWidget* pages, const char* name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    pages->addTab(page, caption);
    return page;
}

// The circle spans 1.5 to 14 in both directions, so its one-pixel outline stays inside the 16 by
// 16 picture. Pen and brush remain set on the painter afterwards, and the caller has to choose its
// own for what follows.
void DrawFace(QPainter& p, const QColor& skin) {
    p.setPen(QPen(QColor(90, 60, 0), 1));
    p.setBrush(skin);
    p.drawEllipse(QRectF(1.5, 1.5, 12.5, 12.5));
}

// Drawn at run time, so no image file is needed. QPixmap requires a running GUI application, which
// means the picture cannot be made before the application object exists.
QPixmap SuccessPicture() {
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined content. Without this fill the corners around the face could
    // show leftover pixels.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawFace(p, QColor(255, 214, 0));
    // Sunglasses: two dark lenses on a bridge.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(3.5, 5, 4, 3), 1, 1);
    p.drawRoundedRect(QRectF(8.5, 5, 4, 3), 1, 1);
    p.drawLine(QPointF(3, 5.5), QPointF(13, 5.5));
    // The smile.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 40, 0), 1.2));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
    // Starting at 200 and sweeping 140 degrees covers 200 to 340, the lower part of the ellipse,
    // which reads as a smile.
    p.drawArc(QRectF(4.5, 6, 7, 5.5), 200 * 16, 140 * 16);
    return pixmap;
}

// The face has the size of the one in DrawFace but starts at 0.5 instead of 1.5, which leaves more
// room at the lower right for the hand. The hand is painted last, so it covers the edge of the
// face.
QPixmap FailurePicture() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Nothing is clipped with this path, whatever its name suggests; drawPath fills and outlines
    // it as the face.
    QPainterPath faceClip;
    faceClip.addEllipse(QRectF(0.5, 0.5, 12.5, 12.5));
    p.setPen(QPen(QColor(90, 60, 0), 1));
    p.setBrush(QColor(255, 190, 0));
    p.drawPath(faceClip);
    // Eyes and a frown.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(3.5, 4, 2, 2.2));
    p.drawEllipse(QRectF(7.5, 4, 2, 2.2));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 40, 0), 1.2));
    // From 20 to 160 degrees the arc runs over the top of its ellipse, so the mouth curves down,
    // the reverse of the smile's 200 to 340.
    p.drawArc(QRectF(3.5, 8.2, 6, 4.5), 20 * 16, 140 * 16);
    // The hand, thumb down, in the lower right corner.
    p.setPen(QPen(QColor(110, 60, 20), 0.8));
    p.setBrush(QColor(240, 200, 150));
    p.drawRoundedRect(QRectF(9.5, 8.5, 5.5, 4.5), 1.2, 1.2);
    p.drawRoundedRect(QRectF(10.5, 12, 2.2, 3.6), 1, 1);
    p.setPen(QPen(QColor(110, 60, 20), 0.6));
    p.drawLine(QPointF(10, 10), QPointF(15, 10));
    p.drawLine(QPointF(10, 11.5), QPointF(15, 11.5));
    return pixmap;
}

} // namespace

// The maximum is raised before the text is set, because setText would cut a longer text to the
// current maximum. With a limit of 5, a text of 7 characters sets the maximum to 7 and a text of 3
// sets it to 5. The textEdited connection from MakeEdit later brings a raised maximum back down.
void SetEditText(QLineEdit* edit, const QString& text) {
    const QSignalBlocker blocker(edit);
    bool limited = false;
    // An edit made without a limit has no such property; toInt then reports false and the maximum
    // is left as it is.
    const int limit = edit->property(TypingLimit).toInt(&limited);
    if (limited && limit > 0) edit->setMaxLength(std::max(limit, static_cast<int>(text.size())));
    edit->setText(text);
}

// The success picture is element 0 and the failure picture element 1. Both are drawn once, when
// the object is made, so that cannot happen before the application is running.
TImageList::TImageList() : pictures_{SuccessPicture(), FailurePicture()} {}

// The signal goes out before the popup opens. A directly connected slot finishes first, so what it
// changes in the list is already there when the user sees it.
void NotifyingComboBox::showPopup() {
    emit dropDown();
    QComboBox::showPopup();
}

// A slot connected here runs as the pointer enters, before Qt's tool tip delay has passed. The
// base class still gets the event, so the list's usual hover behaviour is kept.
void NotifyingComboBox::enterEvent(QEnterEvent* event) {
    emit mouseEnter();
    QComboBox::enterEvent(event);
}

// The steps depend on each other. Pages come before the Build methods that fill them, BuildTabBar
// reads the captions of those pages, and SetTabOrder and Wire need the controls, the tab buttons
// and Timer1 to exist. FormCreate comes last because it writes values into the finished controls.
// The window flags name the title bar parts one by one and leave out the maximize button, which a
// fixed size has no use for.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form1"));
    // Before any control: an interface made for a tab button stays as it was first made.
    InstallPageTabAccessibility();
    // A size in pixels keeps the letters in step with the pixel geometry used throughout. A size
    // in points would change with the screen's resolution setting, and captions could outgrow
    // their boxes.
    QFont windowFont(QStringLiteral("Times New Roman"));
    windowFont.setPixelSize(15);
    windowFont.setBold(true);
    setFont(windowFont);
    setFixedSize(ClientWidth, ClientHeight);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, TabBarHeight, PagesWidth, ClientHeight - TabBarHeight);
    PageControl1->setDocumentMode(true);
    // BuildTabBar makes visible buttons in place of this bar. The hidden bar still holds the
    // captions, which BuildTabBar reads back with tabText.
    PageControl1->tabBar()->hide();
    // The pages are chosen with the tab buttons or Ctrl+Tab; Tab itself walks the controls only.
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Lets eventFilter handle the page keys before QTabWidget acts on them itself.
    PageControl1->installEventFilter(this);

    // These calls give the pages the indexes 0 to 8. The row table in BuildTabBar and the start
    // page set in FormCreate rely on that order, so a page inserted in the middle shifts the ones
    // after it.
    Tab_ChanelT = MakePage(PageControl1, "Tab_ChanelT", QStringLiteral("Каналы температуры"));
    Tab_FStop = MakePage(PageControl1, "Tab_FStop", QStringLiteral("Уставки останова"));
    Tab_Heater = MakePage(PageControl1, "Tab_Heater", QStringLiteral("Уставки нагревателя"));
    Tab_Disp = MakePage(PageControl1, "Tab_Disp", QStringLiteral("Дисплей"));
    Tab_Otbr = MakePage(PageControl1, "Tab_Otbr", QStringLiteral("Уставки отбора"));
    Tab_Discr = MakePage(PageControl1, "Tab_Discr", QStringLiteral("Дискр. вх и вых"));
    Tab_Press = MakePage(PageControl1, "Tab_Press", QStringLiteral("Давление"));
    Tab_PID = MakePage(PageControl1, "Tab_PID", QStringLiteral("ПИД"));
    TabSheet1 = MakePage(PageControl1, "TabSheet1", QStringLiteral("MQTT"));

    // Children inherit their parent's font, so setting this on the first page replaces Times New
    // Roman there and leaves the other pages alone.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    tahoma.setBold(true);
    Tab_ChanelT->setFont(tahoma);

    BuildChannels();
    BuildStops();
    BuildHeater();
    BuildDisplay();
    BuildStage();
    BuildDiscrete();
    BuildPressure();
    BuildPid();
    BuildMqtt();
    BuildSidePanel();
    BuildTabBar();
    SetTabOrder();
    // Screen readers read each control by its caption and the tab buttons as the page tabs they are.
    NameControlsByCaptions(*this);

    // The timer is prepared but not started here. Once started it fires every 5 seconds until
    // stopped, since it is not single-shot. It has to exist before Wire connects its timeout.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);

    Wire();
    // A .lcfg file dropped onto the window opens as Open would open it.
    setAcceptDrops(true);
    new FileDropOpener(*this);
    FormCreate();
}

// The controls are children of the window, directly or through pages and panels, so QWidget's
// destructor deletes them and nothing is freed by hand.
TForm1::~TForm1() = default;

// Refilling moves the current index on its way: clear() makes it -1, and the first item added to
// the empty list becomes current. The blocker hides these passing states from listeners, and the
// list ends on index 0, which is stage 1.
void TForm1::ResetStageSelector() {
    const QSignalBlocker blocker(ComboBox19);
    ComboBox19->clear();
    for (int n = 1; n <= StageCount; ++n)
        ComboBox19->addItem(QString::number(n));
    ComboBox19->setCurrentIndex(0);
}

// ResetStageSelector has to run before FromDataToEdit, which reads ComboBox19 to decide which
// stage's settings to show; in this order that is stage 1. SetDefaults also comes first, so that
// the controls show the record as it leaves it.
void TForm1::FormCreate() {
    setWindowTitle(QStringLiteral("ЛИРВ конфигуратор 1.08"));
    PageControl1->setCurrentIndex(0);
    SetDefaults();
    ResetStageSelector();
    FromDataToEdit(*this);
}

// Arrays of pointers to the members let one loop both create a control and store it: `*edits[i] =
// ...` writes into Edit2 and onwards. The pointer array and the name array must keep the same
// order, or a member would point to a control that carries another one's name. Edit2 belongs to
// channel 1, so an edit's number is the channel's plus one.
void TForm1::BuildChannels() {
    QWidget* page = Tab_ChanelT;
    Panel11 = MakePanel(page, "Panel11", 4, 4, 318, 300);
    MakeLabel(Panel11, QStringLiteral("Номера датчиков Т для каналов"), 8, 4, 300, 20);
    QLineEdit** edits[] = {&Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9};
    const char* names[] = {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9"};
    // The arrays hold eight entries, so ChannelCount must not exceed 8. With eight channels the
    // last row starts at 28 + 7 * 27 = 217 and ends at 241, clear of Button6 at 254.
    for (int i = 0; i < ChannelCount; ++i) {
        const int y = 28 + i * 27;
        MakeLabel(Panel11, QStringLiteral("Канал %1").arg(i + 1), 10, y, 70);
        *edits[i] = MakeEdit(Panel11, names[i], 16, 90, y, 190);
        (*edits[i])->setToolTip(QString::fromUtf8(IdentifierHint));
    }
    Button6 = MakeButton(Panel11, "Button6", QStringLiteral("R"), 10, 254, 30, 26);
    Button6->setToolTip(QStringLiteral("Сброс неверных идент. датчиков Т"));
    MakeLabel(Panel11, QStringLiteral("Количество "), 90, 255, 100);
    // The last argument makes the list editable, so a count can be typed as well as picked.
    // MakeList's NoInsert keeps such a text from becoming a ninth item.
    ComboBox9 = MakeList(Panel11, "ComboBox9", Digits(), 200, 255, 80, true);

    Panel12 = MakePanel(page, "Panel12", 328, 4, 370, 300);
    MakeLabel(Panel12, QStringLiteral("Привязка каналов  к местоположению"), 8, 4, 356, 20);
    MakeLabel(Panel12, QStringLiteral("Местоположение         Канал"), 30, 26, 320, 20);
    // K follows the digits and so has position 8. The lists for the named places further down
    // offer the digits only.
    const QStringList withK = Digits() << QStringLiteral("K");
    const char* fixedNames[] = {"Дефлегматор", "Царга Верх", "Царга Низ", "Куб"};
    QComboBox** fixedLists[] = {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4};
    const char* fixedListNames[] = {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4"};
    for (int i = 0; i < 4; ++i) {
        const int y = 50 + i * 30;
        MakeLabel(Panel12, QString::fromUtf8(fixedNames[i]), 30, y, 150);
        *fixedLists[i] = MakeList(Panel12, fixedListNames[i], withK, 200, y, 70);
    }
    QLineEdit** nameEdits[] = {&Edit10, &Edit11, &Edit12, &Edit13};
    const char* nameEditNames[] = {"Edit10", "Edit11", "Edit12", "Edit13"};
    QComboBox** placeLists[] = {&ComboBox5, &ComboBox6, &ComboBox7, &ComboBox8};
    const char* placeListNames[] = {"ComboBox5", "ComboBox6", "ComboBox7", "ComboBox8"};
    // These rows carry on the 30-pixel ladder of the fixed places: those stand at y 50 to 140,
    // these at 170 to 260. The place name is an edit here, so the user can change it, and
    // NameWidth limits its length.
    for (int i = 0; i < 4; ++i) {
        const int y = 170 + i * 30;
        *nameEdits[i] = MakeEdit(Panel12, nameEditNames[i], NameWidth, 30, y, 110);
        *placeLists[i] = MakeList(Panel12, placeListNames[i], Digits(), 200, y, 70);
    }
}

// A table describes the rows, with a maxLength of 0 marking a list instead of an edit. The
// controls are first kept as QWidget pointers and cast to their own type after the loop, so the
// place of a row, the branch that makes it and the cast must agree. static_cast checks nothing:
// swapping an edit row with a list row would leave members of the wrong type.
void TForm1::BuildStops() {
    QWidget* page = Tab_FStop;
    struct Row {
        const char* label;
        const char* name;
        int maxLength;
    };
    const Row rows[] = {
        {"Температура куба, С >", "Edit14", 5},
        {"Температура царги, С >", "Edit15", 5},
        {"Температура дефлег., С >", "Edit16", 5},
        {"Дискретный вход, №", "ComboBox10", 0},
        {"Время, ч", "Edit1", 3},
        {"Окончен отбор в серии, №", "ComboBox11", 0},
        {"Время сниженного напряж., мин", "Edit17", 2},
        {"Давление куба, кПа >", "Edit18", 6},
    };
    QWidget* controls[8] = {};
    for (int i = 0; i < 8; ++i) {
        const int y = 14 + i * 34;
        MakeLabel(page, QString::fromUtf8(rows[i].label), 14, y, 240);
        // Rows with a limit become edits. Of the two lists, row 3 gets x and 1 to 3, and row 5
        // gets the digits 1 to 8; the test on `i` ties that choice to the row's place in the
        // table.
        if (rows[i].maxLength > 0)
            controls[i] = MakeEdit(page, rows[i].name, rows[i].maxLength, 260, y, 80);
        else if (i == 3)
            controls[i] = MakeList(page, rows[i].name, {"x", "1", "2", "3"}, 260, y, 80);
        else
            controls[i] = MakeList(page, rows[i].name, Digits(), 260, y, 80);
    }
    Edit14 = static_cast<QLineEdit*>(controls[0]);
    Edit15 = static_cast<QLineEdit*>(controls[1]);
    Edit16 = static_cast<QLineEdit*>(controls[2]);
    ComboBox10 = static_cast<QComboBox*>(controls[3]);
    Edit1 = static_cast<QLineEdit*>(controls[4]);
    ComboBox11 = static_cast<QComboBox*>(controls[5]);
    Edit17 = static_cast<QLineEdit*>(controls[6]);
    Edit18 = static_cast<QLineEdit*>(controls[7]);

    // These captions are named labels, so code can replace their text; ADD1 to ADD4 is what they
    // start with. Right alignment ends each caption at x 570, ten pixels before its edit, however
    // long the text is.
    QLabel** labels[] = {&Label108, &Label109, &Label110, &Label111};
    const char* labelNames[] = {"Label108", "Label109", "Label110", "Label111"};
    QLineEdit** edits[] = {&Edit69, &Edit70, &Edit71, &Edit72};
    const char* editNames[] = {"Edit69", "Edit70", "Edit71", "Edit72"};
    for (int i = 0; i < 4; ++i) {
        const int y = 14 + i * 34;
        *labels[i] =
            MakeNamedLabel(page, labelNames[i], QStringLiteral("ADD%1, С >").arg(i + 1), 420, y, 150);
        (*labels[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *edits[i] = MakeEdit(page, editNames[i], 5, 580, y, 80);
    }
}

void TForm1::BuildHeater() {
    QWidget* page = Tab_Heater;
    // П comes after the digits at position 8. ComboBox13 and ComboBox15 share this list, so a
    // given position means the same level in both.
    const QStringList levels = Digits() << QStringLiteral("П");

    Panel16 = MakePanel(page, "Panel16", 4, 4, 694, 92);
    QLineEdit** levelEdits[] = {&Edit55, &Edit56, &Edit57, &Edit58, &Edit59, &Edit60, &Edit61, &Edit62};
    const char* levelNames[] = {"Edit55", "Edit56", "Edit57", "Edit58",
                                "Edit59", "Edit60", "Edit61", "Edit62"};
    // Eight entries in the arrays mean LevelCount must not exceed 8. Columns are 84 pixels apart,
    // so the eighth starts at 14 + 7 * 84 = 602 and ends at 672, within the panel's 694.
    for (int i = 0; i < LevelCount; ++i) {
        const int x = 14 + i * 84;
        MakeLabel(Panel16, QString::number(i + 1), x, 2, 70, 20, Qt::AlignCenter);
        *levelEdits[i] = MakeEdit(Panel16, levelNames[i], 5, x, 22, 70);
    }
    MakeLabel(Panel16, QStringLiteral("Мощность ТЭНа, Вт"), 14, 58, 160);
    Edit20 = MakeEdit(Panel16, "Edit20", 4, 180, 58, 70);
    MakeLabel(Panel16, QStringLiteral("Помехоподавление"), 330, 58, 150);
    ComboBox16 =
        MakeList(Panel16, "ComboBox16", {QStringLiteral("Выкл."), QStringLiteral("Вкл.")}, 490, 58, 90);

    Panel17 = MakePanel(page, "Panel17", 4, 102, 300, 100);
    MakeLabel(Panel17, QStringLiteral("Дискретный вх."), 10, 14, 190);
    ComboBox12 = MakeList(Panel17, "ComboBox12", {"x", "1", "2", "3"}, 210, 14, 70);
    MakeLabel(Panel17, QStringLiteral("№ нагрева от дискр.вх."), 10, 56, 190);
    ComboBox13 = MakeList(Panel17, "ComboBox13", levels, 210, 56, 70);

    Panel18 = MakePanel(page, "Panel18", 310, 102, 388, 100);
    // The chosen item doubles as the caption of Edit19 beside it, naming the place whose
    // temperature is compared and the unit. The runs of spaces are part of the item texts.
    ComboBox14 =
        MakeList(Panel18, "ComboBox14",
                 {QStringLiteral("Температура куб,              С"),
                  QStringLiteral("Температура царга верх, С"), QStringLiteral("Температура царга низ,    С")},
                 10, 14, 250);
    Edit19 = MakeEdit(Panel18, "Edit19", 5, 270, 14, 70);
    MakeLabel(Panel18, QStringLiteral("№ нагрева от темпер."), 10, 56, 190);
    ComboBox15 = MakeList(Panel18, "ComboBox15", levels, 270, 56, 70);

    Panel15 = MakePanel(page, "Panel15", 4, 208, 694, 96);
    MakeLabel(Panel15, QStringLiteral("Множитель вольтметра"), 10, 14, 200);
    Edit21 = MakeEdit(Panel15, "Edit21", 5, 220, 14, 70);
    MakeLabel(Panel15, QStringLiteral("Смещение вольтметра,В"), 10, 56, 200);
    Edit22 = MakeEdit(Panel15, "Edit22", 5, 220, 56, 70);
    CheckBox1 = MakeCheck(Panel15, "CheckBox1", QStringLiteral("Отправлять"), 330, 35, 150);
}

// Both lists express a choice by position, 0 to 9 for the colours and 0 to 3 for the cursor. A new
// entry can go at the end without changing what the earlier positions select.
void TForm1::BuildDisplay() {
    QWidget* page = Tab_Disp;
    MakeLabel(page, QStringLiteral("Цветовая комбинация"), 14, 20, 190);
    ComboBox17 = MakeList(page, "ComboBox17",
                          {QStringLiteral("Син/Сал"), QStringLiteral("Черн/Бел"), QStringLiteral("Бел/Черн"),
                           QStringLiteral("Жел/Черн"), QStringLiteral("Черн/Жел"), QStringLiteral("Зел/Черн"),
                           QStringLiteral("Черн/Зел"), QStringLiteral("Кр/Бел"), QStringLiteral("Бел/Кр"),
                           QStringLiteral("Сал/Син")},
                          210, 20, 130);
    MakeLabel(page, QStringLiteral("Тип курсора"), 14, 60, 190);
    ComboBox18 = MakeList(page, "ComboBox18",
                          {QStringLiteral("Инвер. миг."), QStringLiteral("Подчер."),
                           QStringLiteral("Подчер.миг."), QStringLiteral("Симв.миг.")},
                          210, 60, 130);
}

// One set of controls serves all the stages. ComboBox19 says whose settings they show, and
// StageToEdit fills them again from the record for another stage.
void TForm1::BuildStage() {
    QWidget* page = Tab_Otbr;
    MakeLabel(page, QStringLiteral("Номер отбора"), 10, 4, 120);
    // Wire casts this pointer to NotifyingComboBox to reach its dropDown signal, so the list must
    // be made as that class; with a plain QComboBox the cast would be invalid.
    ComboBox19 = MakeList<NotifyingComboBox>(page, "ComboBox19", Digits(), 134, 4, 60);

    Panel19 = MakePanel(page, "Panel19", 4, 32, 484, 140);
    MakeLabel(Panel19, QStringLiteral("Скорость от Ткуба"), 8, 6, 150);
    ComboBox20 =
        MakeList(Panel19, "ComboBox20", {QStringLiteral("Выкл."), QStringLiteral("Вкл.")}, 160, 6, 80);
    MakeLabel(Panel19, QStringLiteral("Период, с"), 268, 6, 146);
    Edit23 = MakeEdit(Panel19, "Edit23", 4, 416, 6, 56);
    MakeLabel(Panel19, QStringLiteral("Начальная скорость,%"), 8, 38, 166);
    Edit24 = MakeEdit(Panel19, "Edit24", 5, 176, 38, 56);
    MakeLabel(Panel19, QStringLiteral("Мин-ная скорость,%"), 268, 38, 147); // 1 px more for GDI metrics
    Edit25 = MakeEdit(Panel19, "Edit25", 5, 416, 38, 56);
    MakeLabel(Panel19, QStringLiteral("Шаг пониж.,%(абс)"), 8, 70, 166);
    Edit26 = MakeEdit(Panel19, "Edit26", 5, 176, 70, 56);
    MakeLabel(Panel19, QStringLiteral("Серво,%"), 416, 70, 64);
    Edit32 = MakeEdit(Panel19, "Edit32", 3, 416, 102, 56);
    MakeLabel(Panel19, QStringLiteral("Стаб-ция, мин"), 8, 102, 104);
    ComboBox22 = MakeList(
        Panel19, "ComboBox22",
        {QStringLiteral("пост.врем."), QStringLiteral("+Остаток"), QStringLiteral("+15мин")}, 112, 102, 102);
    Edit31 = MakeEdit(Panel19, "Edit31", 3, 218, 102, 44);

    Panel20 = MakePanel(page, "Panel20", 4, 176, 484, 110);
    MakeLabel(Panel20, QStringLiteral(" Стоп отбор, +гр.С"), 4, 20, 129); // 1 px more for GDI metrics
    MakeLabel(Panel20, QStringLiteral("Пуск отбор, +гр.С"), 4, 62, 128);
    // Panel21 and Panel22 are children of Panel20, so their positions count from its corner, and
    // hiding or disabling Panel20 affects them and their controls as well.
    Panel21 = MakePanel(Panel20, "Panel21", 134, 6, 164, 98);
    ComboBox21 = MakeList(Panel21, "ComboBox21", {QStringLiteral("Царга верх"), QStringLiteral("Царга низ")},
                          4, 36, 106);
    Edit27 = MakeEdit(Panel21, "Edit27", 0, 114, 14, 46);
    Edit28 = MakeEdit(Panel21, "Edit28", 0, 114, 56, 46);
    Panel22 = MakePanel(Panel20, "Panel22", 302, 6, 180, 98);
    Edit29 = MakeEdit(Panel22, "Edit29", 0, 4, 14, 48);
    MakeLabel(Panel22, QStringLiteral("Разн. (Низ - Верх)"), 55, 14, 124);
    Edit30 = MakeEdit(Panel22, "Edit30", 0, 4, 56, 48);

    Panel23 = MakePanel(page, "Panel23", 492, 4, 208, 66);
    MakeLabel(Panel23, QStringLiteral("Закончить отбор"), 8, 2, 190, 20);
    // Going by the items, the choice made here tells what the number in Edit63 stands for: a
    // count, minutes, a temperature, an input or a percentage.
    ComboBox23 = MakeList(Panel23, "ComboBox23",
                          {QStringLiteral("Кол-во отборов"), QStringLiteral("Время, мин"),
                           QStringLiteral("Темп.куба"), QStringLiteral("Темп. царги"),
                           QStringLiteral("Дискр.вход"), QStringLiteral("Относ. объему %")},
                          4, 30, 146);
    Edit63 = MakeEdit(Panel23, "Edit63", 0, 154, 30, 50);

    Panel24 = MakePanel(page, "Panel24", 492, 76, 208, 116);
    MakeLabel(Panel24, QStringLiteral("№ нагрева"), 8, 2, 190, 20);
    // With х in front at position 0, digit n stands at position n, not at n - 1 as in the lists
    // made from Digits() alone. Position 9 is an empty item in this list and П in ComboBox25.
    ComboBox24 =
        MakeList(Panel24, "ComboBox24", QStringList{QStringLiteral("х")} << Digits() << QString(), 8, 26, 90);
    ComboBox25 = MakeList(Panel24, "ComboBox25",
                          QStringList{QStringLiteral("х")} << Digits() << QStringLiteral("П"), 108, 26, 90);
    MakeLabel(Panel24, QStringLiteral("Твкл>"), 8, 56, 90, 20);
    Edit33 = MakeEdit(Panel24, "Edit33", 0, 8, 80, 70);
    MakeLabel(Panel24, QStringLiteral("Твыкл<"), 108, 56, 90, 20);
    Edit34 = MakeEdit(Panel24, "Edit34", 0, 108, 80, 70);

    Panel25 = MakePanel(page, "Panel25", 492, 196, 208, 90);
    MakeLabel(Panel25, QStringLiteral("Отбр Двых1"), 8, 6, 190, 20);
    CheckBox2 = MakeCheck(Panel25, "CheckBox2", QString(), 10, 36, 30);
}

void TForm1::BuildDiscrete() {
    QWidget* page = Tab_Discr;
    const QStringList types = {QStringLiteral("НР"), QStringLiteral("НЗ"), QStringLiteral("оНР"),
                               QStringLiteral("оНЗ")};
    const QStringList states = {QStringLiteral("УставкиТ"), QStringLiteral("Разомкнут"),
                                QStringLiteral("Замкнут")};
    // Starting marks of the labels beside the two thresholds, the same for both outputs. Those
    // labels have object names, so code can change the marks afterwards.
    const QString closedMark = QStringLiteral("\"з\"");
    const QString openMark = QStringLiteral("\"р\"");

    // One row for each output: the address of every member to fill, next to the object name its
    // control gets. A single loop can then build both panels alike.
    struct Output {
        QFrame** panel;
        const char* panelName;
        const char* title;
        QComboBox** channel;
        const char* channelName;
        QLineEdit** on;
        const char* onName;
        QLabel** onLabel;
        const char* onLabelName;
        QLineEdit** off;
        const char* offName;
        QLabel** offLabel;
        const char* offLabelName;
        QComboBox** type;
        const char* typeName;
        QComboBox** state;
        const char* stateName;
    };
    // Values are matched to the fields of Output by position. Many fields share a type, so two
    // swapped entries would still compile and would put a control into the wrong member.
    const Output outputs[] = {
        {&Panel1, "Panel1", "Выход 1", &ComboBox26, "ComboBox26", &Edit35, "Edit35", &Label104, "Label104",
         &Edit36, "Edit36", &Label105, "Label105", &ComboBox27, "ComboBox27", &ComboBox37, "ComboBox37"},
        {&Panel2, "Panel2", "Выход 2", &ComboBox28, "ComboBox28", &Edit37, "Edit37", &Label106, "Label106",
         &Edit38, "Edit38", &Label107, "Label107", &ComboBox29, "ComboBox29", &ComboBox38, "ComboBox38"},
    };
    // The table has two rows, so OutputCount must not exceed 2. The panels start at x 4 and 352
    // and are 346 wide, which leaves 2 pixels between them. The channel lists are made as
    // NotifyingComboBox because Wire connects to their mouseEnter.
    for (int i = 0; i < OutputCount; ++i) {
        const Output& o = outputs[i];
        QFrame* panel = *o.panel = MakePanel(page, o.panelName, 4 + i * 348, 4, 346, 160);
        MakeLabel(panel, QString::fromUtf8(o.title), 8, 2, 200, 20);
        MakeLabel(panel, QStringLiteral("Канал температуры"), 10, 24, 160);
        *o.channel = MakeList<NotifyingComboBox>(panel, o.channelName, Digits(), 180, 24, 60);
        (*o.channel)->setToolTip(QStringLiteral("нет"));
        MakeLabel(panel, QStringLiteral("Темп.вкл.    >"), 10, 51, 160);
        *o.on = MakeEdit(panel, o.onName, 5, 180, 51, 64);
        *o.onLabel = MakeNamedLabel(panel, o.onLabelName, closedMark, 252, 51, 40);
        MakeLabel(panel, QStringLiteral("Темп.выкл. <"), 10, 78, 160);
        *o.off = MakeEdit(panel, o.offName, 5, 180, 78, 64);
        *o.offLabel = MakeNamedLabel(panel, o.offLabelName, openMark, 252, 78, 40);
        MakeLabel(panel, QStringLiteral("Тип выхода"), 10, 105, 160);
        *o.type = MakeList(panel, o.typeName, types, 180, 105, 80);
        MakeLabel(panel, QStringLiteral("Сост. без нагр."), 10, 132, 160);
        *o.state = MakeList(panel, o.stateName, states, 180, 132, 130);
    }

    // The inputs offer only the first two of the four output types, at the same positions 0 and 1.
    const QStringList inputTypes = {QStringLiteral("НР"), QStringLiteral("НЗ")};
    Panel3 = MakePanel(page, "Panel3", 4, 168, 346, 34);
    MakeLabel(Panel3, QStringLiteral("Вход 1"), 8, 4, 80);
    MakeLabel(Panel3, QStringLiteral("Тип входа"), 100, 4, 80);
    ComboBox30 = MakeList(Panel3, "ComboBox30", inputTypes, 180, 4, 80);
    Panel4 = MakePanel(page, "Panel4", 352, 168, 346, 34);
    MakeLabel(Panel4, QStringLiteral("Вход 2"), 8, 4, 80);
    MakeLabel(Panel4, QStringLiteral("Тип входа"), 100, 4, 80);
    ComboBox31 = MakeList(Panel4, "ComboBox31", inputTypes, 180, 4, 80);

    Panel5 = MakePanel(page, "Panel5", 4, 206, 346, 34);
    MakeLabel(Panel5, QStringLiteral("Вход 3"), 8, 4, 80);
    MakeLabel(Panel5, QStringLiteral("Тип входа"), 100, 4, 80);
    ComboBox32 = MakeList(Panel5, "ComboBox32", inputTypes, 180, 4, 80);

    Panel7 = MakePanel(page, "Panel7", 352, 206, 346, 98);
    MakeLabel(Panel7, QStringLiteral("Перистальтика"), 8, 4, 130);
    CheckBox3 = MakeCheck(Panel7, "CheckBox3", QStringLiteral("Вкл."), 150, 4, 80);
    MakeLabel(Panel7, QStringLiteral("Макс частота пост, Гц"), 10, 36, 190);
    Edit39 = MakeEdit(Panel7, "Edit39", 0, 210, 36, 64);
    MakeLabel(Panel7, QStringLiteral("Период. частота, Гц"), 10, 66, 190);
    Edit40 = MakeEdit(Panel7, "Edit40", 0, 210, 66, 64);
}

void TForm1::BuildPressure() {
    QWidget* page = Tab_Press;
    Panel8 = MakePanel(page, "Panel8", 4, 4, 394, 196);
    MakeLabel(Panel8, QStringLiteral("Давление в кубе"), 8, 2, 200, 20);
    MakeLabel(Panel8, QStringLiteral("Тип ДД"), 10, 24, 236);
    ComboBox34 = MakeList(Panel8, "ComboBox34",
                          {QStringLiteral("х"), QStringLiteral("вкл"), QStringLiteral("фикс")}, 250, 24, 80);
    MakeLabel(Panel8, QStringLiteral("Значение для АЦПmax, кПа"), 10, 52, 236);
    Edit41 = MakeEdit(Panel8, "Edit41", 6, 250, 52, 70);
    MakeLabel(Panel8, QStringLiteral("Значение для АЦП512,  кПа"), 10, 80, 236);
    Edit42 = MakeEdit(Panel8, "Edit42", 6, 250, 80, 70);
    MakeLabel(Panel8, QStringLiteral("Поправка температуры куба, грС"), 10, 108, 236);
    Edit43 = MakeEdit(Panel8, "Edit43", 0, 250, 108, 70);
    MakeLabel(Panel8, QStringLiteral("Фиксированное значение , кПа"), 10, 136, 236);
    Edit44 = MakeEdit(Panel8, "Edit44", 4, 250, 136, 70);
    MakeLabel(Panel8, QStringLiteral("Прив.Ткуб к норм. давл."), 10, 164, 236);
    // Editable, so besides its three items the list can hold a typed text, which does not become
    // an item.
    ComboBox33 = MakeList(Panel8, "ComboBox33",
                          {QStringLiteral("х"), QStringLiteral("вкл+Атм.давл."), QStringLiteral("вкл.")}, 250,
                          164, 138, true);

    Panel9 = MakePanel(page, "Panel9", 4, 204, 394, 100);
    MakeLabel(Panel9, QStringLiteral("Давление дополнительное"), 8, 2, 220, 20);
    CheckBox5 = MakeCheck(Panel9, "CheckBox5", QStringLiteral("вкл"), 250, 2, 80);
    MakeLabel(Panel9, QStringLiteral("Значение для АЦПmax, кПа"), 10, 38, 236);
    Edit45 = MakeEdit(Panel9, "Edit45", 0, 250, 38, 70);
    MakeLabel(Panel9, QStringLiteral("Значение для АЦП512 , кПа"), 10, 68, 236);
    Edit46 = MakeEdit(Panel9, "Edit46", 0, 250, 68, 70);

    Panel10 = MakePanel(page, "Panel10", 402, 4, 296, 300);
    MakeLabel(Panel10, QStringLiteral("Расчет для АЦП"), 8, 2, 200, 20);
    MakeLabel(Panel10, QStringLiteral("Давление1, кПа"), 10, 34, 170);
    // Edit numbers do not follow the screen here. The first point is Edit64 for the pressure and
    // Edit67 for its voltage; the second is Edit66 and Edit68. Code that reads them has to pair
    // them this way.
    Edit64 = MakeEdit(Panel10, "Edit64", 0, 190, 34, 80);
    MakeLabel(Panel10, QStringLiteral("Напряж. при д1, В"), 10, 70, 170);
    Edit67 = MakeEdit(Panel10, "Edit67", 0, 190, 70, 80);
    MakeLabel(Panel10, QStringLiteral("Давление2, кПа"), 10, 106, 170);
    Edit66 = MakeEdit(Panel10, "Edit66", 0, 190, 106, 80);
    MakeLabel(Panel10, QStringLiteral("Напряж. при д2, В"), 10, 142, 170);
    Edit68 = MakeEdit(Panel10, "Edit68", 0, 190, 142, 80);
    ShowCalcStartTexts();
    Button7 = MakeButton(Panel10, "Button7", QStringLiteral("Расчет для Дкуб"), 10, 190, 170, 30);
    Button8 = MakeButton(Panel10, "Button8", QStringLiteral("Расчет для Ддоп"), 10, 230, 170, 30);
    Button1 = MakeButton(Panel10, "Button1", QStringLiteral("R"), 190, 230, 40, 30);
}

void TForm1::BuildPid() {
    QWidget* page = Tab_PID;
    // Each row carries the address of the member it fills, so no cast is needed after the loop as
    // in BuildStops, and reordering the rows changes only their places on the screen.
    struct Row {
        const char* label;
        const char* name;
        int maxLength;
        QLineEdit** edit;
    };
    const Row rows[] = {
        {"Уставка", "Edit47", 0, &Edit47},
        {"Кп", "Edit48", 5, &Edit48},
        {"Ки", "Edit49", 5, &Edit49},
        {"Кд", "Edit50", 5, &Edit50},
        {"Период дискретизации, с", "Edit51", 2, &Edit51},
        {"Максимальная мощность,%", "Edit52", 3, &Edit52},
        {"Минималная мощность,%", "Edit53", 2, &Edit53},
        {"Чувствительность", "Edit54", 0, &Edit54},
    };
    // Vertical step between rows. The source list takes row 0 at y 4, the eight edits rows 1 to 8
    // at y 34 to 244, and the mode list row 9 at 4 + 9 * 30 = 274.
    constexpr int pitch = 30;
    MakeLabel(page, QStringLiteral("Источник "), 14, 4, 220);
    // T1 to T8 have positions 0 to 7, and the two analogue inputs follow at 8 and 9.
    ComboBox35 =
        MakeList(page, "ComboBox35",
                 {QStringLiteral("Т1"), QStringLiteral("Т2"), QStringLiteral("Т3"), QStringLiteral("Т4"),
                  QStringLiteral("Т5"), QStringLiteral("Т6"), QStringLiteral("Т7"), QStringLiteral("Т8"),
                  QStringLiteral("Ain1"), QStringLiteral("Ain2")},
                 240, 4, 90);
    for (int i = 0; i < 8; ++i) {
        const int y = 4 + (i + 1) * pitch;
        MakeLabel(page, QString::fromUtf8(rows[i].label), 14, y, 220);
        *rows[i].edit = MakeEdit(page, rows[i].name, rows[i].maxLength, 240, y, 90);
    }
    MakeLabel(page, QStringLiteral("Режим"), 14, 4 + 9 * pitch, 220);
    ComboBox36 = MakeList(page, "ComboBox36", {QStringLiteral("Угол"), QStringLiteral("Напряжение")}, 240,
                          4 + 9 * pitch, 130);
}

void TForm1::BuildMqtt() {
    QWidget* page = TabSheet1;
    Panel13 = MakePanel(page, "Panel13", 4, 4, 694, 84);
    MakeLabel(Panel13, QStringLiteral("Имя сети WiFi (SSID)"), 10, 12, 210);
    Edit73 = MakeEdit(Panel13, "Edit73", 13, 230, 12, 160);
    MakeLabel(Panel13, QStringLiteral("Пароль WiFi "), 10, 48, 210);
    Edit74 = MakeEdit(Panel13, "Edit74", 13, 230, 48, 160);
    // Only the display is masked; text() still returns the real characters, so reading and showing
    // the value works as for any other edit.
    Edit74->setEchoMode(QLineEdit::Password);

    Panel14 = MakePanel(page, "Panel14", 4, 94, 694, 156);
    MakeLabel(Panel14, QStringLiteral("Сервер MQTT (брокер)"), 10, 12, 210);
    Edit75 = MakeEdit(Panel14, "Edit75", 28, 230, 12, 300);
    MakeLabel(Panel14, QStringLiteral("Порт"), 10, 48, 210);
    Edit76 = MakeEdit(Panel14, "Edit76", 5, 230, 48, 80);
    MakeLabel(Panel14, QStringLiteral("Логин MQTT"), 10, 84, 210);
    // Five characters are enough for the highest port number, 65535.
    Edit77 = MakeEdit(Panel14, "Edit77", 13, 230, 84, 160);
    MakeLabel(Panel14, QStringLiteral("Пароль MQTT"), 10, 120, 210);
    Edit78 = MakeEdit(Panel14, "Edit78", 13, 230, 120, 160);
    Edit78->setEchoMode(QLineEdit::Password);
}

void TForm1::BuildSidePanel() {
    constexpr int x = PagesWidth + 2;
    // With x at 704 this gives 818 - 704 - 2 = 112 pixels, and the buttons get 100 of them.
    constexpr int w = ClientWidth - x - 2;
    Panel6 = MakePanel(this, "Panel6", x, 2, w, ClientHeight - 4);
    const int bw = w - 12;
    Button3 = MakeButton(Panel6, "Button3", QStringLiteral("Открыть"), 6, 10, bw, 30);
    Button4 = MakeButton(Panel6, "Button4", QStringLiteral("Сохранить"), 6, 48, bw, 30);
    // The keys every desktop program opens and saves with, named where the pointer rests on the button.
    for (auto [button, key] : {std::pair{Button3, Qt::Key_O}, std::pair{Button4, Qt::Key_S}}) {
        // The shortcut is set before the tool tip, which reads it back in the platform's own
        // notation, such as Ctrl+O. Changing the button's text later would clear the shortcut,
        // because setText resets it.
        button->setShortcut(QKeySequence(Qt::CTRL | key));
        button->setToolTip(QStringLiteral("%1 (%2)").arg(
            button->text(), button->shortcut().toString(QKeySequence::NativeText)));
    }

    Image1 = new QLabel(Panel6);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Centred by whole pixels: (112 - 41) / 2 = 35. No picture is set here, so the label starts
    // empty; scaled contents stretch a 16 by 16 picture to the full 41 by 37.
    Image1->setGeometry((w - 41) / 2, 96, 41, 37);
    Image1->setScaledContents(true);
    Image1->setAttribute(Qt::WA_TranslucentBackground);

    // Radio buttons with the same parent exclude each other by default, so these two need no
    // button group. Checking the first one here means one choice is made from the start.
    RadioButton1 = new QRadioButton(QStringLiteral("Всё"), Panel6);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(10, 150, bw, RowHeight);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Вкладку"), Panel6);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(10, 178, bw, RowHeight);

    Button5 = MakeButton(Panel6, "Button5", QStringLiteral("Отправить"), 6, 214, bw, 30);

    Label118 = new QLabel(Panel6);
    Label118->setObjectName(QStringLiteral("Label118"));
    Label118->setGeometry(2, 252, w - 4, RowHeight);
    Label118->setAlignment(Qt::AlignCenter);
    // palette() gives read-only access, so a copy is changed and set back. Replacing only
    // WindowText keeps the style's other colours.
    QPalette red = Label118->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label118->setPalette(red);
    QFont bold = font();
    bold.setBold(true);
    Label118->setFont(bold);

    QFont small = font();
    small.setPixelSize(12);
    auto* caption = MakeLabel(Panel6, QStringLiteral("Контроллер"), 2, 284, w - 4, 18, Qt::AlignCenter);
    caption->setFont(small);
    LabelPresence = MakeNamedLabel(Panel6, "LabelPresence", QString(), 2, 302, w - 4);
    // The helper made the label one row high. The status text can wrap, so it gets 56 pixels
    // instead and ends at 302 + 56 = 358, inside the panel's 363.
    LabelPresence->setGeometry(2, 302, w - 4, 56);
    LabelPresence->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelPresence->setWordWrap(true);
    // Text that happens to look like markup is shown as it stands instead of being rendered.
    LabelPresence->setTextFormat(Qt::PlainText);
    // The caption above has already taken its copy of this font and stays bold; only the presence
    // text gets the normal weight.
    small.setBold(false);
    LabelPresence->setFont(small);
    Presence1 = new ControllerPresence(this);
    auto show = [this](const Presence& presence) { LabelPresence->setText(PresenceText(presence)); };
    // The connection below reports later changes only. Without this call the label would stay
    // empty until the first of them.
    show(Presence1->current());
    connect(Presence1, &ControllerPresence::changed, this, show);
}

// Each button has its page index as its id in the group. That id is what idClicked hands to
// SelectPageByUser, and what Wire uses to find the button of the page now shown.
void TForm1::BuildTabBar() {
    // Nine captions do not fit one row at this font: flat buttons in two rows, as the tabs are drawn.
    tabButtons_ = new QButtonGroup(this);
    tabButtons_->setExclusive(true);
    // Page index ranges with the end left out: the first row holds pages 0 to 4, the second 5 to
    // 8. A tenth page would get no button until the second range grows.
    const int rows[2][2] = {{0, 5}, {5, 9}};
    for (int r = 0; r < 2; ++r) {
        int x = 2;
        for (int i = rows[r][0]; i < rows[r][1]; ++i) {
            auto* button = new PageTabButton(this);
            button->setObjectName(QStringLiteral("TabButton%1").arg(i));
            button->setText(PageControl1->tabText(i));
            button->setCheckable(true);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            // A button is as wide as its caption plus 16 pixels, and the next one starts 2 pixels
            // further on. The rows stand at y 2 and 27, so the second ends at 51, just inside
            // TabBarHeight.
            const int width = button->fontMetrics().horizontalAdvance(button->text()) + 16;
            button->setGeometry(x, 2 + r * 25, width, 24);
            x += width + 2;
            tabButtons_->addButton(button, i);
        }
    }
    // Page 0 became current when it was added, before Wire connected currentChanged, and setting
    // index 0 again in FormCreate emits nothing. The first button therefore has to be checked by
    // hand.
    tabButtons_->button(0)->setChecked(true);
}

// Without this list Tab would follow the order in which the controls were made. The order is not
// always that of the screen: the first page goes from Button6 to Edit9 and then back to Edit2, so
// sorting the entries would change how the keyboard moves. Entries must not be null, hence the
// call after the Build methods.
void TForm1::SetTabOrder() {
    const QList<QWidget*> order = {
        // Tab 0
        Button6,
        Edit9,
        Edit8,
        Edit7,
        Edit6,
        Edit5,
        Edit4,
        Edit3,
        Edit2,
        ComboBox9,
        ComboBox1,
        ComboBox2,
        ComboBox3,
        ComboBox4,
        Edit10,
        ComboBox5,
        Edit11,
        ComboBox6,
        Edit12,
        ComboBox7,
        Edit13,
        ComboBox8,
        // Tab 1
        Edit14,
        Edit15,
        Edit16,
        ComboBox10,
        Edit1,
        ComboBox11,
        Edit17,
        Edit18,
        Edit69,
        Edit70,
        Edit71,
        Edit72,
        // Tab 2
        Edit21,
        Edit22,
        CheckBox1,
        Edit55,
        Edit56,
        Edit57,
        Edit58,
        Edit59,
        Edit60,
        Edit61,
        Edit62,
        Edit20,
        ComboBox16,
        ComboBox12,
        ComboBox13,
        ComboBox14,
        Edit19,
        ComboBox15,
        // Tab 3
        ComboBox17,
        ComboBox18,
        // Tab 4
        ComboBox19,
        ComboBox20,
        Edit31,
        Edit23,
        Edit24,
        Edit26,
        Edit32,
        Edit25,
        ComboBox22,
        ComboBox21,
        Edit27,
        Edit28,
        Edit29,
        Edit30,
        ComboBox23,
        Edit63,
        Edit34,
        Edit33,
        ComboBox25,
        ComboBox24,
        CheckBox2,
        // Tab 5
        ComboBox26,
        Edit35,
        Edit36,
        ComboBox27,
        ComboBox37,
        ComboBox28,
        Edit37,
        Edit38,
        ComboBox29,
        ComboBox38,
        ComboBox30,
        ComboBox31,
        Edit39,
        CheckBox3,
        Edit40,
        ComboBox32,
        // Tab 6
        ComboBox34,
        Edit41,
        Edit42,
        Edit43,
        Edit44,
        ComboBox33,
        Edit45,
        Edit46,
        CheckBox5,
        Edit66,
        Edit67,
        Edit68,
        Button7,
        Button8,
        Button1,
        Edit64,
        // Tab 7
        ComboBox35,
        Edit47,
        Edit48,
        Edit49,
        Edit50,
        Edit51,
        Edit52,
        Edit53,
        Edit54,
        ComboBox36,
        // Tab 8
        Edit73,
        Edit74,
        Edit75,
        Edit76,
        Edit77,
        Edit78,
        // Side panel
        Button3,
        Button4,
        Button5,
        RadioButton1,
        RadioButton2,
    };
    // setTabOrder places its second widget right after its first, so the pairs have to be linked
    // from front to back. Another order could break up pairs already joined. Controls on hidden
    // pages are passed over when Tab is pressed, so one chain can cover the whole window.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The handlers are passed to RunHandler as callables, not called directly from the signals. The
// signals for buttons and lists are ones that setting a value from code does not emit, so filling
// the form from the record does not start these handlers.
void TForm1::Wire() {
    // CheckBox1 can use this helper too, being a QAbstractButton. Its clicked signal comes from a
    // click, not from setChecked.
    auto onClick = [this](QAbstractButton* button, void (TForm1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    onClick(Button3, &TForm1::Button3Click);
    onClick(Button4, &TForm1::Button4Click);
    onClick(Button5, &TForm1::Button5Click);
    onClick(Button1, &TForm1::Button1Click);
    onClick(Button6, &TForm1::Button6Click);
    onClick(Button7, &TForm1::Button7Click);
    onClick(Button8, &TForm1::Button8Click);
    onClick(CheckBox1, &TForm1::CheckBox1Click);

    connect(Timer1, &QTimer::timeout, this, [this] { RunHandler([this] { Timer1Timer(); }); });

    // activated is emitted when the user picks an item, even the one already selected, and not by
    // setCurrentIndex. currentIndexChanged would also fire when code moves the list, and would
    // miss a repeated pick.
    auto onChange = [this](QComboBox* list, void (TForm1::*handler)()) {
        connect(list, &QComboBox::activated, this,
                [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    onChange(ComboBox19, &TForm1::ComboBox19Change);
    onChange(ComboBox23, &TForm1::ComboBox23Change);
    onChange(ComboBox25, &TForm1::ComboBox25Change);
    onChange(ComboBox29, &TForm1::ComboBox29Change);
    onChange(ComboBox35, &TForm1::ComboBox35Change);
    // These three lists share one handler, which is told which list was used. ComboBox29 is not
    // among them, as it has a handler of its own above.
    for (QComboBox* list : {ComboBox27, ComboBox37, ComboBox38})
        connect(list, &QComboBox::activated, this,
                [this, list] { RunHandler([this, list] { ComboBox27Change(list); }); });

    // The casts of ComboBox19, ComboBox26 and ComboBox28 are unchecked and hold because BuildStage
    // and BuildDiscrete made these lists as NotifyingComboBox.
    auto* stageList = static_cast<NotifyingComboBox*>(ComboBox19);
    connect(stageList, &NotifyingComboBox::dropDown, this,
            [this] { RunHandler([this] { ComboBox19DropDown(); }); });
    WatchStageSteps(*this);
    connect(static_cast<NotifyingComboBox*>(ComboBox26), &NotifyingComboBox::mouseEnter, this,
            [this] { RunHandler([this] { ComboBox26MouseEnter(); }); });
    connect(static_cast<NotifyingComboBox*>(ComboBox28), &NotifyingComboBox::mouseEnter, this,
            [this] { RunHandler([this] { ComboBox28MouseEnter(); }); });

    // A page chosen by code only moves the buttons; the handler runs when the user picks another tab.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // Checking a button from code does not emit idClicked, so this cannot lead back into
        // SelectPageByUser. An index without a button, such as -1 for no page, gives null and is
        // ignored.
        if (QAbstractButton* button = tabButtons_->button(index)) button->setChecked(true);
    });
    connect(tabButtons_, &QButtonGroup::idClicked, this, &TForm1::SelectPageByUser);
}

// The tab buttons and the page keys in eventFilter both end up here. Choosing the page already
// shown, or an index out of range, does nothing, so PageControl1Change runs only when the user
// asks for a different page.
void TForm1::SelectPageByUser(int index) {
    if (index == PageControl1->currentIndex() || index < 0 || index >= PageControl1->count()) return;
    // The page is switched before the handler runs, so the handler finds the new page current. The
    // switch emits currentChanged, which also checks the matching button after a keyboard change.
    PageControl1->setCurrentIndex(index);
    RunHandler([this] { PageControl1Change(); });
}

// A key press reaches the tab widget when the focused control inside it has not used it. Returning
// true ends the event there; otherwise QTabWidget would act on Ctrl+Tab itself and change the page
// without running PageControl1Change.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PageControl1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            int step = 0;
            // Qt reports Tab with Shift held as Key_Backtab, so the key alone gives the direction
            // and Shift needs no test.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageDown) step = 1;
            if (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_PageUp) step = -1;
            if (step != 0) {
                const int count = PageControl1->count();
                // Adding `count` keeps the sum from going negative, as the remainder of a negative
                // number in C++ would too. With nine pages, stepping back from page 0 gives (0 - 1
                // + 9) % 9 = 8, and stepping forward from page 8 gives 18 % 9 = 0.
                SelectPageByUser((PageControl1->currentIndex() + step + count) % count);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
