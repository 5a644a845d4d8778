#include "app/Dependent_controls.h"

#include <QEvent>
#include <QLocale>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVariant>

#include "app/Accessibility.h"
#include "app/Lirv_config.h"
#include "app/Open_document.h"
#include "app/Platform.h"
#include "convert/Cp1251.h"
#include "convert/Edit_to_data.h"
#include "convert/From_data_to_edit.h"
#include "convert/NumberText.h"

namespace {

// The stage the tab showed when the user began to change the selection, by the way it began.
constexpr const char* StepFromProperty = "lirvStageStepFrom";
constexpr const char* DropFromProperty = "lirvStageDropFrom";

const QString ClosedMark = QStringLiteral("\"з\"");
const QString OpenMark = QStringLiteral("\"р\"");

class StageStepWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel) {
            auto* list = static_cast<QComboBox*>(watched);
            list->setProperty(DropFromProperty, QVariant());
            list->setProperty(StepFromProperty, list->currentIndex());
        }
        return false;
    }
};

// Takes the recorded start of a change off the list; -1 when there is none.
int TakeStageProperty(QComboBox* list, const char* name) {
    const QVariant value = list->property(name);
    list->setProperty(name, QVariant());
    return value.isValid() ? value.toInt() : -1;
}

bool IsStage(int index) {
    return index >= 0 && index < StageCount;
}

void ReportBadControl(QWidget* control) {
    control->setFocus();
    CurrentPlatform().ErrorBeep();
}

std::string Separator() {
    return QLocale().decimalPoint().toStdString();
}

// Edit63's text for end condition `position` of `stage`.
QString EndConditionText(const BOTx_t& stage, int position) {
    switch (position) {
    case 0:
        return QString::fromStdString(IntegerText(stage.opct));
    case 1:
        return QString::fromStdString(IntegerText(stage.optm));
    case 2:
        return QString::fromStdString(TenthsText(stage.optk, Separator()));
    case 3:
        return QString::fromStdString(TenthsText(stage.opcg, Separator()));
    case 4:
        return QString::fromStdString(IntegerText(stage.opdi));
    case 5:
        return QString::fromStdString(IntegerText(stage.opsd));
    default:
        return QString();
    }
}

// Only one output may be of an "о" type: the other output's list drops its "о", keeping the contact.
void KeepOneOpenCollectorType(QComboBox* changed, QComboBox* other) {
    if (changed->currentIndex() >= 2 && other->currentIndex() >= 2) {
        const QSignalBlocker blocker(other);
        other->setCurrentIndex(other->currentIndex() - 2);
    }
}

// Normally open (0, 2): the switch-on label shows the closed mark; normally closed (1, 3): the open one.
void ShowContactMarks(const QComboBox* type, QLabel* switchOn, QLabel* switchOff) {
    const int position = type->currentIndex();
    if (position == 0 || position == 2) {
        switchOn->setText(ClosedMark);
        switchOff->setText(OpenMark);
    } else if (position == 1 || position == 3) {
        switchOn->setText(OpenMark);
        switchOff->setText(ClosedMark);
    }
}

// A tool tip renders what looks like markup; a place name must show as the characters it holds.
QString PlainToolTip(const QString& hint) {
    return Qt::mightBeRichText(hint) ? Qt::convertFromPlainText(hint, Qt::WhiteSpacePre) : hint;
}

} // namespace

void WatchStageSteps(TForm1& form) {
    form.ComboBox19->installEventFilter(new StageStepWatcher(form.ComboBox19));
}

QString ChannelLocationHint(const TForm1& form, int position) {
    if (form.ComboBox4->currentIndex() == position) return QStringLiteral("Температура куба");
    if (form.ComboBox3->currentIndex() == position) return QStringLiteral("Температура низа царги");
    if (form.ComboBox2->currentIndex() == position) return QStringLiteral("Температура верха царги");
    if (form.ComboBox1->currentIndex() == position) return QStringLiteral("Температура дефлегматора");
    const QComboBox* places[] = {form.ComboBox5, form.ComboBox6, form.ComboBox7, form.ComboBox8};
    const uint8_t* names[] = {DeviceConfig.BTCH.nma1, DeviceConfig.BTCH.nma2, DeviceConfig.BTCH.nma3,
                              DeviceConfig.BTCH.nma4};
    for (int i = 0; i < 4; ++i)
        if (places[i]->currentIndex() == position)
            return QString::fromStdString(Cp1251FieldToUtf8(names[i], NameWidth));
    return QStringLiteral("нет");
}

void TForm1::ComboBox19DropDown() {
    ComboBox19->setProperty(StepFromProperty, QVariant());
    const int shown = ComboBox19->currentIndex();
    ComboBox19->setProperty(DropFromProperty, shown);
    if (!IsStage(shown)) return;
    if (QWidget* bad = EditToStage(*this, static_cast<uint8_t>(shown))) ReportBadControl(bad);
}

void TForm1::ComboBox19Change() {
    const int steppedFrom = TakeStageProperty(ComboBox19, StepFromProperty);
    const int droppedFrom = TakeStageProperty(ComboBox19, DropFromProperty);
    const int selected = ComboBox19->currentIndex();
    if (!IsStage(selected)) return;
    // Picking the stage already shown from the list is no change: the tab keeps what was typed.
    if (droppedFrom == selected) return;
    if (IsStage(steppedFrom) && steppedFrom != selected) {
        // Stepped by keyboard or wheel: store the shown stage first, as opening the list does.
        if (QWidget* bad = EditToStage(*this, static_cast<uint8_t>(steppedFrom))) {
            {
                const QSignalBlocker blocker(ComboBox19);
                ComboBox19->setCurrentIndex(steppedFrom);
            }
            ReportBadControl(bad);
            return;
        }
    }
    StageToEdit(*this, static_cast<uint8_t>(selected));
    Document->StageShown();
}

void TForm1::ComboBox23Change() {
    const int stage = ComboBox19->currentIndex();
    if (!IsStage(stage)) return;
    BOTx_t& record = DeviceConfig.BOTx[stage];
    const int position = ComboBox23->currentIndex();
    record.omeo = static_cast<uint32_t>(position);
    SetEditText(Edit63, EndConditionText(record, position));
}

void TForm1::ComboBox25Change() {
    const int position = ComboBox25->currentIndex();
    if (position == 0 || position == 9) {
        const QSignalBlocker blocker(ComboBox24);
        ComboBox24->setCurrentIndex(0);
        ComboBox24->setEnabled(false);
    } else {
        ComboBox24->setEnabled(true);
    }
}

// ComboBox37 and ComboBox38 share this handler; it always works on output 1's type list.
void TForm1::ComboBox27Change(QComboBox*) {
    KeepOneOpenCollectorType(ComboBox27, ComboBox29);
    ShowContactMarks(ComboBox27, Label104, Label105);
}

void TForm1::ComboBox29Change() {
    KeepOneOpenCollectorType(ComboBox29, ComboBox27);
    ShowContactMarks(ComboBox29, Label106, Label107);
}

void TForm1::ComboBox35Change() {
    if (QWidget* bad = EditToPid(*this)) {
        PageControl1->setCurrentWidget(Tab_PID);
        ReportBadControl(bad);
        return;
    }
    PidToEdit(*this);
}

void TForm1::ComboBox26MouseEnter() {
    const QString hint26 = ChannelLocationHint(*this, ComboBox26->currentIndex());
    ComboBox26->setToolTip(PlainToolTip(hint26));
    // A screen reader reads the description as it stands, so it gets the hint itself, not its markup.
    ComboBox26->setAccessibleDescription(hint26);
}

void TForm1::ComboBox28MouseEnter() {
    const QString hint28 = ChannelLocationHint(*this, ComboBox28->currentIndex());
    ComboBox28->setToolTip(PlainToolTip(hint28));
    ComboBox28->setAccessibleDescription(hint28);
}

void TForm1::PageControl1Change() {
    if (PageControl1->currentIndex() != 1) return;
    const QLineEdit* names[] = {Edit10, Edit11, Edit12, Edit13};
    QLabel* labels[] = {Label108, Label109, Label110, Label111};
    for (int i = 0; i < 4; ++i)
        ShowTypedCaption(labels[i], names[i]->text() + QStringLiteral(", C >"));
}

void TForm1::CheckBox1Click() {
    Label118->setText(CheckBox1->isChecked() ? QStringLiteral("Коэф.вольт-ра") : QString());
}
