// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/StartUp.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include <QCommandLineParser>
#include <QFile>
#include <QStringList>

#include "app/cards/CardArrivals.h"
#include "app/cards/MountWatch.h"
#include "app/platform/Application.h"
#include "app/platform/BuildSettings.h"
#include "app/window/MainWindow.h"
#include "app/window/ToolIcons.h"
#include "app/window/WindowServices.h"
#include "sheetlark/Version.h"

namespace sheetlark {

void WatchMountsForCards(MainWindow& window)
{
    auto* watch = new MountWatch(QString::fromLatin1(MountWatch::kMountTable), &window);
    QObject::connect(watch, &MountWatch::mountsChanged, &window.cardArrivals(), &CardArrivals::lookForNewCard);
}

namespace {

constexpr int kBadUsage = 2;

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

struct WindowOptions {
    QCommandLineOption help {
        QStringList {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")};
    QCommandLineOption version {QStringLiteral("version"), QStringLiteral("Show the version and exit.")};
};

void DescribeOptions(QCommandLineParser& parser, const WindowOptions& options)
{
    // Qt's options are single-dash words ("-stylesheet"), never bundles of letters that hide an -h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Shows the patch sheets of a BOSS Micro BR effects file."));
    parser.addOption(options.help);
    parser.addOption(options.version);
    parser.addPositionalArgument(QStringLiteral("FILE"),
        QStringLiteral("The effects file (Effects3.br1) to open; without it, the window looks for a card.\n"
                       "Qt's own options (-style, -platform, ...) are taken as well."),
        QStringLiteral("[FILE]"));
}

std::optional<WindowArguments> HelpOrVersion(const QCommandLineParser& parser, const WindowOptions& options)
{
    WindowArguments result;
    if (parser.isSet(options.help)) {
        result.exitStatus = 0;
        // The parser names the program after the running application, which may not exist yet.
        QString text = parser.helpText();
        text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: sheetlark [options] [FILE]"));
        result.output = text;
        return result;
    }
    if (parser.isSet(options.version)) {
        result.exitStatus = 0;
        result.output = QStringLiteral("sheetlark ")
            + QString::fromLatin1(kVersion.data(), static_cast<qsizetype>(kVersion.size())) + QLatin1Char('\n');
        return result;
    }
    return std::nullopt;
}

} // namespace

std::optional<WindowArguments> ParseHelpOrVersion(const QStringList& arguments)
{
    QCommandLineParser parser;
    const WindowOptions options;
    DescribeOptions(parser, options);
    // Qt's own options are not known here and make parse() fail; --help and --version are found anyway.
    parser.parse(arguments);
    return HelpOrVersion(parser, options);
}

WindowArguments ParseWindowArguments(const QStringList& arguments, const std::vector<std::string>& nativeArguments)
{
    QCommandLineParser parser;
    const WindowOptions options;
    DescribeOptions(parser, options);

    WindowArguments result;
    if (!parser.parse(arguments) || parser.positionalArguments().size() > 1) {
        const QString problem
            = parser.errorText().isEmpty() ? QStringLiteral("more than one file given") : parser.errorText();
        result.exitStatus = kBadUsage;
        result.error = QStringLiteral("sheetlark: ") + problem + QStringLiteral("\nusage: sheetlark [FILE]\n");
        return result;
    }
    if (std::optional<WindowArguments> early = HelpOrVersion(parser, options))
        return *early;
    if (!parser.positionalArguments().isEmpty()) {
        result.fileName = parser.positionalArguments().constFirst();
        result.nativeFileName = QFile::encodeName(result.fileName).toStdString();
        // The parser sees names decoded, where bytes that are not UTF-8 became U+FFFD; the file is the
        // last argument that decodes to the name it found (a FILE comes after any options and "--").
        const auto native = std::find_if(nativeArguments.rbegin(), nativeArguments.rend(),
            [&](const std::string& argument) { return QFile::decodeName(argument.c_str()) == result.fileName; });
        if (native != nativeArguments.rend())
            result.nativeFileName = *native;
    }
    return result;
}

int RunWindowProgram(int& argc, char** argv, const std::function<void(MainWindow&)>& beforeShow)
{
    const auto finish = [](const WindowArguments& asked) {
        Print(stdout, asked.output);
        Print(stderr, asked.error);
        return *asked.exitStatus;
    };
    // --help and --version are answered before the application object exists, which needs a display.
    QStringList early;
    for (int i = 0; i < argc; ++i)
        early << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<WindowArguments> answered = ParseHelpOrVersion(early))
        return finish(*answered);

    // The application object takes Qt's own options (-style, -platform, ...) out of the arguments.
    Application application(argc, argv);
    std::vector<std::string> nativeArguments;
    nativeArguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i)
        nativeArguments.emplace_back(argv[i]);
    const WindowArguments asked = ParseWindowArguments(Application::arguments(), nativeArguments);
    if (asked.exitStatus)
        return finish(asked);
    try {
        Application::setApplicationName(QStringLiteral("Sheetlark"));
        Application::setDesktopFileName(QStringLiteral("io.github.sheetlark.Sheetlark"));
        Application::setWindowIcon(ApplicationIcon());

        DesktopServices desktop;
        MainWindow window(desktop.services());
        if (!asked.nativeFileName.empty()) {
            if (const QString problem = window.openNativeFile(asked.nativeFileName); !problem.isEmpty())
                Print(stderr, QStringLiteral("sheetlark: ") + problem + QLatin1Char('\n'));
        }
        WatchMountsForCards(window);
        if (beforeShow)
            beforeShow(window);
        window.show();
        // Where no window manager activates new windows, the window asks for the focus itself, so that
        // a card's open dialog appears without a click.
        window.raise();
        window.activateWindow();
        Application::exec();
    } catch (const std::exception& error) {
        application.report(error);
    }
    return 0;
}

} // namespace sheetlark
