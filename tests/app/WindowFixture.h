// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include <QString>

#include "app/window/MainWindow.h"
#include "device/EffectsFile.h"
#include "device/SongInfo.h"
#include "tests/app/WindowDoubles.h"
#include "tests/support/Fixtures.h"

class QAction;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QWidget;

namespace sheetlark {
class PatchListBox;
}

namespace sheetlark::testing {

// The banks' indices, in the order of their tabs (effects_layout::kBankCaptions).
inline constexpr int kGT = 0;
inline constexpr int kMC = 1;
inline constexpr int kLN = 2;
inline constexpr int kMTK = 4;

// The song record as the window holds it after reading a song file with this name; nullopt for a
// folder without a song file (12 blanks, then what was there before: zeros in a fresh window).
SongInfo SongRecord(std::optional<std::string_view> name);

// The pane's text for one patch, as the sheets library writes it: what the window must show.
QString ExpectedSheet(const PatchBanks& banks, int bank, int number, const std::filesystem::path& effectsFile,
    std::optional<std::string_view> song);

// Writes Effects3.br1 (and SONGINF2.BR0 when a song is given) into folder; returns the effects file.
std::filesystem::path WriteEffectsFolder(
    const std::filesystem::path& folder, const PatchBanks& banks, std::optional<std::string_view> song);

// A window's parts, found by their objectNames as a user finds them by sight.
PatchListBox& PatchList(const QWidget& window, int bank);
QPlainTextEdit& SheetEditor(const QWidget& window);
QTabWidget& BankTabs(const QWidget& window);
QToolButton& ToolButton(const QWidget& window, const char* objectName);
QAction& WindowAction(const QWidget& window, const char* objectName);
QString StatusText(const QWidget& window);
// What the message bar above the sheet says; empty while it is hidden.
QString MessageBarText(const QWidget& window);

// A shown, active main window whose temporary folder is a drive labelled "MYCARD"; the first
// activation's scan has run (and found no Micro BR card).
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The services of a window of this test: its drives and doubles, its settings and snapshots.
    WindowServices Services();

    // The user presses Open and the dialog answers with path.
    void OpenAccepting(const std::filesystem::path& path);
    void OpenCancelling();

    PatchListBox& List(int bank) const;
    void ClickRow(PatchListBox& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void ClickTab(int index);
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QString Pane() const;
    QPlainTextEdit& Editor() const;
    QTabWidget& Tabs() const;
    QToolButton& Button(const char* objectName) const;
    QString Status() const;

    TempDir temp;
    std::unique_ptr<FakeDrives> drives;
    WindowDoubles doubles {temp.Path()};
    ResponderOpenDialog& dialog = doubles.dialog;
    RecordingUrlOpener& browser = doubles.browser;
    ResponderSheetChoice& choice = doubles.choice;
    ResponderSaveDialog& save = doubles.save;
    PdfPrintDialogs& print = doubles.print;
    RecordingNotice& notice = doubles.notice;
    std::unique_ptr<MainWindow> window;
};

} // namespace sheetlark::testing
