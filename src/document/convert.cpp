/*
 * Runs the command-line conversion. parseArguments turns argv into input, output and an optional
 * page size, or an error that is printed with the usage; convert then makes a QGuiApplication when
 * none runs, sizes a TSWDocument from the option or the screen, loads the input (a ".old-swtb"
 * objects file through a VectorLayer, anything else through LoadFromFile) and saves it with
 * SaveToFile. slatewiseConvert wraps convert and then removes the process's private folder
 * whatever the result.
 */
#include "convert.h"

#include "privateroot.h"
#include "swdocument.h"
#include "swpage.h"
#include "vectorlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr char ConvertOption[] = "--convert";
constexpr char PageSizeOption[] = "--page-size";
constexpr QSize FallbackPageSize(1920, 1080);

void printError(const QString &text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

QString usage() {
    return QStringLiteral(
        "Usage: slatewise --convert INPUT OUTPUT [--page-size WxH]\n"
        "  INPUT   .slate, .xslate or .old-swtb\n"
        "  OUTPUT  .slate, .xslate, .bmp or .png (one picture per page: NAME_Page_1.png ...)");
}

struct Arguments {
    QString input;
    QString output;
    QSize pageSize;
    QString error;
};

// "--convert" may stand anywhere; "--page-size" takes the next argument or the text after "=";
// everything else is positional. A later page size replaces an earlier one, and the first bad size
// ends parsing with its error.
Arguments parseArguments(int argc, char **argv) {
    Arguments a;
    QStringList positional;
    bool convert = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QString sizeText;
        if (arg == QLatin1String(ConvertOption)) {
            convert = true;
            continue;
        }
        if (arg == QLatin1String(PageSizeOption)) {
            if (i + 1 >= argc) {
                a.error = QStringLiteral("%1 needs a size such as 1920x1080.").arg(PageSizeOption);
                return a;
            }
            sizeText = QString::fromLocal8Bit(argv[++i]);
        } else if (arg.startsWith(QLatin1String(PageSizeOption) + QLatin1Char('='))) {
            sizeText = arg.mid(int(std::strlen(PageSizeOption)) + 1);
        } else {
            positional << arg;
            continue;
        }
        // One to five digits each side, so "100000x10" does not match, gives 0 and is reported;
        // matched values must also lie in 1..32767.
        static const QRegularExpression sizeRe(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
        const QRegularExpressionMatch m = sizeRe.match(sizeText);
        const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (w < 1 || h < 1 || w > 32767 || h > 32767) {
            a.error =
                QStringLiteral("Not a page size: \"%1\" (expected WIDTHxHEIGHT, for example 1920x1080).")
                    .arg(sizeText);
            return a;
        }
        a.pageSize = QSize(w, h);
    }
    // The missing option is reported before a wrong count of files.
    if (!convert)
        a.error = QStringLiteral("%1 is missing.").arg(ConvertOption);
    else if (positional.size() != 2)
        a.error = QStringLiteral("Expected an input and an output file.");
    else {
        a.input = positional[0];
        a.output = positional[1];
    }
    return a;
}

// Only the X display variable is consulted.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

QSize screenPageSize() {
    const QString platform = QGuiApplication::platformName();
    // These platforms have no real screen to measure, so the fallback 1920x1080 is used.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return FallbackPageSize;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || screen->geometry().isEmpty())
        return FallbackPageSize;
    return screen->geometry().size();
}

// The Open command's rule: ".old-swtb" (exactly) is a file of objects read through the
// vector layer into a new one-page document.
bool loadObjectsFile(TSWDocument &doc, const QString &fileName) {
    if (!QFileInfo(fileName).isFile()) {
        printError(QStringLiteral("File \"%1\" not found.").arg(fileName));
        return false;
    }
    QFile file(fileName);
    VectorLayer layer;
    if (!file.open(QIODevice::ReadOnly) || !layer.loadObjects(file.readAll())) {
        printError(
            QStringLiteral("File \"%1\" has not valid Slatewise format\n\ror is saved in newer version of "
                           "Slatewise.")
                .arg(fileName));
        return false;
    }
    // The document is cleared to one page before the objects are stored in its current page; the
    // file name is then the input's own.
    doc.Clear(true);
    doc.CurrentPage()->StoreObjects(&layer);
    doc.SetFileName(fileName);
    return true;
}

} // namespace

// Matches the option exactly, in any position.
bool isConvertCommand(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], ConvertOption) == 0)
            return true;
    }
    return false;
}

namespace {
int convert(int argc, char **argv);
}

int slatewiseConvert(int argc, char **argv) {
    const int result = convert(argc, argv);
    // The conversion's page folders are gone with its document; its own folder goes too.
    PrivateRoot::removeProcessFolder();
    return result;
}

namespace {

int convert(int argc, char **argv) {
    const Arguments args = parseArguments(argc, argv);
    if (!args.error.isEmpty()) {
        printError(args.error);
        printError(usage());
        return 1;
    }

    std::unique_ptr<QGuiApplication> ownApp;
    // Static because QGuiApplication needs argc and argv to stay valid for its whole lifetime; the
    // second entry ends the list.
    static int appArgc = 1;
    static char *appArgv[2] = {nullptr, nullptr};
    if (!QCoreApplication::instance()) {
        // Nothing is shown; the application is there for fonts and pictures. Without a
        // display, or when the size is given anyway, no screen is needed at all.
        if (!hasDisplay() || args.pageSize.isValid())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
        appArgv[0] = argv[0];
        ownApp = std::make_unique<QGuiApplication>(appArgc, appArgv);
    }
    const QSize pageSize = args.pageSize.isValid() ? args.pageSize : screenPageSize();

    TSWDocument doc;
    doc.SetPageWidth(pageSize.width());
    doc.SetPageHeight(pageSize.height());
    // Set when the document reported its own error, so the generic message below is printed only
    // when it said nothing.
    bool messageShown = false;
    doc.OnShowMessage = [&messageShown](const QString &text) {
        printError(text);
        messageShown = true;
    };

    bool loaded;
    if (TSWDocument::fileExtension(args.input) == QLatin1String(".old-swtb")) {
        loaded = loadObjectsFile(doc, args.input);
    } else {
        loaded = doc.LoadFromFile(args.input);
        if (!loaded && !messageShown) // a name the document reader does not take
            printError(
                QStringLiteral("File \"%1\" has not valid Slatewise format\n\ror is saved in newer version "
                               "of Slatewise.")
                    .arg(args.input));
    }
    if (!loaded)
        return 1;
    // SaveToFile chooses the output format by the name's extension.
    if (!doc.SaveToFile(args.output)) {
        printError(doc.lastError());
        return 1;
    }
    return 0;
}

} // namespace
