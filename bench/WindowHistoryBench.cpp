// SPDX-License-Identifier: GPL-3.0-or-later
// The window's History of one patch in a store of 1000 snapshots of one card, each differing from the
// one before in a few patches: from the patch chosen in the list to its versions shown in the panel,
// the store read on the panel's worker thread. Owners who snapshot at every plug-in collect that many.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>

#include "app/output/PrintDialogs.h"
#include "app/output/SaveDialog.h"
#include "app/output/SheetChoice.h"
#include "app/platform/Application.h"
#include "app/platform/OpenDialog.h"
#include "app/platform/UrlOpener.h"
#include "app/platform/UserNotice.h"
#include "app/snapshots/HistoryPanel.h"
#include "app/window/MainWindow.h"
#include "app/window/PatchBrowser.h"
#include "app/window/PatchListBox.h"
#include "app/window/WindowServices.h"
#include "archive/CardIdentity.h"
#include "device/DriveDiscovery.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace sheetlark;
namespace fs = std::filesystem;

constexpr int kSnapshots = 1000;
constexpr int kPatchesChangedEach = 3;
// Words of a COSM GTR AMP record that the sheet shows (the preamp's gain and volume).
constexpr int kChangedWords[] = {17, 18};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "history_bench: %s\n", what);
    std::exit(1);
}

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

// The store's own layout, <root>/<card>/<stamp>/Effects3.br1, one snapshot an hour; snapshots kept
// this way, without snapshot.info, are dated by their folder's name. Each changes the next few GT
// patches of the one before, so that GT 3 changes in one snapshot of about 27.
void WriteStore(const fs::path& root, const std::string& card)
{
    PatchBanks banks = testing::SampleCardBanks();
    for (int snapshot = 0; snapshot < kSnapshots; ++snapshot) {
        for (int change = 0; change < kPatchesChangedEach; ++change) {
            const std::size_t patch = static_cast<std::size_t>(snapshot * kPatchesChangedEach + change) % 80;
            const int word = kChangedWords[static_cast<std::size_t>(snapshot % 2)];
            testing::SetWord(banks[0][patch], word, (snapshot + change) % 100);
        }
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2026-%02d-%02d_%02d-00-00", 1 + snapshot / (24 * 28),
            1 + snapshot / 24 % 28, snapshot % 24);
        const fs::path folder = root / card / stamp;
        fs::create_directories(folder);
        testing::WriteFile(folder / "Effects3.br1", testing::EffectsFileBytes(banks));
    }
}

class HistoryWindow {
public:
    HistoryWindow()
        : card_(temp_.Path() / "card/ROLAND/BR0"), dialog_(QString::fromStdString((card_ / "Effects3.br1").string())),
          form_({drives_, dialog_, browser_, {choice_, save_, print_, notice_},
              QString::fromStdString((temp_.Path() / "sheetlark.conf").string()), {temp_.Path() / "store", {}}})
    {
        fs::create_directories(card_);
        testing::WriteFile(card_ / "Effects3.br1", testing::EffectsFileBytes(testing::SampleCardBanks()));
        // With no drives, the card's snapshots are kept under its folder's name and path digest.
        WriteStore(temp_.Path() / "store", CardKeyOf((card_ / "Effects3.br1").string(), drives_));
        form_.show();
        if (!QTest::qWaitForWindowActive(&form_))
            Fail("the window never became active");
        form_.openEffectsFile();
        form_.findChild<QAction*>(QStringLiteral("ActionHistory"))->trigger();
        panel_ = form_.findChild<HistoryPanel*>(QStringLiteral("HistoryPanel"));
        QObject::connect(panel_, &HistoryPanel::historyShown, [this] { shown_ = true; });
    }

    // Chooses a GT patch as the list does, and runs the event loop until its history is shown.
    int ShowHistoryOf(int row)
    {
        auto& list = *form_.findChild<PatchListBox*>(QStringLiteral("ListBoxPatchGT"));
        {
            const QSignalBlocker quiet(&list);
            list.setCurrentRow(row);
        }
        shown_ = false;
        emit form_.findChild<PatchBrowser*>(QStringLiteral("PageControl1"))->patchChosen();
        QElapsedTimer waited;
        waited.start();
        while (!shown_ && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (!shown_)
            Fail("the history was never shown");
        return form_.findChild<QListWidget*>(QStringLiteral("HistoryList"))->count();
    }

private:
    testing::TempDir temp_;
    fs::path card_;
    NoDrives drives_;
    AcceptingDialog dialog_;
    NoBrowser browser_;
    ModalSheetChoice choice_;
    FileSaveDialog save_;
    QtPrintDialogs print_;
    MessageBoxNotice notice_;
    MainWindow form_;
    HistoryPanel* panel_ = nullptr;
    bool shown_ = false;
};

HistoryWindow* window = nullptr;

// GT 3 and GT 4 in turn, so that each iteration reads the store for a patch other than the last.
void BM_HistoryOfOnePatch(benchmark::State& state)
{
    int row = 2;
    int versions = 0;
    for (auto _ : state) {
        versions = window->ShowHistoryOf(row);
        row = row == 2 ? 3 : 2;
    }
    state.counters["snapshots"] = kSnapshots;
    state.counters["versions"] = versions;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    Application application(argc, argv, [](const QString& message) {
        std::fprintf(stderr, "history_bench: exception in a handler: %s\n", qPrintable(message));
        std::exit(1);
    });
    HistoryWindow loaded;
    window = &loaded;
    // The worker thread reads the store: its CPU time counts with the GUI thread's.
    benchmark::RegisterBenchmark("History/OnePatchOf1000Snapshots", BM_HistoryOfOnePatch)
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window = nullptr;
    return 0;
}
