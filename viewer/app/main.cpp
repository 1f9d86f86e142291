// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvscope: the instruments' oscilloscope, multimeter and generator, live.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <QVHardDll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "geometry_report.h"
#include "instrument_picker.h"
#include "language.h"
#include "main_window.h"
#include "viewer_settings.h"
#include "qv/common/program_version.h"

namespace {

constexpr int kScreenshotFrames = 5;
constexpr int kMostScreenshotFrames = 10000;
constexpr int kScreenshotLimitMs = 30000;
// Added to the fixed limit for each frame asked for: 5 frames give 30000 + 250 = 30250 ms, and the
// most allowed, 10000, give 530000 ms.
constexpr int kScreenshotLimitMsPerFrame = 50;
constexpr int kExitFailure = 1;
// For a command line value that is refused, a setup that cannot be loaded included; kExitFailure
// is for a screenshot that was not made.
constexpr int kExitUsage = 2;
constexpr const char* kBinaryLicenceNote =
    "This qvscope binary links FFTW (GPL-2.0-or-later), so as shipped it is distributed\n"
    "under the terms of the GNU GPL; its own source code is under the MIT licence.\n";

// What the command line asked for, already checked. An empty target means neither --tcp nor --slot
// was given, and main then looks for the remembered instrument. An fftChannel of 0 means no --fft,
// and an empty screenshot or setup path means that option is off.
struct Options {
    std::optional<qvscope::InstrumentTarget> target;
    QString screenshot;
    int screenshotFrames = kScreenshotFrames;
    QString setup;
    int fftChannel = 0;
};

// Whether the command line asks for the help or the version, which need no
// display: a QApplication aborts without one. Not --help-all, whose Qt
// options are those of the application it runs in.
bool AsksForTextOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // After "--" the arguments are no longer options, so a later "-h" does not count.
        if (std::strcmp(argv[i], "--") == 0) return false;
        for (const char* option : {"-h", "--help", "-?", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) return true;
        }
    }
    return false;
}

// Both paths in main call this before they use ViewerSettings: a QSettings made without names
// takes the organization and application set here.
void NameApplication() {
    QCoreApplication::setOrganizationName("qvscope");
    QCoreApplication::setApplicationName("qvscope");
    QCoreApplication::setApplicationVersion(
        QString::fromUtf8(qv::kProjectVersion.data(), qsizetype(qv::kProjectVersion.size())));
}

// A bad value is reported on stderr and gives an empty result, which main turns into kExitUsage.
// The translation has to be installed before this call, because the help texts are translated
// while the options are being built.
std::optional<Options> ParseOptions(QCoreApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("main", "The instrument's scope, multimeter and generator, live."));
    parser.addHelpOption();
    // Our own --version: Qt's prints the version only, without the licence.
    const QCommandLineOption version({"v", "version"}, QCoreApplication::translate("main", "Show the version and licence and exit."));
    const QCommandLineOption tcp("tcp", QCoreApplication::translate("main", "Open the instrument at HOST:PORT over TCP."), "HOST:PORT");
    const QCommandLineOption slot("slot", QCoreApplication::translate("main", "Open the USB instrument of slot N (0..%1).").arg(QV_SLOT_COUNT - 1), "N");
    const QCommandLineOption screenshot("screenshot",
                                        QCoreApplication::translate("main", "Save the window as a PNG after the first frames and exit."), "FILE");
    const QCommandLineOption screenshotFrames(
        "screenshot-frames",
        QCoreApplication::translate("main", "With --screenshot, save the window after N frames (1..%1; default %2).")
            .arg(kMostScreenshotFrames)
            .arg(kScreenshotFrames),
        "N");
    const QCommandLineOption fft("fft", QCoreApplication::translate("main", "Show the FFT view of channel CH (1 or 2)."), "CH");
    const QCommandLineOption setup("setup",
                                   QCoreApplication::translate("main", "Load the setup saved in FILE; with --screenshot, the picture waits until the instrument has it."),
                                   "FILE");
    parser.addOptions({version, tcp, slot, screenshot, screenshotFrames, fft, setup});
    // Ends the program itself for --help, for an unknown option and for an option lacking its
    // value, so the code below sees only a well-formed line.
    parser.process(application);
    // Handled before the values are checked: --version beside a slot out of range still prints the
    // version and exits with 0.
    if (parser.isSet(version)) {
        std::fputs(qv::ProgramVersionText("qvscope", kBinaryLicenceNote).c_str(), stdout);
        std::exit(0);
    }
    Options options;
    options.screenshot = parser.value(screenshot);
    options.setup = parser.value(setup);
    // With both --tcp and --slot given, --tcp decides and the slot's value is not even checked.
    if (parser.isSet(tcp)) {
        QString error;
        options.target = qvscope::TcpTargetOf(parser.value(tcp), error);
        if (!options.target) {
            std::fprintf(stderr, "qvscope: --tcp %s: %s\n", qPrintable(parser.value(tcp)), qPrintable(error));
            return std::nullopt;
        }
    } else if (parser.isSet(slot)) {
        bool ok = false;
        const int n = parser.value(slot).toInt(&ok);
        // toInt gives 0 for text that is no number, so without `ok` a mistyped slot would open
        // slot 0.
        if (!ok || n < 0 || n >= QV_SLOT_COUNT) {
            std::fprintf(stderr, "qvscope: --slot %s: slots are 0 to %d\n", qPrintable(parser.value(slot)),
                         QV_SLOT_COUNT - 1);
            return std::nullopt;
        }
        options.target = qvscope::InstrumentTarget{std::nullopt, n};
    }
    if (parser.isSet(screenshotFrames)) {
        bool ok = false;
        options.screenshotFrames = parser.value(screenshotFrames).toInt(&ok);
        // Checked even without --screenshot. When the option is absent, the default from Options
        // stands.
        if (!ok || options.screenshotFrames < 1 || options.screenshotFrames > kMostScreenshotFrames) {
            std::fprintf(stderr, "qvscope: --screenshot-frames %s: the frames are 1 to %d\n",
                         qPrintable(parser.value(screenshotFrames)), kMostScreenshotFrames);
            return std::nullopt;
        }
    }
    if (parser.isSet(fft)) {
        // No `ok` is needed here: text that is no number becomes 0, which the check below refuses.
        options.fftChannel = parser.value(fft).toInt();
        if (options.fftChannel != 1 && options.fftChannel != 2) {
            std::fprintf(stderr, "qvscope: --fft %s: the channel is 1 or 2\n", qPrintable(parser.value(fft)));
            return std::nullopt;
        }
    }
    return options;
}

// The picture is of the `frames`th frame shown (the fifth unless asked
// otherwise), or with a setup of the `frames`th after the instrument has
// read the setup back.
void TakeScreenshotWhenReady(qvscope::MainWindow& window, const QString& path, int frames, bool afterSetup) {
    // The count of frames shown from which to count, empty while the setup is still awaited. Both
    // handlers below share it, and it must outlive this function, which returns before any frame
    // comes.
    auto firstFrame = std::make_shared<std::optional<std::uint64_t>>();
    if (!afterSetup) *firstFrame = 0;
    QObject::connect(&window, &qvscope::MainWindow::setupApplied, &window, [&window, firstFrame] {
        // Only the first setupApplied sets the start; later ones do not move it. If 12 frames were
        // shown by then and 5 are asked for, the picture is taken at the 17th.
        if (!*firstFrame) *firstFrame = window.framesShown();
    });
    QObject::connect(&window, &qvscope::MainWindow::frameShown, &window, [&window, path, frames, firstFrame] {
        // Equality rather than "at least" lets one count alone match, so the frames after it do
        // not schedule another grab.
        if (!*firstFrame || window.framesShown() != **firstFrame + static_cast<std::uint64_t>(frames)) return;
        // Let the shown frame reach the screen before grabbing it.
        QTimer::singleShot(0, &window, [&window, path] {
            const bool saved = window.SavePng(path);
            if (!saved) std::fprintf(stderr, "qvscope: cannot write %s\n", qPrintable(path));
            // Ends the event loop, and main returns this code.
            QApplication::exit(saved ? 0 : kExitFailure);
        });
    });
    // Many frames take a while to come, at a slow time base all the more.
    QTimer::singleShot(kScreenshotLimitMs + kScreenshotLimitMsPerFrame * frames, &window, [] {
        // Reached only if no grab has ended the program before, which includes a setup the
        // instrument never read back.
        std::fprintf(stderr, "qvscope: no frames to take a screenshot of\n");
        QApplication::exit(kExitFailure);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (AsksForTextOnly(argc, argv)) {
        QCoreApplication application(argc, argv);
        NameApplication();
        qvscope::InstallTranslation(application, qvscope::ViewerSettings().Language());
        // Prints the text and ends the program, unless the rest of the line is wrong.
        return ParseOptions(application) ? 0 : kExitUsage;
    }
    QApplication application(argc, argv);
    NameApplication();
    QApplication::setDesktopFileName("qvscope");
    qvscope::InstallTranslation(application, qvscope::ViewerSettings().Language());
    const std::optional<Options> options = ParseOptions(application);
    if (!options) return kExitUsage;

    qvscope::MainWindow window;
    if (options->fftChannel != 0) {
        // Starts from the window's present options so that only the FFT sources change: --fft 2
        // gives {false, true, false}.
        qvscope::ProcessingOptions processing = window.processing();
        processing.fft.sources = {options->fftChannel == 1, options->fftChannel == 2, false};
        window.SetProcessing(processing);
    }
    if (!options->screenshot.isEmpty()) {
        window.resize(1400, 900);
        // Connected before the setup is loaded and the instrument opened, so that neither
        // setupApplied nor an early frame is missed.
        TakeScreenshotWhenReady(window, options->screenshot, options->screenshotFrames, !options->setup.isEmpty());
    }
    if (!options->setup.isEmpty()) {
        const QString refusal = window.LoadSetup(options->setup);
        // A refused setup ends the program before the window is shown or an instrument opened.
        if (!refusal.isEmpty()) {
            std::fprintf(stderr, "qvscope: --setup: %s\n", qPrintable(refusal));
            return kExitUsage;
        }
    }
    if (qEnvironmentVariableIsSet(qvscope::kGeometryReportVariable)) {
        qvscope::ReportGeometryTo(window, qEnvironmentVariable(qvscope::kGeometryReportVariable));
    }
    window.show();
    std::optional<qvscope::InstrumentTarget> target = options->target;
    // An instrument named on the command line goes before the remembered one; the picker comes up
    // only when there is neither.
    if (!target) target = window.RememberedTarget();
    if (target) {
        window.Open(*target);
    } else {
        // Put off until the event loop runs, so that the modal picker opens over a window already
        // shown. Cancelling it leaves the window open without an instrument.
        QTimer::singleShot(0, &window, [&window] {
            qvscope::InstrumentPicker picker(&window);
            if (picker.exec() == QDialog::Accepted && picker.Chosen()) window.Open(*picker.Chosen());
        });
    }
    // Returns 0 after an ordinary close, or the code a screenshot handler gave to
    // QApplication::exit.
    return application.exec();
}
