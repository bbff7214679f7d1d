#include "tests/app/WindowFixture.h"

#include <algorithm>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/PatchListBox.h"
#include "sheets/PatchSheet.h"

namespace sheetlark::testing {

namespace fs = std::filesystem;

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
    const PatchBanks& banks, int bank, int patch, const fs::path& effectsFile, std::optional<std::string_view> song)
{
    const SongInfo record = SongRecord(song);
    const std::string fileName = effectsFile.string();
    const SheetContext context {bank, patch, record, fileName};
    QStringList lines;
    for (const std::string& line :
        PatchSheetLines(context, banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(patch - 1)]))
        lines << QString::fromStdString(line);
    return lines.join(QLatin1Char('\n'));
}

fs::path WriteEffectsFolder(const fs::path& folder, const PatchBanks& banks, std::optional<std::string_view> song)
{
    fs::create_directories(folder);
    WriteFile(folder / "Effects3.br1", EffectsFileBytes(banks));
    if (song)
        WriteFile(folder / song_layout::kFileName, SongFileBytes(*song));
    return folder / "Effects3.br1";
}

void WindowTest::SetUp()
{
    drives = std::make_unique<FakeDrives>(std::vector<FakeDrive> {{temp.Path().string(), "MYCARD"}});
    form = std::make_unique<TForm1>(*drives, dialog, browser);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTRY_COMPARE(drives->Scans(), 1);
}

void WindowTest::TearDown()
{
    form.reset();
}

void WindowTest::OpenAccepting(const fs::path& path)
{
    dialog.respond = AcceptFile(QString::fromStdString(path.string()));
    QTest::mouseClick(form->ButtonOpen, Qt::LeftButton);
}

void WindowTest::OpenCancelling()
{
    dialog.respond = CancelDialog();
    QTest::mouseClick(form->ButtonOpen, Qt::LeftButton);
}

PatchListBox& WindowTest::List(int bank) const
{
    const std::array<PatchListBox*, 5> lists = {
        form->ListBoxPatchGT, form->ListBoxPatchMC, form->ListBoxPatchLN, form->ListBoxPatchEX, form->ListBoxPatchMTK};
    return *lists.at(static_cast<std::size_t>(bank));
}

void WindowTest::ClickRow(PatchListBox& list, int row, Qt::KeyboardModifiers modifiers)
{
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.visualItemRect(list.item(row)).center());
}

void WindowTest::ClickTab(int index)
{
    QTabBar* tabs = form->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

void WindowTest::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Through the window, as a real key press goes: shortcuts get their turn before the focused control.
    QTest::keyClick(form->windowHandle(), key, modifiers);
}

QString WindowTest::Pane() const
{
    return form->MemoPatch->toPlainText();
}

} // namespace sheetlark::testing
