/*
 * Works out two pressure calibration values from four typed inputs, fills those inputs with start
 * values, and checks the sensor identifiers. Two buttons share one calculation and differ just in
 * the edits that receive the results. The inputs are read and bounded first, and results are shown
 * only when all four are numbers. Numbers are written and read with the same regional decimal
 * separator.
 */
#include "app/CalcTools.h"

#include <optional>
#include <string>

#include <QLocale>

#include "app/MainWindow.h"
#include "app/Platform.h"
#include "convert/NumberParse.h"
#include "convert/PressureCalc.h"
#include "model/SensorId.h"

namespace {

std::string Separator() {
    return QLocale().decimalPoint().toStdString();
}

// A fixed text of the calculation with the regional decimal separator, so that it reads back.
QString CalcText(const char* whole, const char* fraction) {
    return QString::fromLatin1(whole) + QLocale().decimalPoint() + QString::fromLatin1(fraction);
}

// Reads one input and bounds it to [0, upper]; false when its text is not a number.
bool ReadBounded(QLineEdit* edit, float upper, const QString& upperText, float& value) {
    const std::optional<double> number = ParseDecimal(edit->text().toStdString(), Separator());
    if (!number) return false;
    const CalcBounded bounded = BoundCalcInput(ToSingle(*number), upper);
    // The edit then shows the value the calculation uses: a pressure over its bound becomes "650".
    // A value within bounds stays as typed.
    if (bounded.bound == CalcBound::Upper) SetEditText(edit, upperText);
    if (bounded.bound == CalcBound::Zero) SetEditText(edit, QStringLiteral("0"));
    value = bounded.value;
    return true;
}

void Calculate(MainWindow& form, QLineEdit* resultAtTop, QLineEdit* resultAt512) {
    const CalcInputs outcome = ReadCalcInputs(form);
    // On a bad input the earlier results stay on show and the focus goes to the edit to correct.
    if (outcome.failed) {
        outcome.failed->setFocus();
        CurrentPlatform().ErrorBeep();
        return;
    }
    SetEditText(resultAtTop, QString::fromStdString(CalcResultText(outcome.result1, Separator())));
    SetEditText(resultAt512, QString::fromStdString(CalcResultText(outcome.result2, Separator())));
}

} // namespace

CalcInputs ReadCalcInputs(MainWindow& form) {
    const QString pressureMax = QStringLiteral("650");
    const QString voltageMax = CalcText("5", "500");
    float p1 = 0, p2 = 0, u1 = 0, u2 = 0;
    CalcInputs outcome;
    // upperText and value refer to the locals above, so reading through the table fills p1 to u2.
    struct Input {
        QLineEdit* edit;
        float upper;
        const QString& upperText;
        float& value;
    };
    const Input inputs[] = {
        {form.Edit64, CalcPressureMax, pressureMax, p1},
        {form.Edit66, CalcPressureMax, pressureMax, p2},
        {form.Edit67, CalcVoltageMax, voltageMax, u1},
        {form.Edit68, CalcVoltageMax, voltageMax, u2},
    };
    for (const Input& input : inputs) {
        if (!ReadBounded(input.edit, input.upper, input.upperText, input.value)) {
            // Stops at the first input that is not a number: later edits are left untouched, while
            // earlier ones may already have been bounded.
            outcome.failed = input.edit;
            return outcome;
        }
    }
    // Voltages come before pressures here, unlike in the table above.
    outcome.result1 = InterpolatePressure(u1, u2, p1, p2, CalcVoltageTop);
    outcome.result2 = InterpolatePressure(u1, u2, p1, p2, CalcVoltage512);
    return outcome;
}

void MainWindow::Button7Click() {
    Calculate(*this, Edit41, Edit42);
}

void MainWindow::Button8Click() {
    Calculate(*this, Edit45, Edit46);
}

void MainWindow::Button1Click() {
    ShowCalcStartTexts();
}

void MainWindow::ShowCalcStartTexts() {
    SetEditText(Edit64, CalcText("10", "00"));
    SetEditText(Edit66, CalcText("0", "00"));
    SetEditText(Edit67, CalcText("4", "700"));
    SetEditText(Edit68, CalcText("0", "200"));
}

void MainWindow::Button6Click() {
    // Position is the channel: Edit2 goes with romx[0], Edit9 with romx[7]. The array needs an
    // entry for each of the ChannelCount channels.
    QLineEdit* const edits[] = {Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
    for (int channel = ChannelCount - 1; channel >= 0; --channel) {
        QLineEdit* edit = edits[channel];
        // A text that is not accepted is replaced by the placeholder, and the loop goes on with
        // the other channels.
        if (!SensorIdFromText(edit->text().toStdString(), DeviceConfig.BTCH.romx[channel]))
            SetEditText(edit, QString::fromLatin1(PlaceholderSensorIdText.data(),
                                                  static_cast<qsizetype>(PlaceholderSensorIdText.size())));
    }
}
