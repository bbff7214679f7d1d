// SPDX-License-Identifier: GPL-3.0-or-later
// The loaded window on Qt's offscreen platform: ShowBanks, one showChosenPatch, and the walk
// through GT 1 to 80 with the down-arrow key, the way a user holds the key down.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "app/output/PrintDialogs.h"
#include "app/output/SaveDialog.h"
#include "app/output/SaveFiles.h"
#include "app/output/SheetChoice.h"
#include "app/platform/Application.h"
#include "app/platform/OpenDialog.h"
#include "app/platform/UrlOpener.h"
#include "app/platform/UserNotice.h"
#include "app/window/MainWindow.h"
#include "app/window/PatchBrowser.h"
#include "app/window/PatchListBox.h"
#include "app/window/WindowServices.h"
#include "device/DriveDiscovery.h"
#include "sheets/FileSheets.h"
#include "sheets/PatchSheet.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace sheetlark;
using Clock = std::chrono::steady_clock;

class AcceptingDialog final : public OpenDialog {
public:
    explicit AcceptingDialog(QString file) : file_(std::move(file)) { }

protected:
    std::optional<QString> choose(QWidget*, const OpenRequest&) override { return file_; }

private:
    QString file_;
};

class NoBrowser final : public UrlOpener {
public:
    bool open(const QUrl&) override { return true; }
};

// Notes the paints of the widgets of one window.
class PaintWatch final : public QObject {
public:
    PaintWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    void Expect(const QObject* widget)
    {
        expected_ = widget;
        painted_ = false;
    }
    bool Painted() const { return painted_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver == expected_ && event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    const QObject* expected_ = nullptr;
    bool painted_ = false;
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "window_bench: %s\n", what);
    std::exit(1);
}

// The window after the user opened the sample card: lists filled, GT 1 on the pane, the GT list focused.
class LoadedWindow {
public:
    LoadedWindow()
        : effectsFile_(WriteCard(temp_.Path())), dialog_(QString::fromStdString(effectsFile_.string())),
          form_({drives_, dialog_, browser_, {choice_, save_, print_, notice_},
              QString::fromStdString((temp_.Path() / "sheetlark.conf").string()), {temp_.Path() / "store", {}}})
    {
        form_.show();
        if (!QTest::qWaitForWindowActive(&form_))
            Fail("the window never became active");
        form_.openEffectsFile();
        if (GT().count() != 80 || Pane().document()->isEmpty())
            Fail("the sample card did not load");
        FlushPaint();
    }

    MainWindow& Form() { return form_; }
    PatchListBox& GT() { return *form_.findChild<PatchListBox*>(QStringLiteral("ListBoxPatchGT")); }
    QPlainTextEdit& Pane() { return *form_.findChild<QPlainTextEdit*>(QStringLiteral("MemoPatch")); }

    // What the window does with a file's banks once it has read them: every list filled, GT 1 shown.
    void ShowBanks()
    {
        Browser().showBanks(banks_);
        ShowChosenPatch();
    }

    // What the window does when the browser says another patch was chosen.
    void ShowChosenPatch() { emit Browser().patchChosen(); }
    PatchBrowser& Browser() { return *form_.findChild<PatchBrowser*>(QStringLiteral("PageControl1")); }

    // Runs the event loop until the pane (or another widget that changed) has been painted again;
    // Qt paints from its event loop, all that changed in one go.
    void FlushPaint() { FlushPaintOf(Pane().viewport()); }

    void FlushPaintOf(const QWidget* widget)
    {
        paintWatch_.Expect(widget);
        QElapsedTimer waited;
        waited.start();
        while (!paintWatch_.Painted() && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!paintWatch_.Painted())
            Fail("the window was not repainted");
    }

    // The pane's text as it must read for GT patch n.
    QString ExpectedGtSheet(int patch) const
    {
        const PatchBanks banks = testing::SampleCardBanks();
        SongInfo song {};
        SongInfoHead head {};
        SongInfoFromBytes(testing::SongFileBytes(testing::kSampleSongName), head, song);
        const std::string fileName = effectsFile_.string();
        QStringList lines;
        for (const std::string& line :
            PatchSheetLines({0, patch, song, fileName}, banks[0][static_cast<std::size_t>(patch - 1)]))
            lines << QString::fromStdString(line);
        return lines.join(QLatin1Char('\n'));
    }

private:
    static std::filesystem::path WriteCard(const std::filesystem::path& root)
    {
        testing::WriteSampleCard(root);
        return root / "ROLAND" / "BR0" / "Effects3.br1";
    }

    testing::TempDir temp_;
    std::filesystem::path effectsFile_;
    NoDrives drives_;
    AcceptingDialog dialog_;
    NoBrowser browser_;
    ModalSheetChoice choice_;
    FileSaveDialog save_;
    QtPrintDialogs print_;
    MessageBoxNotice notice_;
    MainWindow form_;
    PatchBanks banks_ = testing::SampleCardBanks();
    PaintWatch paintWatch_;
};

LoadedWindow* window = nullptr;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_ShowBanks(benchmark::State& state)
{
    for (auto _ : state)
        window->ShowBanks();
}

// The same, with the repaint that follows it on screen.
void BM_ShowBanksPainted(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = Clock::now();
        window->ShowBanks();
        window->FlushPaint();
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
}

// The handler alone, on GT patches 1 to 80 in turn; the row is selected from code beforehand, which
// raises no handler.
void BM_ShowChosenPatch(benchmark::State& state)
{
    PatchListBox& list = window->GT();
    int row = 0;
    for (auto _ : state) {
        {
            const QSignalBlocker quiet(&list);
            list.setCurrentRow(row);
        }
        const auto start = Clock::now();
        window->ShowChosenPatch();
        state.SetIterationTime(Seconds(Clock::now() - start));
        row = (row + 1) % 80;
    }
}

// One iteration is one walk: the GT list has no current row, and 80 presses of the down-arrow key
// select GT 1, 2, ... 80 in turn, each showing its sheet. Per key, "click" is the key press as the
// window receives it (the list moves, showChosenPatch fills the pane); "key to paint" adds the key's
// release and the repaint of the window.
void BM_DownArrowWalk(benchmark::State& state)
{
    PatchListBox& list = window->GT();
    std::vector<double> clicks;
    std::vector<double> painted;
    std::vector<double> walks;
    for (auto _ : state) {
        {
            const QSignalBlocker quiet(&list);
            list.setCurrentIndex(QModelIndex());
            list.clearSelection();
            list.scrollToTop();
        }
        list.setFocus();
        window->FlushPaintOf(list.viewport());
        double walk = 0;
        for (int row = 0; row < 80; ++row) {
            // To the focused control, after the window's shortcuts had their say, as a key from the
            // keyboard goes; the QWindow overloads of QTest would also run the event loop.
            QWidget* focused = QApplication::focusWidget();
            const auto start = Clock::now();
            QTest::keyPress(focused, Qt::Key_Down);
            const auto pressed = Clock::now();
            QTest::keyRelease(focused, Qt::Key_Down);
            window->FlushPaint();
            const auto done = Clock::now();
            if (list.selectedRow() != row)
                Fail("the down-arrow key did not move to the next patch");
            clicks.push_back(Seconds(pressed - start));
            painted.push_back(Seconds(done - start));
            walk += Seconds(done - start);
        }
        walks.push_back(walk);
        state.SetIterationTime(walk);
    }
    if (window->Pane().toPlainText() != window->ExpectedGtSheet(80))
        Fail("the pane does not show GT 80 after the walk");
    state.counters["click_median_ms"] = Median(clicks) * 1e3;
    state.counters["click_worst_ms"] = *std::max_element(clicks.begin(), clicks.end()) * 1e3;
    state.counters["painted_median_ms"] = Median(painted) * 1e3;
    state.counters["painted_worst_ms"] = *std::max_element(painted.begin(), painted.end()) * 1e3;
    state.counters["walk_worst_ms"] = *std::max_element(walks.begin(), walks.end()) * 1e3;
    state.counters["clicks"] = static_cast<double>(clicks.size());
}

// Export PDF of all 130 sheets of the sample card: the sheets, the 130 pages painted, the PDF written
// whole into a temporary folder.
void BM_ExportPdfAll130(benchmark::State& state)
{
    const PatchBanks banks = testing::SampleCardBanks();
    SongInfo song {};
    const std::string name(testing::kSampleSongName);
    std::copy(name.begin(), name.end(), song.begin());
    const testing::TempDir temp;
    const std::string effectsFile = (temp.Path() / "BR0" / "Effects3.br1").string();
    const QString pdf = QString::fromStdString((temp.Path() / "BR0-sheets.pdf").string());
    for (auto _ : state) {
        const std::vector<FileSheet> sheets = FileSheets(EffectsFileView {banks, song, effectsFile});
        const SaveOutcome saved = SavePdfFile(pdf, QStringLiteral("Patch sheets"), sheets, effectsFile);
        if (saved.status != SaveOutcome::Status::Saved)
            Fail("the PDF was not written");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(temp.Path() / "BR0-sheets.pdf"));
}

} // namespace

int main(int argc, char** argv)
{
    // Headless; and the offscreen platform repaints as soon as asked instead of 5 ms later, so that the
    // walk measures the work of a key and not the platform's update interval.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    benchmark::Initialize(&argc, argv);
    Application application(argc, argv, [](const QString& message) {
        std::fprintf(stderr, "window_bench: exception in a handler: %s\n", qPrintable(message));
        std::exit(1);
    });
    Application::setApplicationName(QStringLiteral("Sheetlark"));
    LoadedWindow loaded;
    window = &loaded;

    benchmark::RegisterBenchmark("ShowBanks", BM_ShowBanks)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ShowBanks/Painted", BM_ShowBanksPainted)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("showChosenPatch/GT1to80", BM_ShowChosenPatch)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("showChosenPatch/DownArrowWalk", BM_DownArrowWalk)
        ->UseManualTime()
        ->Iterations(25)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ExportPdf/All130", BM_ExportPdfAll130)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window = nullptr;
    return 0;
}
