#include "appinstances.h"
#include "busy.h"
#include "convert.h"
#include "frmslatewisemain.h"
#include "frmslatewisesplash.h"
#include "privateroot.h"
#include "slatewiseapplication.h"
#include "slatewiseconfiguration.h"
#include "storedlayout.h"

#include <QDir>
#include <QMessageBox>

#include <cstdio>
#include <memory>

int main(int argc, char **argv) {
    // Batch conversion of lessons needs no window, no display and no running instance.
    if (isConvertCommand(argc, argv))
        return slatewiseConvert(argc, argv);

    // A second start hands its command line to the running instance and ends before it
    // opens any window (or even a display connection).
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    TAppInstances instances;
    if (!instances.claim()) {
        if (instances.forward(arguments, QDir::currentPath()))
            return 0;
        std::fprintf(stderr, "Slatewise is already running but did not take the command line.\n");
        return 1;
    }

    TSlatewiseApplication app(argc, argv);
    Configuration = new TSlatewiseConfiguration();
    InitializeBusy(PrivateRoot::processFolder());
    // What runs that ended abnormally left in the private root goes, without holding up
    // the start.
    PrivateRoot::sweepStaleInBackground();
    ShowSplash();

    int result = 0;
    std::unique_ptr<TfrmSlatewiseMain> made;
    try {
        made = std::make_unique<TfrmSlatewiseMain>(arguments, &instances);
    } catch (const TLayoutFileError &e) {
        // An installation without its layouts cannot show its panel: say so and stop.
        HideSplash();
        QMessageBox::critical(nullptr, QStringLiteral("Slatewise"), e.Message());
        FinalizeBusy();
        delete Configuration;
        Configuration = nullptr;
        return 1;
    }
    {
        TfrmSlatewiseMain &toolbar = *made;
        app.CrashReporter().OnException = [&toolbar] { toolbar.BringToolbarToFront(); };
        SetBusyMainWindowRaiser([&toolbar] { toolbar.BringToolbarToFront(); });
        if (!instances.listen())
            std::fprintf(stderr, "Slatewise cannot accept the command lines of later starts: %s\n",
                         qPrintable(instances.errorString()));
        toolbar.show();
        result = app.exec();
        app.CrashReporter().OnException = nullptr;
        SetBusyMainWindowRaiser(nullptr);
        made.reset();
    }
    HideSplash();
    FinalizeBusy();
    delete Configuration;
    Configuration = nullptr;
    PrivateRoot::removeProcessFolder();
    return result;
}
