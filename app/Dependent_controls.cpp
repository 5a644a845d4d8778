#include "app/Dependent_controls.h"

#include <QEvent>
#include <QVariant>

#include "app/FormCommands.h"
#include "app/Lirv_config.h"
#include "convert/DependentRules.h"
#include "convert/FormWidgets.h"

namespace {

// The stage the tab showed when the user began to change the selection, by the way it began.
constexpr const char* StepFromProperty = "lirvStageStepFrom";
constexpr const char* DropFromProperty = "lirvStageDropFrom";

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

} // namespace

void WatchStageSteps(TForm1& form) {
    form.ComboBox19->installEventFilter(new StageStepWatcher(form.ComboBox19));
}

QString ChannelLocationHint(const TForm1& form, int position) {
    return QString::fromStdString(ChannelLocationHint(FormValuesOf(form), position, DeviceConfig));
}

void TForm1::ComboBox19DropDown() {
    ComboBox19->setProperty(StepFromProperty, QVariant());
    const int shown = ComboBox19->currentIndex();
    ComboBox19->setProperty(DropFromProperty, shown);
    const FormReading reading =
        StageListOpening(FormValuesOf(*this), shown, DecimalSeparator(), DeviceConfig);
    ShowInForm(*this, reading.corrections);
    if (!reading.ok()) ReportRefusal(*this, reading.refusal);
}

void TForm1::ComboBox19Change() {
    const int steppedFrom = TakeStageProperty(ComboBox19, StepFromProperty);
    const int droppedFrom = TakeStageProperty(ComboBox19, DropFromProperty);
    const FormReading outcome = StageSelected(FormValuesOf(*this), steppedFrom, droppedFrom,
                                              ComboBox19->currentIndex(), DecimalSeparator(), DeviceConfig);
    ShowInForm(*this, outcome.corrections);
    if (!outcome.ok()) ReportRefusal(*this, outcome.refusal);
}

void TForm1::ComboBox23Change() {
    ShowInForm(*this, EndConditionChosen(FormValuesOf(*this), ComboBox19->currentIndex(), DecimalSeparator(),
                                         DeviceConfig));
}

void TForm1::ComboBox25Change() {
    ShowInForm(*this, HeaterLevelChosen(FormValuesOf(*this)));
}

// ComboBox37 and ComboBox38 share this handler; it always works on output 1's type list.
void TForm1::ComboBox27Change(QComboBox*) {
    ShowInForm(*this, OutputTypeChosen(FormValuesOf(*this), 0));
}

void TForm1::ComboBox29Change() {
    ShowInForm(*this, OutputTypeChosen(FormValuesOf(*this), 1));
}

void TForm1::ComboBox35Change() {
    const FormReading reading = PidSourceChosen(FormValuesOf(*this), DecimalSeparator(), DeviceConfig);
    if (!reading.ok()) {
        PageControl1->setCurrentWidget(Tab_PID);
        ReportRefusal(*this, reading.refusal);
        return;
    }
    ShowInForm(*this, reading.corrections);
}

void TForm1::ComboBox26MouseEnter() {
    ShowInForm(*this, OutputChannelHint(FormValuesOf(*this), "ComboBox26", DeviceConfig));
}

void TForm1::ComboBox28MouseEnter() {
    ShowInForm(*this, OutputChannelHint(FormValuesOf(*this), "ComboBox28", DeviceConfig));
}

void TForm1::PageControl1Change() {
    if (PageControl1->currentIndex() != 1) return;
    ShowInForm(*this, StopTabCaptions(FormValuesOf(*this)));
}

void TForm1::CheckBox1Click() {
    ShowInForm(*this, VoltmeterCaption(FormValuesOf(*this)));
}
