#include "app/my_app.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <cstdio>

#include "app/main_window.h"
#include "desktop/owner.h"
#include "desktop/program_settings.h"
#include "port/messages.h"
#include "version.h"

namespace {

// Exit status of a command line that cannot be read.
constexpr int kUsageError = 2;

void DescribeCommandLine(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QStringLiteral("KOR+: decision aiding by ordinal regression of an additive utility model."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("files"),
                               QStringLiteral("Problems (.kor, .pc, .csv, .xml), rankings (.r01) or models (.f01) "
                                              "to open, in this order."),
                               QStringLiteral("[FILE...]"));
}

// What --help and --version print; nothing for any other command line.
std::optional<int> Answer(const QCommandLineParser& parser) {
  if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
    // Before the application exists the parser knows no program name.
    QString help = parser.helpText();
    help.replace(QStringLiteral("<executable_name>"), QString::fromLatin1(kProgramName));
    std::fputs(help.toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    std::printf("%s %s\n", kProgramName, kor::kVersion);
    return 0;
  }
  return std::nullopt;
}

// Why a file named on the command line cannot be opened; empty when it can be tried.
QString WhyNotOpened(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists()) return QStringLiteral("No such file or directory");
  if (!file.isReadable()) return QStringLiteral("Permission denied");
  return {};
}

}  // namespace

std::optional<int> AnswerWithoutWindows(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  // A command line the parser does not read may hold the options of the
  // toolkit (-platform, -style): the application takes them first.
  if (!parser.parse(arguments)) return std::nullopt;
  return Answer(parser);
}

KorApplication::KorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  NameTheProgram();
  setApplicationVersion(QString::fromLatin1(kor::kVersion));
  setDesktopFileName(QString::fromLatin1(kProgramName));
  setWindowIcon(QIcon(QStringLiteral(":/icons/korplus.png")));
}

KorApplication::~KorApplication() = default;

void KorApplication::OpenFiles(const QStringList& files, bool restored) {
  for (const QString& path : files) {
    // The work just restored is that file's already, newer than the file.
    const std::string& workFile = window_->FileName();
    if (restored && !workFile.empty() && QFileInfo(path) == QFileInfo(QString::fromStdString(workFile))) continue;
    const QString why = WhyNotOpened(path);
    if (!why.isEmpty()) {
      const QString message = QStringLiteral("Can't open %1: %2").arg(path, why);
      std::fprintf(stderr, "%s: %s\n", kProgramName, message.toLocal8Bit().constData());
      ShowError(OwnerOf(window_.get()), message.toStdString());
      continue;
    }
    window_->OpenAnyFile(QFile::encodeName(path).toStdString());
  }
}

int KorApplication::Run() {
  // The command line without the toolkit's options, which the application took.
  QCommandLineParser parser;
  DescribeCommandLine(parser);
  if (!parser.parse(arguments())) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgramName, parser.errorText().toLocal8Bit().constData(),
                 kProgramName);
    return kUsageError;
  }
  // --help and --version given beside the toolkit's own options land here.
  if (const std::optional<int> answered = Answer(parser)) return *answered;
  window_ = std::make_unique<MainWindow>();
  if (window_->RestorePlacement()) {
    // Where the user left it.
    window_->show();
  } else {
    // Without a window manager (a bare X server) maximising is only a wish, so
    // the window also takes the whole screen itself.
    window_->setGeometry(window_->screen()->availableGeometry());
    window_->showMaximized();
  }
  const bool restored = window_->OfferRecovery();
  OpenFiles(parser.positionalArguments(), restored);
  return exec();
}
