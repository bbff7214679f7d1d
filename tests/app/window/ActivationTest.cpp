// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "app/window/AboutBox.h"
#include "app/window/MainWindow.h"
#include "tests/app/WindowDoubles.h"
#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {
namespace {

// Answers the next modal About box by pressing OK; closes it anyway after a while so that a fault
// cannot hang the test.
void PressOkWhenShown(QObject& context)
{
    // The zero-delay timer fires only once the modal box's own event loop is running, so by then
    // activeModalWidget is the About box, and clicking its OK button accepts it. Both timers
    // belong to context, so Qt drops them if context is destroyed first.
    QTimer::singleShot(0, &context, [] {
        if (auto* about = qobject_cast<AboutBox*>(QApplication::activeModalWidget()))
            QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("btnAboutOK")), Qt::LeftButton);
    });
    // The fallback: if the OK click did not close the box, rejecting it after five seconds lets
    // exec return, so the test fails instead of hanging.
    QTimer::singleShot(5000, &context, [] {
        if (auto* about = qobject_cast<AboutBox*>(QApplication::activeModalWidget()))
            about->done(QDialog::Rejected);
    });
}

// Lets every queued call run, such as the scan that the first activation queues.
void RunQueuedCalls()
{
    // A single pass runs what is queued now, which is enough for the calls these tests wait on.
    QCoreApplication::processEvents();
}

// Two drives carry the MICRO_BR label and one does not, so the first test can check which card
// wins; every test here builds its own MainWindow from these doubles.
class ActivationTest : public ::testing::Test {
protected:
    FakeDrives drives {{{"/media/stick", "BACKUP"}, {"/media/card", "MICRO_BR"}, {"/media/card2", "MICRO_BR"}}};
    TempDir home;
    // Members are built in the order they are declared, so home must stay above doubles, which
    // takes its path, and doubles above the dialog reference into it.
    WindowDoubles doubles {home.Path()};
    ResponderOpenDialog& dialog = doubles.dialog;
};

TEST_F(ActivationTest, FirstActivationWithACardOpensTheDialogInItsFolderOnlyOnce)
{
    MainWindow window(doubles.ServicesWith(drives));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The dialog opens from a call queued at activation, so QTRY_COMPARE keeps the event loop
    // running until the request is recorded.
    QTRY_COMPARE(dialog.requests.size(), 1U);
    // The first MICRO_BR drive, /media/card, wins over /media/card2, and the dialog starts in its
    // ROLAND/BR0 folder.
    EXPECT_EQ(dialog.requests[0].initialDir, "/media/card/ROLAND/BR0") << "the first Micro BR card wins";
    EXPECT_EQ(drives.Scans(), 1) << "the card found at activation is the one the dialog opens in";

    // The timers must be set before trigger, because trigger runs the About box modally and blocks
    // until it closes.
    PressOkWhenShown(window);
    WindowAction(window, "About1").trigger();
    // Closing the box makes the window active again; that second activation must not start another
    // scan or dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    RunQueuedCalls();
    EXPECT_EQ(dialog.requests.size(), 1U) << "closing the About box does not scan again";

    // A separate top-level widget takes the activation away, so that activateWindow below is a
    // real return to the window.
    QWidget otherApplication;
    otherApplication.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otherApplication));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    RunQueuedCalls();
    EXPECT_EQ(dialog.requests.size(), 1U) << "coming back to the window does not scan again";
    EXPECT_EQ(drives.Scans(), 1);
}

TEST_F(ActivationTest, WithoutACardActivationOnlyScans)
{
    // Neither BOSS_BR-864 nor the lower-case micro_br counts as a card, so activation scans once
    // and opens no dialog.
    FakeDrives noCard {{{"/media/stick", "BACKUP"}, {"/media/old", "BOSS_BR-864"}, {"/media/lower", "micro_br"}}};
    MainWindow window(doubles.ServicesWith(noCard));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(noCard.Scans(), 1);
    RunQueuedCalls();
    EXPECT_TRUE(dialog.requests.empty());
}

// Throws instead of returning null, so a missing label fails the test with its name instead of
// crashing it.
QLabel& Label(const AboutBox& about, const char* objectName)
{
    auto* label = about.findChild<QLabel*>(QString::fromLatin1(objectName));
    if (!label)
        throw std::logic_error(std::string("no label ") + objectName);
    return *label;
}

TEST(AboutBoxTest, ShowsTheVersionAndClosesOnlyByOkOrTheCloseBox)
{
    AboutBox about(QStringLiteral("Version 1.01"));
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("btnAboutOK"));
    ASSERT_NE(ok, nullptr);

    EXPECT_EQ(about.windowTitle(), "About Sheetlark");
    EXPECT_EQ(Label(about, "lblAboutVersion").text(), "Version 1.01");
    // The copyright line sits between the version and the button, clear of both, within the box.
    const QRect copyright = Label(about, "lblCopyright").geometry();
    EXPECT_GE(copyright.top(), Label(about, "lblAboutVersion").geometry().bottom());
    EXPECT_LE(copyright.bottom(), ok->geometry().top());
    EXPECT_TRUE(about.rect().contains(copyright));
    EXPECT_EQ(Label(about, "LabelFernwick").text(), "Fernwick'");
    EXPECT_EQ(Label(about, "Label1").text(), "Sheetlark");
    EXPECT_EQ(ok->text(), "OK");
    // OK is not the default button, so Enter closes the box only while OK has focus, as checked
    // below.
    EXPECT_FALSE(ok->isDefault());

    PressOkWhenShown(about);
    EXPECT_EQ(about.exec(), QDialog::Accepted);

    // open() shows the box without blocking, so keys can be sent to it while it is up.
    about.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    // A QDialog normally rejects on Escape; this box must ignore the key.
    QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(about.isVisible()) << "Escape does nothing";
    ok->setFocus();
    QTest::keyClick(about.windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(about.isVisible()) << "Enter on the focused OK closes";
    EXPECT_EQ(about.result(), QDialog::Accepted);

    about.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    // close() returns true only when the close event was accepted.
    EXPECT_TRUE(about.close());
    EXPECT_FALSE(about.isVisible()) << "the close box closes";
}

TEST(AboutBoxTest, TheWindowShowsItsBuildVersion)
{
    FakeDrives drives;
    const TempDir home;
    WindowDoubles doubles(home.Path());
    MainWindow window(doubles.ServicesWith(drives));
    QString shown;
    // The timer reads the version label from the modal box and accepts it, so trigger below
    // returns with shown filled in.
    QTimer::singleShot(0, &window, [&shown] {
        if (auto* about = qobject_cast<AboutBox*>(QApplication::activeModalWidget())) {
            shown = Label(*about, "lblAboutVersion").text();
            about->accept();
        }
    });
    WindowAction(window, "About1").trigger();
    EXPECT_EQ(shown, "Version 1.01");
}

} // namespace
} // namespace sheetlark::testing
