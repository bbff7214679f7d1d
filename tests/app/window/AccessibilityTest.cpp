// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a screen reader meets it: Qt's accessibility interfaces, which the AT-SPI bridge
// hands to Orca, walked from the window down as a screen reader walks them.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "app/window/PatchListBox.h"
#include "tests/app/AccessibleTree.h"
#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

// The accessibility events the window raises while one is alive.
class AccessibleEvents {
public:
    AccessibleEvents() : m_before(QAccessible::installUpdateHandler(&Record))
    {
        Events().clear();
        QAccessible::setActive(true);
    }
    ~AccessibleEvents() { QAccessible::installUpdateHandler(m_before); }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    bool raised(const QObject* object, QAccessible::Event type) const
    {
        return std::any_of(Events().begin(), Events().end(),
            [&](const auto& event) { return event.first == object && event.second == type; });
    }

private:
    static std::vector<std::pair<const QObject*, QAccessible::Event>>& Events()
    {
        static std::vector<std::pair<const QObject*, QAccessible::Event>> events;
        return events;
    }
    static void Record(QAccessibleEvent* event) { Events().emplace_back(event->object(), event->type()); }

    QAccessible::UpdateHandler m_before;
};

QAccessibleInterface& Accessible(QObject& object)
{
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(&object);
    if (!found)
        throw std::logic_error("no accessible interface");
    return *found;
}

QString NameOf(QObject& object)
{
    return Accessible(object).text(QAccessible::Name);
}

using AccessibilityTest = WindowTest;

TEST_F(AccessibilityTest, TheListsThePaneAndTheFindControlsHaveNamesAScreenReaderSpeaks)
{
    const char* const captions[] = {"GT", "MC", "LN", "EX", "MTK"};
    for (int bank = 0; bank < 5; ++bank)
        EXPECT_EQ(NameOf(List(bank)), QStringLiteral("%1 patches").arg(QLatin1String(captions[bank])));
    EXPECT_EQ(NameOf(Editor()), "Patch sheet");
    // The start hint is a placeholder, which a screen reader does not read: it is the description.
    EXPECT_TRUE(Accessible(Editor()).text(QAccessible::Description).startsWith("No effects file is open."));

    PressKey(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lark"));
    auto& field = *window->findChild<QLineEdit*>(QStringLiteral("FindField"));
    EXPECT_EQ(NameOf(field), "Find");
    EXPECT_EQ(NameOf(*window->findChild<QWidget*>(QStringLiteral("FindResults"))), "Find results");

    // Every clear and close button says what it does, not just "button".
    for (QToolButton* button : window->findChildren<QToolButton*>()) {
        if (button->text().isEmpty() && button->icon().isNull())
            continue;
        EXPECT_FALSE(NameOf(*button).isEmpty()) << button->objectName().toStdString();
    }
    EXPECT_EQ(NameOf(*window->findChild<QToolButton*>(QStringLiteral("MessageBarClose"))), "Close message");
    EXPECT_EQ(NameOf(*window->findChild<QToolButton*>(QStringLiteral("DismissFileChanged"))), "Close");

    // The same names, met by walking down from the window.
    const QString tree = AccessibleTree(*window);
    for (const char* shown : {"List \"GT patches\"", "EditableText \"Patch sheet\"", "EditableText \"Find\"",
             "List \"Find results\"", "Button \"Clear\""})
        EXPECT_TRUE(tree.contains(QLatin1String(shown))) << shown << "\n" << tree.toStdString();
}

TEST_F(AccessibilityTest, OpeningAFileTakesTheStartHintAway)
{
    OpenAccepting(WriteEffectsFolder(temp.Path() / "BR0", SampleCardBanks(), kSampleSongName));
    EXPECT_EQ(Accessible(Editor()).text(QAccessible::Description), "");
}

// A warning in the message bar is spoken as it appears: an alert whose name is the message.
TEST_F(AccessibilityTest, TheMessageBarIsAnAlertThatIsAnnounced)
{
    const fs::path file = temp.Path() / "short";
    WriteFile(file, Bytes(1221, 'x'));
    const AccessibleEvents events;
    OpenAccepting(file);

    auto& bar = *window->findChild<QWidget*>(QStringLiteral("MessageBar"));
    ASSERT_TRUE(bar.isVisible());
    QAccessibleInterface& alert = Accessible(bar);
    EXPECT_EQ(alert.role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert.text(QAccessible::Name), MessageBarText(*window));
    EXPECT_TRUE(alert.text(QAccessible::Name).startsWith("This is not a Micro BR effects file"));
    // Qt hands events on only where the platform has an accessibility bridge (AT-SPI under X or
    // Wayland), which the offscreen platform has not.
    if (QAccessible::isActive()) {
        EXPECT_TRUE(events.raised(&bar, QAccessible::Alert));
    }
}

} // namespace
} // namespace sheetlark::testing
