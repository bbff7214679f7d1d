#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "app/AboutForm.h"
#include "app/FormMain.h"
#include "tests/app/WindowDoubles.h"

namespace sheetlark::testing {
namespace {

// Answers the About box's next showing by pressing OK; closes it anyway after a while so that a
// fault cannot hang the test.
void PressOkWhenShown(TFormAbout& about)
{
    QTimer::singleShot(0, &about, [&about] { QTest::mouseClick(about.btnAboutOK, Qt::LeftButton); });
    QTimer::singleShot(5000, &about, [&about] { about.done(QDialog::Rejected); });
}

class ActivationTest : public ::testing::Test {
protected:
    FakeDrives drives {{{"/media/stick", "BACKUP"}, {"/media/card", "MICRO_BR"}, {"/media/card2", "MICRO_BR"}}};
    ResponderOpenDialog dialog;
    RecordingUrlOpener browser;
};

TEST_F(ActivationTest, FirstActivationWithACardOpensTheDialogInItsFolderOnlyOnce)
{
    TForm1 form(drives, dialog, browser);
    TFormAbout about(form);
    form.SetFormAbout(&about);

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(dialog.requests.size(), 1U);
    EXPECT_EQ(dialog.requests[0].initialDir, "/media/card/ROLAND/BR0") << "the first Micro BR card wins";
    EXPECT_EQ(drives.Scans(), 2) << "activation scans, then the Open command scans again";

    PressOkWhenShown(about);
    form.About1Click();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::qWait(50);
    EXPECT_EQ(dialog.requests.size(), 1U) << "closing the About box does not scan again";

    QWidget otherApplication;
    otherApplication.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otherApplication));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::qWait(50);
    EXPECT_EQ(dialog.requests.size(), 1U) << "coming back to the window does not scan again";
    EXPECT_EQ(drives.Scans(), 2);
}

TEST_F(ActivationTest, WithoutACardActivationOnlyScans)
{
    FakeDrives noCard {{{"/media/stick", "BACKUP"}, {"/media/old", "BOSS_BR-864"}, {"/media/lower", "micro_br"}}};
    TForm1 form(noCard, dialog, browser);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(noCard.Scans(), 1);
    QTest::qWait(50);
    EXPECT_TRUE(dialog.requests.empty());
}

TEST(AboutBoxTest, ShowsTheVersionAndClosesOnlyByOkOrTheCloseBox)
{
    FakeDrives drives;
    ResponderOpenDialog dialog;
    RecordingUrlOpener browser;
    TForm1 form(drives, dialog, browser);
    TFormAbout about(form);

    EXPECT_EQ(about.windowTitle(), "About Sheetlark");
    EXPECT_EQ(about.lblAboutVersion->text(), form.VersionText());
    EXPECT_TRUE(about.lblAboutCompiled->text().isEmpty());
    EXPECT_EQ(about.lblCopyright->y(), 146);
    EXPECT_EQ(about.LabelFernwick->text(), "Fernwick'");
    EXPECT_EQ(about.Label1->text(), "Sheetlark");
    EXPECT_EQ(about.btnAboutOK->text(), "OK");
    EXPECT_FALSE(about.btnAboutOK->isDefault());

    PressOkWhenShown(about);
    EXPECT_EQ(about.exec(), QDialog::Accepted);
    EXPECT_EQ(about.lblAboutVersion->text(), "Version 1.01") << "every showing shows the same version";

    about.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(about.isVisible()) << "Escape does nothing";
    about.btnAboutOK->setFocus();
    QTest::keyClick(about.windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(about.isVisible()) << "Enter on the focused OK closes";
    EXPECT_EQ(about.result(), QDialog::Accepted);

    about.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    EXPECT_TRUE(about.close());
    EXPECT_FALSE(about.isVisible()) << "the close box closes";
}

} // namespace
} // namespace sheetlark::testing
