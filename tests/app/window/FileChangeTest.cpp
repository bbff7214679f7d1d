// SPDX-License-Identifier: GPL-3.0-or-later
// The open file changed on disk by another program (the recorder, a copy over it): the window says so
// above the sheet and reads it again only when the user asks.
#include <filesystem>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/window/PatchListBox.h"
#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

class FileChangeTest : public WindowTest {
protected:
    QWidget& Bar() const
    {
        auto* bar = window->findChild<QWidget*>(QStringLiteral("FileChangedBar"));
        if (!bar)
            throw std::logic_error("no bar for a changed file");
        return *bar;
    }

    const PatchBanks sample = SampleCardBanks();
};

TEST_F(FileChangeTest, AChangeOnDiskIsOfferedForReloadWhichKeepsTheShownPatch)
{
    const fs::path card = WriteEffectsFolder(temp.Path() / "ROLAND" / "BR0", sample, kSampleSongName);
    OpenAccepting(card);
    ClickRow(List(kGT), 2);
    EXPECT_FALSE(Bar().isVisible());

    PatchBanks changed = sample;
    SetName(changed[kGT][2], "NEWNAME");
    WriteEffectsFolder(card.parent_path(), changed, kSampleSongName);
    QTRY_VERIFY(Bar().isVisible());
    EXPECT_EQ(Pane(), ExpectedSheet(sample, kGT, 3, card, kSampleSongName)) << "read again before the user asked";

    QTest::mouseClick(Bar().findChild<QPushButton*>(QStringLiteral("ReloadButton")), Qt::LeftButton);
    EXPECT_FALSE(Bar().isVisible());
    EXPECT_EQ(Pane(), ExpectedSheet(changed, kGT, 3, card, kSampleSongName));
    EXPECT_EQ(List(kGT).selectedRow(), 2);

    // Replaced by renaming a new file onto it, as careful writers do: still noticed, and dismissed.
    PatchBanks third = changed;
    SetName(third[kGT][2], "THIRD");
    fs::rename(WriteEffectsFolder(temp.Path() / "NEXT", third, kSampleSongName), card);
    QTRY_VERIFY(Bar().isVisible());
    QTest::mouseClick(Bar().findChild<QToolButton*>(QStringLiteral("DismissFileChanged")), Qt::LeftButton);
    EXPECT_FALSE(Bar().isVisible());
    EXPECT_EQ(Pane(), ExpectedSheet(changed, kGT, 3, card, kSampleSongName)) << "the sheets stay as they were read";
}

// The card pulled out of its reader: nothing is left to read again, and the bar says why, whole.
TEST_F(FileChangeTest, ACardPulledOutIsSaidToBeGoneWithNoReload)
{
    const fs::path card = WriteEffectsFolder(temp.Path() / "ROLAND" / "BR0", sample, kSampleSongName);
    OpenAccepting(card);
    drives->RemoveDrive(temp.Path().string());
    fs::remove_all(temp.Path() / "ROLAND");

    QTRY_VERIFY(Bar().isVisible());
    EXPECT_TRUE(Bar().findChild<QPushButton*>(QStringLiteral("ReloadButton"))->isHidden());
    const auto& text = *Bar().findChild<QLabel*>();
    EXPECT_EQ(text.text(),
        QStringLiteral("The card that held Effects3.br1 is gone: %1 is no longer mounted. The sheets show the file as "
                       "it was read.")
            .arg(QString::fromStdString(temp.Path().string())));
    EXPECT_GE(text.height(), text.heightForWidth(text.width())) << "no line of it is cut off";
    EXPECT_EQ(Pane(), ExpectedSheet(sample, kGT, 1, card, kSampleSongName));
}

} // namespace
} // namespace sheetlark::testing
