// The main window of the configurator: every control of the nine tabs and the side panel.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include "app/FormWidgets.h"
#include "model/Record.h"

class ControllerPresence;
class OpenDocument;
class QButtonGroup;
class QFrame;
struct WindowControl;

// The two status pictures of a send: index 0 success, index 1 failure.
class TImageList {
public:
    const QPixmap& operator[](int index) const;
    int Count() const { return static_cast<int>(pictures_.size()); }

private:
    // Drawn when first asked for, at the first send: the window's start shows neither.
    mutable std::array<QPixmap, 2> pictures_;
};

// A list that reports when its drop-down is about to open and when the pointer enters it.
class NotifyingComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void dropDown();
    void mouseEnter();

protected:
    void enterEvent(QEnterEvent* event) override;
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Refills ComboBox19 with stages 1 to 8 and selects the first, as after the record's defaults.
    void ResetStageSelector();

    // Readies what the first picture of the window does not need: accessible names, file drops, the
    // controller's watch and the title's mark of changes. Runs by itself once the window is first
    // painted; a second call does nothing.
    void FinishStart();
    bool StartFinished() const { return startFinished_; }

    // Event handlers.
    void FormCreate();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Timer1Timer();
    void Button1Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void ComboBox19DropDown();
    void ComboBox19Change();
    void ComboBox23Change();
    void ComboBox25Change();
    void ComboBox27Change(QComboBox* sender);
    void ComboBox29Change();
    void ComboBox35Change();
    void ComboBox26MouseEnter();
    void ComboBox28MouseEnter();
    void PageControl1Change();
    void CheckBox1Click();

    // Tabs.
    QTabWidget* PageControl1;
    QWidget* Tab_ChanelT;
    QWidget* Tab_FStop;
    QWidget* Tab_Heater;
    QWidget* Tab_Disp;
    QWidget* Tab_Otbr;
    QWidget* Tab_Discr;
    QWidget* Tab_Press;
    QWidget* Tab_PID;
    QWidget* TabSheet1;

    // Groups; Panel6 is the side panel.
    QFrame *Panel1, *Panel2, *Panel3, *Panel4, *Panel5, *Panel6, *Panel7, *Panel8, *Panel9, *Panel10;
    QFrame *Panel11, *Panel12, *Panel13, *Panel14, *Panel15, *Panel16, *Panel17, *Panel18, *Panel19;
    QFrame *Panel20, *Panel21, *Panel22, *Panel23, *Panel24, *Panel25;

    // Tab 0: sensor identifiers of channels 1..8 (Edit2..Edit9), place names, channel lists.
    QPushButton* Button6;
    QLineEdit *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
    QComboBox* ComboBox9;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;
    QLineEdit *Edit10, *Edit11, *Edit12, *Edit13;
    QComboBox *ComboBox5, *ComboBox6, *ComboBox7, *ComboBox8;

    // Tab 1: stop set-points.
    QLineEdit *Edit14, *Edit15, *Edit16;
    QComboBox* ComboBox10;
    QLineEdit* Edit1;
    QComboBox* ComboBox11;
    QLineEdit *Edit17, *Edit18, *Edit69, *Edit70, *Edit71, *Edit72;
    QLabel *Label108, *Label109, *Label110, *Label111;

    // Tab 2: heater.
    QLineEdit *Edit21, *Edit22;
    QCheckBox* CheckBox1;
    QLineEdit *Edit55, *Edit56, *Edit57, *Edit58, *Edit59, *Edit60, *Edit61, *Edit62;
    QLineEdit* Edit20;
    QComboBox *ComboBox16, *ComboBox12, *ComboBox13, *ComboBox14;
    QLineEdit* Edit19;
    QComboBox* ComboBox15;

    // Tab 3: display.
    QComboBox *ComboBox17, *ComboBox18;

    // Tab 4: take-off stage.
    QComboBox* ComboBox19;
    QComboBox* ComboBox20;
    QLineEdit *Edit31, *Edit23, *Edit24, *Edit26, *Edit32, *Edit25;
    QComboBox *ComboBox22, *ComboBox21;
    QLineEdit *Edit27, *Edit28, *Edit29, *Edit30;
    QComboBox* ComboBox23;
    QLineEdit *Edit63, *Edit34, *Edit33;
    QComboBox *ComboBox25, *ComboBox24;
    QCheckBox* CheckBox2;

    // Tab 5: discrete outputs, inputs and the pump.
    QComboBox *ComboBox26, *ComboBox28;
    QLineEdit *Edit35, *Edit36, *Edit37, *Edit38;
    QLabel *Label104, *Label105, *Label106, *Label107;
    QComboBox *ComboBox27, *ComboBox29, *ComboBox37, *ComboBox38;
    QComboBox *ComboBox30, *ComboBox31, *ComboBox32;
    QLineEdit *Edit39, *Edit40;
    QCheckBox* CheckBox3;

    // Tab 6: pressure sensors and the calibration calculation.
    QComboBox* ComboBox34;
    QLineEdit *Edit41, *Edit42, *Edit43, *Edit44;
    QComboBox* ComboBox33;
    QLineEdit *Edit45, *Edit46;
    QCheckBox* CheckBox5;
    QLineEdit *Edit64, *Edit66, *Edit67, *Edit68;
    QPushButton *Button7, *Button8, *Button1;

    // Tab 7: PID.
    QComboBox* ComboBox35;
    QLineEdit *Edit47, *Edit48, *Edit49, *Edit50, *Edit51, *Edit52, *Edit53, *Edit54;
    QComboBox* ComboBox36;

    // Tab 8: WiFi and MQTT.
    QLineEdit *Edit73, *Edit74, *Edit75, *Edit76, *Edit77, *Edit78;

    // Side panel.
    QPushButton *Button3, *Button4, *Button5;
    QLabel* Image1;
    QRadioButton *RadioButton1, *RadioButton2;
    QLabel* Label118;
    // Whether the controller is plugged in, from the system's device notifications; Send ignores it.
    QLabel* LabelPresence;
    ControllerPresence* Presence1;

    TImageList ImageList1;
    QTimer* Timer1;

    // The file on show and whether the controls still hold what it held; the title says both.
    OpenDocument* Document = nullptr;

    // The widget a row of the window table made; nullptr for an unnamed caption.
    QWidget* ControlOf(const WindowControl& row) const;

    // The texts the calculation inputs show at start, with the regional separator; Button1 puts them back.
    void ShowCalcStartTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Asks before changes not saved would be lost with the window.
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SelectPageByUser(int index);
    // Every page's panels, captions and controls, from the window table.
    void BuildPages();
    template <class Widget> void Take(Widget*& member, const char* name);
    void BuildSidePanel();
    void BuildTabBar();
    void SetTabOrder();
    void Wire();
    // Runs a handler of a user's action; the title then says whether anything changed.
    void Handle(const std::function<void()>& handler);

    QButtonGroup* tabButtons_ = nullptr;
    bool startFinishing_ = false; // FinishStart is on its way
    bool startFinished_ = false;
};

extern MainWindow* Form1;
