#include "app/FormCommands.h"

#include <QSignalBlocker>

#include "app/Lirv_config.h"
#include "app/Platform.h"
#include "convert/FormReader.h"
#include "convert/FormWidgets.h"
#include "convert/From_data_to_edit.h"
#include "convert/Window_table.h"

bool EditToData(TForm1& form, DeviceConfig_t& cfg) {
    const FormReading reading =
        ReadForm(FormValuesOf(form), form.ComboBox19->currentIndex(), DecimalSeparator(), cfg);
    ShowInForm(form, reading.corrections);
    if (reading.ok()) return true;
    ReportRefusal(form, reading.refusal);
    return false;
}

void ReportRefusal(TForm1& form, const Refusal& refusal) {
    const QString words = QString::fromStdString(refusal.words);
    if (!refusal) {
        CurrentPlatform().ShowError(&form, words);
        return;
    }
    if (refusal.stage >= 0 && refusal.stage < StageCount &&
        refusal.stage != form.ComboBox19->currentIndex()) {
        // the record holds the stage on show already: showing the other one loses nothing typed
        {
            const QSignalBlocker blocker(form.ComboBox19);
            form.ComboBox19->setCurrentIndex(refusal.stage);
        }
        StageToEdit(form, static_cast<uint8_t>(refusal.stage));
    }
    ReportControl(form, form.ControlOf(*refusal.control), words);
}

void ReportControl(TForm1& form, QWidget* control, const QString& explanation) {
    for (int i = 0; i < form.PageControl1->count(); ++i) {
        QWidget* page = form.PageControl1->widget(i);
        if (page == control || page->isAncestorOf(control)) {
            form.PageControl1->setCurrentIndex(i);
            break;
        }
    }
    control->setFocus(Qt::OtherFocusReason);
    CurrentPlatform().ErrorBeep();
    if (!explanation.isEmpty()) CurrentPlatform().ExplainControl(control, explanation);
}
