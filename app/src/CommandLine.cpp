#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <sorvane/app/CommandLine.h>

namespace sorvane::CommandLine {
namespace {

const QString helpOption = QStringLiteral("help");
const QString versionOption = QStringLiteral("version");

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Measures approved folders, shows what fills them and moves what you confirm "
                       "to the Trash."));
    // Qt's own options are single-dash words (-platform, -reverse): never read them as short flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption({{QStringLiteral("h"), helpOption}, QStringLiteral("Displays this help and exits.")});
    parser.addOption(
        {{QStringLiteral("v"), versionOption}, QStringLiteral("Displays the version and exits.")});
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

void nameApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Sorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Sorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SORVANE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(SORVANE_APP_ID));
}

std::optional<int> answerBeforeWindow(int argc, char** argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments.append(QString::fromLocal8Bit(argv[index]));
    }
    QCommandLineParser parser;
    describe(parser);
    // Errors wait for refuseUnknown: here Qt's options are still among the arguments.
    (void)parser.parse(arguments);
    if (parser.isSet(helpOption)) {
        // Without an application object the parser cannot know the program's name.
        print(stdout,
              parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("sorvane")));
        return 0;
    }
    if (parser.isSet(versionOption)) {
        print(stdout, QStringLiteral("sorvane %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

std::optional<int> refuseUnknown(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    if (parser.parse(arguments)) {
        return std::nullopt;
    }
    print(stderr, QStringLiteral("sorvane: %1\nTry 'sorvane --help'.\n").arg(parser.errorText()));
    return 2;
}

} // namespace sorvane::CommandLine
