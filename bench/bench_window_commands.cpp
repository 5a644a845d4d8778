// Taking the window into the record, and the Save command, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "app/File_commands.h"
#include "app/Lirv_config.h"
#include "app/Open_document.h"
#include "app/Platform.h"
#include "convert/Edit_to_data.h"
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
    TForm1 form;
    for (auto _ : state)
        benchmark::DoNotOptimize(EditToData(form));
}
BENCHMARK(BM_EditToData);

// Save before Open: Open reads the file that Save wrote.
void BM_SaveCommand(benchmark::State& state) {
    TForm1 form;
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveCommand(form));
}
BENCHMARK(BM_SaveCommand);

void BM_OpenCommand(benchmark::State& state) {
    TForm1 form;
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenCommand(form));
}
BENCHMARK(BM_OpenCommand);

// Paid on every keystroke and list choice: the controls compared with what the file held.
void BM_ChangeCheck(benchmark::State& state) {
    TForm1 form;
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
