#include "app/DependentControls.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QVariant>

#include "app/Accessibility.h"
#include "app/FormCommands.h"
#include "app/FormWidgets.h"
#include "app/OpenDocument.h"
#include "convert/DependentRules.h"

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

QComboBox* StageSelector(const QWidget& form) {
    return qobject_cast<QComboBox*>(WidgetOf(form, "ComboBox19"));
}

} // namespace

void WatchStageSteps(QWidget& form) {
    QComboBox* stages = StageSelector(form);
    stages->installEventFilter(new StageStepWatcher(stages));
}

QString ChannelLocationHint(const QWidget& form, int position) {
    return QString::fromStdString(ChannelLocationHint(FormValuesOf(form), position, DeviceConfig));
}

void StageListAboutToOpen(QWidget& form) {
    QComboBox* stages = StageSelector(form);
    stages->setProperty(StepFromProperty, QVariant());
    const int shown = stages->currentIndex();
    stages->setProperty(DropFromProperty, shown);
    const FormReading reading = StageListOpening(FormValuesOf(form), shown, DecimalSeparator(), DeviceConfig);
    ShowInForm(form, reading.corrections);
    if (!reading.ok()) ReportRefusal(form, reading.refusal);
}

void StageChosen(QWidget& form) {
    QComboBox* stages = StageSelector(form);
    const int steppedFrom = TakeStageProperty(stages, StepFromProperty);
    const int droppedFrom = TakeStageProperty(stages, DropFromProperty);
    const FormReading outcome = StageSelected(FormValuesOf(form), steppedFrom, droppedFrom,
                                              stages->currentIndex(), DecimalSeparator(), DeviceConfig);
    ShowInForm(form, outcome.corrections);
    if (!outcome.ok()) {
        ReportRefusal(form, outcome.refusal);
        return;
    }
    // Nothing to show: no stage was picked, or the one already on show.
    if (outcome.corrections.IsEmpty()) return;
    if (OpenDocument* document = DocumentOf(form)) document->StageShown();
}

void EndConditionChanged(QWidget& form) {
    ShowInForm(form, EndConditionChosen(FormValuesOf(form), StageSelector(form)->currentIndex(),
                                        DecimalSeparator(), DeviceConfig));
}

void HeaterLevelChanged(QWidget& form) {
    ShowInForm(form, HeaterLevelChosen(FormValuesOf(form)));
}

void OutputTypeChanged(QWidget& form, int output) {
    ShowInForm(form, OutputTypeChosen(FormValuesOf(form), output));
}

void PidSourceChanged(QWidget& form) {
    // a refusal brings the PID tab to the front and leaves the tab as it is
    const FormReading reading = PidSourceChosen(FormValuesOf(form), DecimalSeparator(), DeviceConfig);
    if (!reading.ok()) {
        ReportRefusal(form, reading.refusal);
        return;
    }
    ShowInForm(form, reading.corrections);
}

void OutputListEntered(QWidget& form, const char* list) {
    ShowInForm(form, OutputChannelHint(FormValuesOf(form), list, DeviceConfig));
}

void PageShown(QWidget& form, int page) {
    if (page != 1) return; // the stop set-points show the place names
    // As typed: a caption naming its set-point would take an "&" for a shortcut mark.
    const FormValues captions = StopTabCaptions(FormValuesOf(form));
    for (const auto& [name, caption] : captions.ByName())
        if (auto* label = form.findChild<QLabel*>(QString::fromStdString(name)))
            ShowTypedCaption(label, QString::fromStdString(caption.text));
}

void VoltmeterChecked(QWidget& form) {
    ShowInForm(form, VoltmeterCaption(FormValuesOf(form)));
}
