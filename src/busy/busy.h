#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class TfrmSlatewiseProgress;

// The busy indicator: long operations run on the user-interface thread and show a busy
// window with a looping clip and a message meanwhile. Displays nest; the outermost one
// owns the window.

enum TBusyKind { bkLoading = 0, bkSaving = 1, bkDecompress = 2 };

// Message ids and their texts.
enum TBusyMessage {
    SChangingPage = 64550,
    SPreparing = 64551,
    SUpdatingToolbarSettings = 64552,
    SLoadingFile = 64553,
    SSavingFile = 64554,
    SFinishing = 64555,
};
// The text of a busy message id; empty for an unknown id.
QString BusyMessage(int Id);

extern qint32 BusyCount;
extern TfrmSlatewiseProgress *BusyWindow;
// Private folder of the extracted clips, with a trailing separator; empty until chosen.
extern QString AnimFolder;

// Takes the first numbered folder under `base` (the program's private temporary folder)
// that does not exist yet, creates it (owner access only) and returns its path with a
// trailing separator; empty when no folder can be created.
QString ChooseAnimFolder(const QString &base);
// Program initialisation: chooses AnimFolder under `base`.
void InitializeBusy(const QString &base);
// Program finalisation: closes a still open busy window, deletes AnimFolder with its clips.
void FinalizeBusy();

bool IsBusy();
void ShowBusy(const QString &Text, int Kind);
void SetBusyText(const QString &Text);
void HideBusy();
// Writes the kind's clip to AnimFolder on its first use, plays it and sets the window's
// bounds: the whole screen for loading and saving, the panel alone for the short
// operations and whenever no clip can be played.
void LoadBusyAnimation(TfrmSlatewiseProgress *Window, int Kind);

// How SetBusyText brings the application's main window (the toolbar) to the front.
void SetBusyMainWindowRaiser(std::function<void()> Raise);

// The toolbar's pair around a long operation: wait cursor, busy display, and the overlay's
// vector layer hidden meanwhile (through the hooks the caller passes).
void BeginBusy(const QString &Text, int Kind, const std::function<void()> &HideVectorLayer = {});
void EndBusy(const std::function<void()> &ShowVectorLayer = {});
