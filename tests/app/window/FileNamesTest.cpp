// SPDX-License-Identifier: GPL-3.0-or-later
// Names the window is given as bytes: not UTF-8, or relative in a folder deeper than PATH_MAX.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "app/window/StartUp.h"
#include "tests/app/WindowFixture.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

const std::string kNotUtf8 = "bad\xff\xfeutf8.br1";
const QString kShownNotUtf8 = QStringLiteral("bad\uFFFD\uFFFDutf8.br1");

TEST(WindowArgumentsTest, AFileNameThatIsNotUtf8IsKeptAsItsBytes)
{
    for (const std::vector<std::string>& native : {std::vector<std::string> {"sheetlark", "/c/" + kNotUtf8},
             std::vector<std::string> {"sheetlark", "--", "/c/" + kNotUtf8}}) {
        QStringList arguments;
        for (const std::string& argument : native)
            arguments << QFile::decodeName(argument.c_str());
        const WindowArguments parsed = ParseWindowArguments(arguments, native);
        EXPECT_FALSE(parsed.exitStatus);
        EXPECT_EQ(parsed.nativeFileName, "/c/" + kNotUtf8);
        EXPECT_EQ(parsed.fileName, QStringLiteral("/c/") + kShownNotUtf8);
    }
}

using FileNamesTest = WindowTest;

TEST_F(FileNamesTest, AFileWhoseNameIsNotUtf8OpensFromItsBytesAndShowsWithReplacementCharacters)
{
    const fs::path file = temp.Path() / kNotUtf8;
    WriteFile(file, EffectsFileBytes(SampleCardBanks()));

    window->openNativeFile(file.string());
    EXPECT_FALSE(MessageBarText(*window).contains(QStringLiteral("Cannot open")))
        << MessageBarText(*window).toStdString();
    EXPECT_TRUE(window->windowTitle().contains(kShownNotUtf8)) << window->windowTitle().toStdString();

    // A drop carries the name in its URL, percent-encoded byte by byte.
    window->openNativeFile((temp.Path() / "nothing-here.br1").string());
    ASSERT_TRUE(MessageBarText(*window).contains(QStringLiteral("Cannot open")));
    QMimeData data;
    data.setUrls({QUrl::fromEncoded(QByteArray("file://") + QByteArray(file.c_str()).toPercentEncoding("/"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(MessageBarText(*window).contains(QStringLiteral("Cannot open")))
        << MessageBarText(*window).toStdString();
    EXPECT_TRUE(window->windowTitle().contains(kShownNotUtf8)) << window->windowTitle().toStdString();
}

// Goes into base/d.../d.../..., 25 levels of 200 characters, making them, with the recorder's file in
// the last; returns to the folder it came from when it ends.
class InDeepFolder {
public:
    explicit InDeepFolder(const fs::path& base) : back_(::open(".", O_RDONLY | O_DIRECTORY))
    {
        made_ = ::chdir(base.c_str()) == 0;
        for (int level = 0; level < 25 && made_; ++level) {
            ::mkdir(kSegment.c_str(), 0700);
            made_ = ::chdir(kSegment.c_str()) == 0;
        }
        if (made_)
            WriteFile("Effects3.br1", EffectsFileBytes(SampleCardBanks()));
    }
    ~InDeepFolder()
    {
        if (::fchdir(back_) == 0)
            ::close(back_);
    }
    InDeepFolder(const InDeepFolder&) = delete;
    InDeepFolder& operator=(const InDeepFolder&) = delete;

    bool Made() const { return made_; }
    static inline const std::string kSegment = std::string(200, 'd');

private:
    int back_;
    bool made_ = false;
};

TEST_F(FileNamesTest, ARelativeNameOpensInAFolderDeeperThanPathMax)
{
    {
        const InDeepFolder deep(temp.Path());
        ASSERT_TRUE(deep.Made());
        window->openNativeFile("Effects3.br1");
    }
    EXPECT_FALSE(MessageBarText(*window).contains(QStringLiteral("Cannot open")))
        << MessageBarText(*window).toStdString();
    EXPECT_TRUE(Pane().contains(QString::fromStdString("Folder: " + InDeepFolder::kSegment + "\n")))
        << Pane().toStdString();
    // The temporary folder is removed by the fixture, through names no deeper than PATH_MAX.
    ASSERT_EQ(::system(("rm -rf '" + (temp.Path() / InDeepFolder::kSegment).string() + "'").c_str()), 0);
}

} // namespace
} // namespace sheetlark::testing
