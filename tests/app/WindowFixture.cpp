// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/WindowFixture.h"

#include <algorithm>
#include <stdexcept>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/window/PatchListBox.h"
#include "app/window/SimpleStatusBar.h"
#include "device/CardFiles.h"
#include "sheets/PatchSheet.h"

namespace sheetlark::testing {

namespace fs = std::filesystem;

namespace {

template <typename Widget> Widget& Found(const QWidget& window, const QString& objectName)
{
    auto* found = window.findChild<Widget*>(objectName);
    if (!found)
        throw std::logic_error("the window has no " + objectName.toStdString());
    return *found;
}

} // namespace

SongInfo SongRecord(std::optional<std::string_view> name)
{
    SongInfo record {};
    if (!name) {
        std::fill_n(record.begin(), song_layout::kBlankedBytes, std::uint8_t {' '});
        return record;
    }
    const Bytes file = SongFileBytes(*name);
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(song_layout::kHeadSize), record.size(), record.begin());
    return record;
}

QString ExpectedSheet(
    const PatchBanks& banks, int bank, int number, const fs::path& effectsFile, std::optional<std::string_view> song)
{
    const SongInfo record = SongRecord(song);
    const std::string fileName = effectsFile.string();
    const SheetContext context {bank, number, record, fileName};
    QStringList lines;
    for (const std::string& line :
        PatchSheetLines(context, banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(number - 1)]))
        lines << QString::fromStdString(line);
    return lines.join(QLatin1Char('\n'));
}

fs::path WriteEffectsFolder(const fs::path& folder, const PatchBanks& banks, std::optional<std::string_view> song)
{
    fs::create_directories(folder);
    WriteFile(folder / "Effects3.br1", EffectsFileBytes(banks));
    if (song)
        WriteFile(folder / kSongInfoFileName, SongFileBytes(*song));
    return folder / "Effects3.br1";
}

PatchListBox& PatchList(const QWidget& window, int bank)
{
    const std::string_view caption = effects_layout::kBankCaptions.at(static_cast<std::size_t>(bank));
    return Found<PatchListBox>(window,
        QStringLiteral("ListBoxPatch") + QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
}

QPlainTextEdit& SheetEditor(const QWidget& window)
{
    return Found<QPlainTextEdit>(window, QStringLiteral("MemoPatch"));
}

QTabWidget& BankTabs(const QWidget& window)
{
    return Found<QTabWidget>(window, QStringLiteral("PageControl1"));
}

QToolButton& ToolButton(const QWidget& window, const char* objectName)
{
    return Found<QToolButton>(window, QString::fromLatin1(objectName));
}

QAction& WindowAction(const QWidget& window, const char* objectName)
{
    auto* found = window.findChild<QAction*>(QString::fromLatin1(objectName));
    if (!found)
        throw std::logic_error(std::string("the window has no action ") + objectName);
    return *found;
}

QString StatusText(const QWidget& window)
{
    return Found<SimpleStatusBar>(window, QStringLiteral("StatusBar1")).simpleText();
}

QString MessageBarText(const QWidget& window)
{
    const auto& bar = Found<QWidget>(window, QStringLiteral("MessageBar"));
    return bar.isVisibleTo(&window) ? Found<QLabel>(bar, QStringLiteral("MessageBarText")).text() : QString();
}

WindowServices WindowTest::Services()
{
    return doubles.ServicesWith(*drives);
}

void WindowTest::SetUp()
{
    drives = std::make_unique<FakeDrives>(std::vector<FakeDrive> {{temp.Path().string(), "MYCARD"}});
    window = std::make_unique<MainWindow>(Services());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE(drives->Scans(), 1);
}

void WindowTest::TearDown()
{
    window.reset();
}

void WindowTest::OpenAccepting(const fs::path& path)
{
    dialog.respond = AcceptFile(QString::fromStdString(path.string()));
    QTest::mouseClick(&Button("ButtonOpen"), Qt::LeftButton);
}

void WindowTest::OpenCancelling()
{
    dialog.respond = CancelDialog();
    QTest::mouseClick(&Button("ButtonOpen"), Qt::LeftButton);
}

PatchListBox& WindowTest::List(int bank) const
{
    return PatchList(*window, bank);
}

void WindowTest::ClickRow(PatchListBox& list, int row, Qt::KeyboardModifiers modifiers)
{
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.visualItemRect(list.item(row)).center());
}

void WindowTest::ClickTab(int index)
{
    QTabBar* tabs = Tabs().tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

void WindowTest::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Through the window, as a real key press goes: shortcuts get their turn before the focused control.
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

QString WindowTest::Pane() const
{
    return Editor().toPlainText();
}

QPlainTextEdit& WindowTest::Editor() const
{
    return SheetEditor(*window);
}

QTabWidget& WindowTest::Tabs() const
{
    return BankTabs(*window);
}

QToolButton& WindowTest::Button(const char* objectName) const
{
    return ToolButton(*window, objectName);
}

QString WindowTest::Status() const
{
    return StatusText(*window);
}

} // namespace sheetlark::testing
