// Taking the window into the record, and the Save command, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "app/EditToData.h"
#include "app/FileCommands.h"
#include "app/FormCommands.h"
#include "app/FormWidgets.h"
#include "app/FromDataToEdit.h"
#include "app/MainWindow.h"
#include "app/OpenDocument.h"
#include "app/Platform.h"
#include "convert/FormReader.h"
#include "convert/FormWriter.h"
#include "convert/NumberParse.h"

namespace {

// Answers every dialog at once: the save dialog with one fixed name, the question with Yes.
class QuietPlatform : public Platform {
public:
    QString path;
    void ErrorBeep() override {}
    void Beep() override {}
    bool AskYesNoWarning(QWidget*, const QString&) override { return true; }
    SaveChangesAnswer AskSaveChanges(QWidget*, const QString&) override { return SaveChangesAnswer::Discard; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&) override { return path; }
    QString GetOpenFileName(QWidget*, const QString&) override { return path; }
    void ShowError(QWidget*, const QString&) override {}
    void ExplainControl(QWidget*, const QString&) override {}
};

void BM_ConvertNumber(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertNumber(" -12,345e1 ", ",", 10, -150, 150));
}
BENCHMARK(BM_ConvertNumber);

void BM_EditToData(benchmark::State& state) {
    MainWindow form;
    for (auto _ : state)
        benchmark::DoNotOptimize(EditToData(form));
}
BENCHMARK(BM_EditToData);

// The form's rules alone, over values without widgets: what a web page's Save would take.
void BM_ReadFormValues(benchmark::State& state) {
    DeviceConfig_t shown = ProgramStartConfig();
    SetDefaults(shown);
    const FormValues form = ShowRecord(shown, 0, ",");
    DeviceConfig_t cfg = shown;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadForm(form, 0, ",", cfg).ok());
}
BENCHMARK(BM_ReadFormValues);

void BM_ShowRecord(benchmark::State& state) {
    DeviceConfig_t cfg = ProgramStartConfig();
    SetDefaults(cfg);
    for (auto _ : state)
        benchmark::DoNotOptimize(ShowRecord(cfg, 0, ","));
}
BENCHMARK(BM_ShowRecord);

// The window's read and show: widgets to values and back around the rules.
void BM_FormValuesOfWindow(benchmark::State& state) {
    MainWindow form;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormValuesOf(form));
}
BENCHMARK(BM_FormValuesOfWindow);

void BM_FromDataToEdit(benchmark::State& state) {
    MainWindow form;
    for (auto _ : state)
        FromDataToEdit(form);
}
BENCHMARK(BM_FromDataToEdit);

// Save before Open: Open reads the file that Save wrote.
void BM_SaveCommand(benchmark::State& state) {
    MainWindow form;
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveCommand(form));
}
BENCHMARK(BM_SaveCommand);

void BM_OpenCommand(benchmark::State& state) {
    MainWindow form;
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenCommand(form));
}
BENCHMARK(BM_OpenCommand);

// Paid on every keystroke and list choice: the controls compared with what the file held.
void BM_ChangeCheck(benchmark::State& state) {
    MainWindow form;
    form.Edit14->setText(QStringLiteral("1,0"));
    for (auto _ : state)
        benchmark::DoNotOptimize(form.Document->Changed());
}
BENCHMARK(BM_ChangeCheck);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir dir;
    QuietPlatform platform;
    platform.path = dir.filePath(QStringLiteral("bench.lcfg"));
    SetPlatform(&platform);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetPlatform(nullptr);
    return 0;
}
