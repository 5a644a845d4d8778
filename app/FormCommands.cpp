/*
 * Takes the whole window into the record and, on a refusal, leads the user to the control.
 * EditToData hands the refusal to ReportRefusal, which switches the stage if it must and leaves
 * the rest to ReportControl.
 */
#include "app/FormCommands.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTabWidget>

#include "app/FormWidgets.h"
#include "app/FromDataToEdit.h"
#include "app/Platform.h"
#include "convert/FormReader.h"
#include "convert/WindowTable.h"

namespace {

QComboBox* StageSelector(const QWidget& form) {
    return qobject_cast<QComboBox*>(WidgetOf(form, "ComboBox19"));
}

} // namespace

bool EditToData(QWidget& form, DeviceConfig_t& cfg) {
    const FormReading reading =
        ReadForm(FormValuesOf(form), StageSelector(form)->currentIndex(), DecimalSeparator(), cfg);
    ShowInForm(form, reading.corrections);
    if (reading.ok()) return true;
    ReportRefusal(form, reading.refusal);
    return false;
}

void ReportRefusal(QWidget& form, const Refusal& refusal) {
    const QString words = QString::fromStdString(refusal.words);
    // Returns before refusal.control is used, as there is no control to go to.
    if (!refusal) {
        CurrentPlatform().ShowError(&form, words);
        return;
    }
    QComboBox* stages = StageSelector(form);
    // Stages count from zero: a refusal for stage 4 while the selector is at 0 brings up the entry
    // "5".
    if (refusal.stage >= 0 && refusal.stage < StageCount && refusal.stage != stages->currentIndex()) {
        // the record holds the stage on show already: showing the other one loses nothing typed
        {
            // Keeps handlers of the selector from running on this change; StageToEdit below fills
            // the controls instead.
            const QSignalBlocker blocker(stages);
            stages->setCurrentIndex(refusal.stage);
        }
        StageToEdit(form, static_cast<uint8_t>(refusal.stage));
    }
    ReportControl(form, WidgetOf(form, refusal.control->name), words);
}

void ResetStageSelector(QWidget& form) {
    QComboBox* stages = StageSelector(form);
    // Covers the whole refill, since clear() and the first addItem already move the current index.
    const QSignalBlocker blocker(stages);
    stages->clear();
    for (int n = 1; n <= StageCount; ++n)
        stages->addItem(QString::number(n));
    stages->setCurrentIndex(0);
}

void ReportControl(QWidget& form, QWidget* control, const QString& explanation) {
    if (auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))) {
        for (int i = 0; i < pages->count(); ++i) {
            QWidget* page = pages->widget(i);
            // isAncestorOf is false for the widget itself, so a control that is the page needs its
            // own test.
            if (page == control || page->isAncestorOf(control)) {
                pages->setCurrentIndex(i);
                break;
            }
        }
    }
    // Comes after the page switch, because a control on a hidden page cannot take the focus at
    // once.
    control->setFocus(Qt::OtherFocusReason);
    CurrentPlatform().ErrorBeep();
    if (!explanation.isEmpty()) CurrentPlatform().ExplainControl(control, explanation);
}
