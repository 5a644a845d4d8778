// The pressure calibration and sensor-identifier tools of the window: their helpers outside MainWindow.
#pragma once

class QWidget;
class MainWindow;

// The two calibration values from the four calculation inputs, or the input that is not a number.
struct CalcInputs {
    float result1 = 0.0f; // at 3.3 V: pshi
    float result2 = 0.0f; // at 0.4125 V: pslo
    QWidget* failed = nullptr;
};

// Reads P1, P2, U1, U2 in that order, bounding each in its edit; throws FloatingPointError when
// the voltages are equal or a result leaves the single range.
CalcInputs ReadCalcInputs(MainWindow& form);
