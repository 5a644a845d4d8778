/*
 * Builds the main window and links its controls to rules that are run as free functions taking the
 * window. The constructor makes the page controls from a table, then the side panel, the tab
 * buttons and the tab order, and only then connects signals and fills the form, because each of
 * these steps uses widgets made before it. User actions reach the handlers through RunHandler;
 * those that may alter the record or its controls go through Handle, which also refreshes
 * Document. Work the first picture can do without is queued from the first paint event.
 */
#include "app/MainWindow.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QSessionManager>
#include <QStringList>
#include <QToolButton>

#include "app/Accessibility.h"
#include "app/Application.h"
#include "app/ControllerPresence.h"
#include "app/DependentControls.h"
#include "app/DesktopFiles.h"
#include "app/FormCommands.h"
#include "app/FromDataToEdit.h"
#include "app/OpenDocument.h"
#include "app/UnsavedChanges.h"
#include "convert/WindowTable.h"

// Null until code elsewhere assigns it; the constructor does not set it.
MainWindow* Form1 = nullptr;

namespace {

// The window is fixed at this size. With 702 for the pages, the side panel starts at x = 704 and
// is 818 - 704 - 2 = 112 wide.
constexpr int ClientWidth = 818;
constexpr int ClientHeight = 367;
constexpr int PagesWidth = 702;  // PageControl1 and its tab buttons; Panel6 takes the rest
// The second row of buttons starts at y = 2 + 25 = 27 and is 24 high, so it ends at 51, just above
// the pages.
constexpr int TabBarHeight = 52; // two rows of flat tab buttons
constexpr int RowHeight = 24;

// The parent owns the panel. The object name matters beyond debugging: it is what findChild and
// other lookups by name go by.
QFrame* MakePanel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    panel->setGeometry(x, y, w, h);
    return panel;
}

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

// A maxLength of zero or less leaves Qt's own default limit in place and connects nothing.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength, int x, int y, int w) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
        // Once a longer text from the record is cut back to the limit, the limit holds again.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, maxLength](const QString& text) {
            // setMaxLength cuts the text it finds, so the limit must not return while the text is
            // still too long. With a limit of 5 and a text of 8, deleting down to 6 changes
            // nothing; at 5 the limit is set again. textEdited comes from the user's typing, not
            // from setText.
            if (text.size() <= maxLength) edit->setMaxLength(maxLength);
        });
    }
    edit->setGeometry(x, y, w, RowHeight);
    return edit;
}

// Combo lets a caller ask for a subclass, such as NotifyingComboBox, and get the same setup. The
// items keep the order given, since the record's codes are indexes into them.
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

// The page is made without a parent because addTab gives it one, and with that an owner. Its index
// is the number of pages added before it.
QWidget* MakePage(QTabWidget* pages, const char* name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    pages->addTab(page, caption);
    return page;
}

// Leaves its own pen and brush set on the painter, so the caller must choose new ones before
// drawing on.
void DrawFace(QPainter& p, const QColor& skin) {
    p.setPen(QPen(QColor(90, 60, 0), 1));
    p.setBrush(skin);
    p.drawEllipse(QRectF(1.5, 1.5, 12.5, 12.5));
}

QPixmap SuccessPicture() {
    QPixmap pixmap(16, 16);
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
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From 200
    // over 140 degrees the arc ends at 340, so it runs along the bottom of the ellipse and curves
    // up at the ends.
    p.drawArc(QRectF(4.5, 6, 7, 5.5), 200 * 16, 140 * 16);
    return pixmap;
}

QPixmap FailurePicture() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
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
    // From 20 to 160 degrees the arc runs over the top of its ellipse, which turns the mouth down.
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

// The pictures are drawn on first use, not when the list is constructed, since a QPixmap needs a
// running GUI application. Both are made together, so testing the first is enough. Index 0 is the
// success picture and 1 the failure picture.
const QPixmap& TImageList::operator[](int index) const {
    if (pictures_[0].isNull()) pictures_ = {SuccessPicture(), FailurePicture()};
    return pictures_.at(static_cast<size_t>(index));
}

// The signal goes out before the base class opens the popup, so a directly connected handler can
// still change the items that are about to be shown.
void NotifyingComboBox::showPopup() {
    emit dropDown();
    QComboBox::showPopup();
}

void NotifyingComboBox::enterEvent(QEnterEvent* event) {
    emit mouseEnter();
    QComboBox::enterEvent(event);
}

// Naming the title bar parts one by one leaves out the maximize button, which fits a window whose
// size is fixed.
MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form1"));
    // Before any control: an interface made for a tab button stays as it was first made.
    InstallPageTabAccessibility();
    QFont windowFont(QStringLiteral("Times New Roman"));
    // A size in pixels keeps the text in step with the controls, whose places are also given in
    // pixels.
    windowFont.setPixelSize(15);
    windowFont.setBold(true);
    setFont(windowFont);
    setFixedSize(ClientWidth, ClientHeight);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, TabBarHeight, PagesWidth, ClientHeight - TabBarHeight);
    PageControl1->setDocumentMode(true);
    PageControl1->tabBar()->hide();
    // The pages are chosen with the tab buttons or Ctrl+Tab; Tab itself walks the controls only.
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    // A key press that the focused control does not use travels up to its parents, so the filter
    // sees it here before QTabWidget acts on it by itself.
    PageControl1->installEventFilter(this);

    // The order of these calls sets the page indexes, 0 to 8, which the tab buttons and PageShown
    // work with. The object names are what BuildPages finds the pages by.
    Tab_ChanelT = MakePage(PageControl1, "Tab_ChanelT", QStringLiteral("Каналы температуры"));
    Tab_FStop = MakePage(PageControl1, "Tab_FStop", QStringLiteral("Уставки останова"));
    Tab_Heater = MakePage(PageControl1, "Tab_Heater", QStringLiteral("Уставки нагревателя"));
    Tab_Disp = MakePage(PageControl1, "Tab_Disp", QStringLiteral("Дисплей"));
    Tab_Otbr = MakePage(PageControl1, "Tab_Otbr", QStringLiteral("Уставки отбора"));
    Tab_Discr = MakePage(PageControl1, "Tab_Discr", QStringLiteral("Дискр. вх и вых"));
    Tab_Press = MakePage(PageControl1, "Tab_Press", QStringLiteral("Давление"));
    Tab_PID = MakePage(PageControl1, "Tab_PID", QStringLiteral("ПИД"));
    TabSheet1 = MakePage(PageControl1, "TabSheet1", QStringLiteral("MQTT"));

    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    tahoma.setBold(true);
    Tab_ChanelT->setFont(tahoma);

    // The order is fixed: BuildTabBar reads the captions of the pages, and SetTabOrder needs both
    // the table's controls and the side panel's buttons.
    BuildPages();
    BuildSidePanel();
    BuildTabBar();
    SetTabOrder();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds, so five seconds. The timer is only prepared here, not started.
    Timer1->setInterval(5000);

    // Must exist before FormCreate, which calls it directly, and before any wired handler can run,
    // since Handle ends with a call to it.
    Document = new OpenDocument(*this);
    Wire();
    FormCreate();
}

MainWindow::~MainWindow() = default;

// Runs once: a second call returns at the flag, whether it comes from the queue or directly. That
// keeps a second FileDropOpener from being made.
void MainWindow::FinishStart() {
    if (startFinished_) return;
    startFinished_ = true;
    // A screen reader reads each control by the caption beside it, or by the name the table gives it.
    LinkCaptions(*this);
    NameControls(*this);
    // A .lcfg file dropped onto the window opens as Open would open it.
    setAcceptDrops(true);
    new FileDropOpener(*this);
    Presence1->StartWatching();
    Document->FollowEdits();
}

// startFinishing_ marks the work as queued and startFinished_ marks it as begun, so repeated
// paints before the queue is reached add no second call. The queued connection lets this paint
// finish first.
void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // What the first picture does not need waits until it is on screen.
    if (!startFinishing_) {
        startFinishing_ = true;
        QMetaObject::invokeMethod(this, &MainWindow::FinishStart, Qt::QueuedConnection);
    }
}

// The leading colons pick the free function; without them the name would mean this method and it
// would call itself without end.
void MainWindow::ResetStageSelector() {
    ::ResetStageSelector(*this);
}

// The handlers that keep the controls consistent are the form's rules, over this window's controls.
void MainWindow::ComboBox19DropDown() {
    StageListAboutToOpen(*this);
}
void MainWindow::ComboBox19Change() {
    StageChosen(*this);
}
void MainWindow::ComboBox23Change() {
    EndConditionChanged(*this);
}
void MainWindow::ComboBox25Change() {
    HeaterLevelChanged(*this);
}
// ComboBox37 and ComboBox38 share this handler; it always works on output 1's type list.
void MainWindow::ComboBox27Change(QComboBox*) {
    OutputTypeChanged(*this, 0);
}
// Outputs are counted from 0 here, so 1 stands for the second output.
void MainWindow::ComboBox29Change() {
    OutputTypeChanged(*this, 1);
}
void MainWindow::ComboBox35Change() {
    PidSourceChanged(*this);
}
void MainWindow::ComboBox26MouseEnter() {
    OutputListEntered(*this, "ComboBox26");
}
void MainWindow::ComboBox28MouseEnter() {
    OutputListEntered(*this, "ComboBox28");
}
// Reads the index from the control, so the page must already have been switched when this is
// called.
void MainWindow::PageControl1Change() {
    PageShown(*this, PageControl1->currentIndex());
}
void MainWindow::CheckBox1Click() {
    VoltmeterChecked(*this);
}

// The last step of construction. SetDefaults comes before FromDataToEdit, so that the controls are
// filled from the default values, and Document is told after both.
void MainWindow::FormCreate() {
    setWindowTitle(ProgramTitle);
    PageControl1->setCurrentIndex(0);
    SetDefaults();
    ResetStageSelector();
    FromDataToEdit(*this);
    Document->Took(std::nullopt);
}

// The answer starts as no, so if the handler ends without giving one, the window stays open. An
// ignored close event is what keeps a Qt window open.
void MainWindow::closeEvent(QCloseEvent* event) {
    bool mayClose = false;
    RunHandler([&] { mayClose = MayDropChanges(*this); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

// For handlers that may change what the document holds. Handlers that cannot, such as a pointer
// entering a list, call RunHandler directly and skip the refresh.
void MainWindow::Handle(const std::function<void()>& handler) {
    RunHandler(handler);
    // Handlers fill controls without their signals and may move the record.
    Document->Refresh();
}

namespace {

Qt::Alignment AlignmentOf(Alignment alignment) {
    switch (alignment) {
    case Alignment::Centre:
        return Qt::AlignCenter;
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Left:
        break;
    }
    // Left breaks out of the switch to here, so a value outside the enumeration is also aligned
    // left.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The length is passed because a string_view need not end in a zero byte.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The lists whose drop-down or pointer the window listens to.
bool Notifies(std::string_view name) {
    // Wire casts these three lists to NotifyingComboBox without a check, so this set must go on
    // covering every list that is cast there.
    return name == "ComboBox19" || name == "ComboBox26" || name == "ComboBox28";
}

// `heading`: the row made before, a caption above the control when it has the control's caption.
QWidget* MakeControl(QWidget* parent, const WindowControl& row, const WindowControl* heading) {
    // The copy adds the closing zero byte that the helpers' const char* parameters need. It lives
    // until the function returns, and the helpers turn it into a QString of their own.
    const QByteArray name = QByteArray(row.name.data(), static_cast<qsizetype>(row.name.size()));
    const Place& at = row.place;
    QStringList items;
    for (std::string_view item : row.items)
        items << Text(item);
    QWidget* made = nullptr;
    switch (row.kind) {
    // Panels and labels return at once, so a hint in their rows is not shown. The other kinds set
    // made and go on to the tool tip.
    case ControlKind::Panel:
        return MakePanel(parent, name.constData(), at.x, at.y, at.w, at.h);
    case ControlKind::Label: {
        QLabel* label =
            MakeLabel(parent, Text(row.caption), at.x, at.y, at.w, at.h, AlignmentOf(row.alignment));
        // Labels that only show a fixed caption may have no name in the table; they stay unnamed.
        if (!row.name.empty()) label->setObjectName(QString::fromLatin1(name));
        return label;
    }
    case ControlKind::Edit: {
        // The row's height is not passed on for edits, lists and check boxes; their helpers use
        // the common row height.
        QLineEdit* edit = MakeEdit(parent, name.constData(), row.maxLength, at.x, at.y, at.w);
        if (row.secret) edit->setEchoMode(QLineEdit::Password);
        made = edit;
        break;
    }
    case ControlKind::List:
    case ControlKind::TypedList: {
        const bool typed = row.kind == ControlKind::TypedList;
        made = Notifies(row.name)
                   ? MakeList<NotifyingComboBox>(parent, name.constData(), items, at.x, at.y, at.w, typed)
                   : MakeList(parent, name.constData(), items, at.x, at.y, at.w, typed);
        break;
    }
    case ControlKind::Check:
        // Under a heading of its own caption a check box has no text beside it.
        made = MakeCheck(parent, name.constData(),
                         heading && heading->kind == ControlKind::Label && heading->caption == row.caption
                             ? QString()
                             : Text(row.caption),
                         at.x, at.y, at.w);
        break;
    case ControlKind::Button:
        made = MakeButton(parent, name.constData(), Text(row.caption), at.x, at.y, at.w, at.h);
        break;
    }
    if (!row.hint.empty()) made->setToolTip(Text(row.hint));
    return made;
}

} // namespace

// The member becomes null if the table has no such row or if the widget is of another class.
// BuildPages must have called KeepRowWidgets first, because ControlOf looks the widget up among
// those kept.
template <class Widget> void MainWindow::Take(Widget*& member, const char* name) {
    // Just made from its row: taken from there, not searched for among some 300 children by name.
    const WindowControl* row = FindControl(name);
    member = row ? qobject_cast<Widget*>(ControlOf(*row)) : nullptr;
}

QWidget* MainWindow::ControlOf(const WindowControl& row) const {
    return RowWidget(*this, row);
}

// Makes the controls in one pass over the table. Each row names its parent, which must be a page
// or a panel from an earlier row; for any other name at() throws.
void MainWindow::BuildPages() {
    std::map<std::string_view, QWidget*> parents;
    for (const WindowTab& tab : WindowTabs())
        parents[tab.name] = findChild<QWidget*>(Text(tab.name));
    // Just the row directly before is passed as the heading, so a caption must stand immediately
    // ahead of its check box in the table to replace the check box's own text.
    const WindowControl* previous = nullptr;
    std::vector<QWidget*> made;
    // One entry is added per row, panels and unnamed labels included, so position i in made is the
    // widget of row i.
    made.reserve(WindowControls().size());
    for (const WindowControl& row : WindowControls()) {
        made.push_back(MakeControl(parents.at(row.place.parent), row, previous));
        // From here on, later rows can name this panel as their parent.
        if (row.kind == ControlKind::Panel) parents[row.name] = made.back();
        previous = &row;
    }
    KeepRowWidgets(*this, made);
// The macro passes the member and its spelling together: LIRV_TAKE(Edit2) becomes Take(Edit2,
// "Edit2"). A member must therefore be spelled exactly like its row in the table.
#define LIRV_TAKE(member) Take(member, #member)
    LIRV_TAKE(Panel1);
    LIRV_TAKE(Panel2);
    LIRV_TAKE(Panel3);
    LIRV_TAKE(Panel4);
    LIRV_TAKE(Panel5);
    LIRV_TAKE(Panel7);
    LIRV_TAKE(Panel8);
    LIRV_TAKE(Panel9);
    LIRV_TAKE(Panel10);
    LIRV_TAKE(Panel11);
    LIRV_TAKE(Panel12);
    LIRV_TAKE(Panel13);
    LIRV_TAKE(Panel14);
    LIRV_TAKE(Panel15);
    LIRV_TAKE(Panel16);
    LIRV_TAKE(Panel17);
    LIRV_TAKE(Panel18);
    LIRV_TAKE(Panel19);
    LIRV_TAKE(Panel20);
    LIRV_TAKE(Panel21);
    LIRV_TAKE(Panel22);
    LIRV_TAKE(Panel23);
    LIRV_TAKE(Panel24);
    LIRV_TAKE(Panel25);
    LIRV_TAKE(Button6);
    LIRV_TAKE(Edit2);
    LIRV_TAKE(Edit3);
    LIRV_TAKE(Edit4);
    LIRV_TAKE(Edit5);
    LIRV_TAKE(Edit6);
    LIRV_TAKE(Edit7);
    LIRV_TAKE(Edit8);
    LIRV_TAKE(Edit9);
    LIRV_TAKE(ComboBox9);
    LIRV_TAKE(ComboBox1);
    LIRV_TAKE(ComboBox2);
    LIRV_TAKE(ComboBox3);
    LIRV_TAKE(ComboBox4);
    LIRV_TAKE(Edit10);
    LIRV_TAKE(Edit11);
    LIRV_TAKE(Edit12);
    LIRV_TAKE(Edit13);
    LIRV_TAKE(ComboBox5);
    LIRV_TAKE(ComboBox6);
    LIRV_TAKE(ComboBox7);
    LIRV_TAKE(ComboBox8);
    LIRV_TAKE(Edit14);
    LIRV_TAKE(Edit15);
    LIRV_TAKE(Edit16);
    LIRV_TAKE(ComboBox10);
    LIRV_TAKE(Edit1);
    LIRV_TAKE(ComboBox11);
    LIRV_TAKE(Edit17);
    LIRV_TAKE(Edit18);
    LIRV_TAKE(Edit69);
    LIRV_TAKE(Edit70);
    LIRV_TAKE(Edit71);
    LIRV_TAKE(Edit72);
    LIRV_TAKE(Label108);
    LIRV_TAKE(Label109);
    LIRV_TAKE(Label110);
    LIRV_TAKE(Label111);
    LIRV_TAKE(Edit21);
    LIRV_TAKE(Edit22);
    LIRV_TAKE(CheckBox1);
    LIRV_TAKE(Edit55);
    LIRV_TAKE(Edit56);
    LIRV_TAKE(Edit57);
    LIRV_TAKE(Edit58);
    LIRV_TAKE(Edit59);
    LIRV_TAKE(Edit60);
    LIRV_TAKE(Edit61);
    LIRV_TAKE(Edit62);
    LIRV_TAKE(Edit20);
    LIRV_TAKE(ComboBox16);
    LIRV_TAKE(ComboBox12);
    LIRV_TAKE(ComboBox13);
    LIRV_TAKE(ComboBox14);
    LIRV_TAKE(Edit19);
    LIRV_TAKE(ComboBox15);
    LIRV_TAKE(ComboBox17);
    LIRV_TAKE(ComboBox18);
    LIRV_TAKE(ComboBox19);
    LIRV_TAKE(ComboBox20);
    LIRV_TAKE(Edit31);
    LIRV_TAKE(Edit23);
    LIRV_TAKE(Edit24);
    LIRV_TAKE(Edit26);
    LIRV_TAKE(Edit32);
    LIRV_TAKE(Edit25);
    LIRV_TAKE(ComboBox22);
    LIRV_TAKE(ComboBox21);
    LIRV_TAKE(Edit27);
    LIRV_TAKE(Edit28);
    LIRV_TAKE(Edit29);
    LIRV_TAKE(Edit30);
    LIRV_TAKE(ComboBox23);
    LIRV_TAKE(Edit63);
    LIRV_TAKE(Edit34);
    LIRV_TAKE(Edit33);
    LIRV_TAKE(ComboBox25);
    LIRV_TAKE(ComboBox24);
    LIRV_TAKE(CheckBox2);
    LIRV_TAKE(ComboBox26);
    LIRV_TAKE(ComboBox28);
    LIRV_TAKE(Edit35);
    LIRV_TAKE(Edit36);
    LIRV_TAKE(Edit37);
    LIRV_TAKE(Edit38);
    LIRV_TAKE(Label104);
    LIRV_TAKE(Label105);
    LIRV_TAKE(Label106);
    LIRV_TAKE(Label107);
    LIRV_TAKE(ComboBox27);
    LIRV_TAKE(ComboBox29);
    LIRV_TAKE(ComboBox37);
    LIRV_TAKE(ComboBox38);
    LIRV_TAKE(ComboBox30);
    LIRV_TAKE(ComboBox31);
    LIRV_TAKE(ComboBox32);
    LIRV_TAKE(Edit39);
    LIRV_TAKE(Edit40);
    LIRV_TAKE(CheckBox3);
    LIRV_TAKE(ComboBox34);
    LIRV_TAKE(Edit41);
    LIRV_TAKE(Edit42);
    LIRV_TAKE(Edit43);
    LIRV_TAKE(Edit44);
    LIRV_TAKE(ComboBox33);
    LIRV_TAKE(Edit45);
    LIRV_TAKE(Edit46);
    LIRV_TAKE(CheckBox5);
    LIRV_TAKE(Edit64);
    LIRV_TAKE(Edit66);
    LIRV_TAKE(Edit67);
    LIRV_TAKE(Edit68);
    LIRV_TAKE(Button7);
    LIRV_TAKE(Button8);
    LIRV_TAKE(Button1);
    LIRV_TAKE(ComboBox35);
    LIRV_TAKE(Edit47);
    LIRV_TAKE(Edit48);
    LIRV_TAKE(Edit49);
    LIRV_TAKE(Edit50);
    LIRV_TAKE(Edit51);
    LIRV_TAKE(Edit52);
    LIRV_TAKE(Edit53);
    LIRV_TAKE(Edit54);
    LIRV_TAKE(ComboBox36);
    LIRV_TAKE(Edit73);
    LIRV_TAKE(Edit74);
    LIRV_TAKE(Edit75);
    LIRV_TAKE(Edit76);
    LIRV_TAKE(Edit77);
    LIRV_TAKE(Edit78);
#undef LIRV_TAKE
    ShowCalcStartTexts();
}

void MainWindow::BuildSidePanel() {
    constexpr int x = PagesWidth + 2;
    constexpr int w = ClientWidth - x - 2;
    Panel6 = MakePanel(this, "Panel6", x, 2, w, ClientHeight - 4);
    // With a panel width of 112 this gives 100, a margin of 6 on each side.
    const int bw = w - 12;
    Button3 = MakeButton(Panel6, "Button3", QStringLiteral("Открыть"), 6, 10, bw, 30);
    Button4 = MakeButton(Panel6, "Button4", QStringLiteral("Сохранить"), 6, 48, bw, 30);
    // The keys every desktop program opens and saves with, named where the pointer rests on the button.
    for (auto [button, key] : {std::pair{Button3, Qt::Key_O}, std::pair{Button4, Qt::Key_S}}) {
        // Set after the text, because setting a button's text replaces its shortcut. The tool tip
        // comes last, as it reads both, giving for example "Открыть (Ctrl+O)".
        button->setShortcut(QKeySequence(Qt::CTRL | key));
        button->setToolTip(QStringLiteral("%1 (%2)").arg(
            button->text(), button->shortcut().toString(QKeySequence::NativeText)));
    }

    Image1 = new QLabel(Panel6);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry((w - 41) / 2, 96, 41, 37);
    // The pictures of TImageList are 16 by 16, so they are stretched to fill the label.
    Image1->setScaledContents(true);
    Image1->setAttribute(Qt::WA_TranslucentBackground);

    RadioButton1 = new QRadioButton(QStringLiteral("Всё"), Panel6);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(10, 150, bw, RowHeight);
    // Radio buttons with the same parent exclude each other by default, so these two need no
    // group, and one is chosen from the start.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Вкладку"), Panel6);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(10, 178, bw, RowHeight);

    Button5 = MakeButton(Panel6, "Button5", QStringLiteral("Отправить"), 6, 214, bw, 30);

    Label118 = new QLabel(Panel6);
    Label118->setObjectName(QStringLiteral("Label118"));
    Label118->setGeometry(2, 252, w - 4, RowHeight);
    Label118->setAlignment(Qt::AlignCenter);
    // The palette is copied, changed and set on this label alone, so the red does not spread to
    // the rest of the panel.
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
    // Replaces the single row height given by the helper: 56 pixels leave room for wrapped lines,
    // down to 358 in a panel 363 high.
    LabelPresence->setGeometry(2, 302, w - 4, 56);
    LabelPresence->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelPresence->setWordWrap(true);
    // Without this, QLabel guesses the format, and a text that looks like markup would be rendered
    // as such.
    LabelPresence->setTextFormat(Qt::PlainText);
    // The caption above already holds its own copy of the font, so it stays bold.
    small.setBold(false);
    LabelPresence->setFont(small);
    Presence1 = new ControllerPresence(this);
    auto show = [this](const Presence& presence) { LabelPresence->setText(PresenceText(presence)); };
    // The signal tells only of later changes, so the present state is shown once by hand. Watching
    // itself begins in FinishStart.
    show(Presence1->current());
    connect(Presence1, &ControllerPresence::changed, this, show);
}

void MainWindow::BuildTabBar() {
    // Nine captions do not fit one row at this font: flat buttons in two rows, as the tabs are drawn.
    tabButtons_ = new QButtonGroup(this);
    tabButtons_->setExclusive(true);
    // First index and end index of each row, the end not included: pages 0 to 4 above, 5 to 8
    // below. The ranges must cover all the pages, or a page would have no button.
    const int rows[2][2] = {{0, 5}, {5, 9}};
    for (int r = 0; r < 2; ++r) {
        int x = 2;
        for (int i = rows[r][0]; i < rows[r][1]; ++i) {
            auto* button = new PageTabButton(this);
            button->setObjectName(QStringLiteral("TabButton%1").arg(i));
            button->setText(PageControl1->tabText(i));
            button->setCheckable(true);
            button->setAutoRaise(true);
            // Clicking a tab button does not take the keyboard focus to the button.
            button->setFocusPolicy(Qt::NoFocus);
            // Each button is as wide as its caption plus 16. A caption of 60 pixels gives 76, and
            // the next button starts at 2 + 76 + 2 = 80.
            const int width = button->fontMetrics().horizontalAdvance(button->text()) + 16;
            button->setGeometry(x, 2 + r * 25, width, 24);
            x += width + 2;
            // The button's id is the page index, which lets Wire go from button to page and from
            // page to button without a table.
            tabButtons_->addButton(button, i);
        }
    }
    tabButtons_->button(0)->setChecked(true);
}

void MainWindow::SetTabOrder() {
    QList<QWidget*> order;
    for (const WindowControl* row : TabWalk())
        order << ControlOf(*row);
    // The side panel last, from every page.
    order << Button3 << Button4 << Button5 << RadioButton1 << RadioButton2;
    // Links neighbours in pairs: A, B, C becomes A to B, then B to C. The pairs must be set in
    // this order, since each call places the second widget after the first.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::Wire() {
    // clicked follows a user's click but not setChecked, so filling a check box from the record
    // does not run its handler.
    auto onClick = [this](QAbstractButton* button, void (MainWindow::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { Handle([this, handler] { (this->*handler)(); }); });
    };
    onClick(Button3, &MainWindow::Button3Click);
    onClick(Button4, &MainWindow::Button4Click);
    onClick(Button5, &MainWindow::Button5Click);
    onClick(Button1, &MainWindow::Button1Click);
    onClick(Button6, &MainWindow::Button6Click);
    onClick(Button7, &MainWindow::Button7Click);
    onClick(Button8, &MainWindow::Button8Click);
    onClick(CheckBox1, &MainWindow::CheckBox1Click);

    // The side panel's handlers are named, not called, here: they live with the commands they run.
    auto run = [this](void (MainWindow::*handler)()) {
        return [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); };
    };
    connect(Timer1, &QTimer::timeout, this, run(&MainWindow::Timer1Timer));

    // activated is sent when the user picks an item, even the one already chosen, and not when
    // code sets the index. Handlers can thus fill other lists without starting their handlers.
    auto onChange = [this](QComboBox* list, void (MainWindow::*handler)()) {
        connect(list, &QComboBox::activated, this,
                [this, handler] { Handle([this, handler] { (this->*handler)(); }); });
    };
    onChange(ComboBox19, &MainWindow::ComboBox19Change);
    onChange(ComboBox23, &MainWindow::ComboBox23Change);
    onChange(ComboBox25, &MainWindow::ComboBox25Change);
    onChange(ComboBox29, &MainWindow::ComboBox29Change);
    onChange(ComboBox35, &MainWindow::ComboBox35Change);
    // The list is captured by value, as the loop variable is gone by the time the user picks an
    // item.
    for (QComboBox* list : {ComboBox27, ComboBox37, ComboBox38})
        connect(list, &QComboBox::activated, this,
                [this, list] { Handle([this, list] { ComboBox27Change(list); }); });

    // Valid because MakeControl makes the lists named in Notifies as NotifyingComboBox.
    auto* stageList = static_cast<NotifyingComboBox*>(ComboBox19);
    connect(stageList, &NotifyingComboBox::dropDown, this,
            [this] { Handle([this] { ComboBox19DropDown(); }); });
    WatchStageSteps(*this);
    connect(static_cast<NotifyingComboBox*>(ComboBox26), &NotifyingComboBox::mouseEnter, this,
            [this] { RunHandler([this] { ComboBox26MouseEnter(); }); });
    connect(static_cast<NotifyingComboBox*>(ComboBox28), &NotifyingComboBox::mouseEnter, this,
            [this] { RunHandler([this] { ComboBox28MouseEnter(); }); });

    // A page chosen by code only moves the buttons; the handler runs when the user picks another tab.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // The index is -1 when no page is left, and the group then returns null. setChecked does
        // not send idClicked, so this cannot lead back into SelectPageByUser.
        if (QAbstractButton* button = tabButtons_->button(index)) button->setChecked(true);
    });
    connect(tabButtons_, &QButtonGroup::idClicked, this, &MainWindow::SelectPageByUser);

#if QT_CONFIG(sessionmanager)
    // Logging out: the changes are asked about where the session manager lets the window ask.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // With nothing changed, the session manager is neither asked for a turn nor held up.
        if (!Document->Changed()) return;
        const bool mayAsk = manager.allowsInteraction();
        // Unlike in closeEvent the answer starts as yes, so a handler that ends without one does
        // not stop the logout.
        bool mayEnd = true;
        RunHandler([&] { mayEnd = MayEndSession(*this, mayAsk); });
        // A granted interaction must be given back, so that other programs can ask their own
        // questions.
        if (mayAsk) manager.release();
        if (!mayEnd) manager.cancel();
    });
#endif
}

// Shared by the tab buttons and the keys. Picking the current page again does nothing, so its
// handler is not run twice. The page is switched first because PageControl1Change reads the
// current index.
void MainWindow::SelectPageByUser(int index) {
    if (index == PageControl1->currentIndex() || index < 0 || index >= PageControl1->count()) return;
    PageControl1->setCurrentIndex(index);
    RunHandler([this] { PageControl1Change(); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PageControl1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tests for Ctrl among the modifiers rather than for Ctrl alone, because Ctrl+Shift+Tab
        // arrives as Backtab with Shift still held.
        if (key->modifiers() & Qt::ControlModifier) {
            int step = 0;
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageDown) step = 1;
            if (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_PageUp) step = -1;
            if (step != 0) {
                const int count = PageControl1->count();
                // Adding count keeps the sum from going negative and the remainder wraps it. With
                // nine pages, back from 0 gives (0 - 1 + 9) % 9 = 8, and on from 8 gives 18 % 9 =
                // 0.
                SelectPageByUser((PageControl1->currentIndex() + step + count) % count);
                // Consumes the key, so that QTabWidget does not handle it as well and move on by
                // another page.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
