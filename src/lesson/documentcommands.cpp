/*
 * Carries out the toolbar's document commands: open, save, new, and the save question asked before
 * a lesson is replaced or the window closes. Each command holds a RunGuard while it works, and the
 * button handlers return at once while another command runs or the busy window is up; an open
 * handed over at such a time is retried on a timer instead. The constructor routes the document's
 * messages through showMessage and its long steps through RunWhilePumping, and the destructor
 * removes both hooks. Every save first stores the current page's objects, then writes through
 * writeFile, which keeps an error text for showError.
 */
#include "documentcommands.h"

#include "busy.h"
#include "busyscope.h"
#include "documentbinding.h"
#include "documentdialogs.h"
#include "documentfiletypes.h"
#include "kxdrawpanel.h"
#include "pdfexport.h"
#include "pumpingrunner.h"
#include "swdocument.h"
#include "swpage.h"
#include "vectorlayer.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

const QString kOpenTitle = QStringLiteral("Slatewise - Open file");
const QString kSaveTitle = QStringLiteral("Slatewise - Enter file name");
const QString kSavePromptTitle = QStringLiteral("Slatewise - Enter new file name");

QString formatMessage(const QString &fileName) {
    return QStringLiteral(
               "File \"%1\" has not valid Slatewise format\n\ror is saved in newer version of Slatewise.")
        .arg(fileName);
}

void pumpMessages() {
    QCoreApplication::processEvents();
}

// Waits while the busy window keeps animating.
void waitMs(int ms) {
    // The local event loop keeps delivering events until the single shot quits it, so timers and
    // painting go on during the wait.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The type index the save question proposes: the one of the document's own extension.
int typeIndexOf(const QString &fileName, const QVector<TDocumentFileType> &types) {
    const QString extension = TSWDocument::fileExtension(fileName);
    // Indices are one-based: a name whose extension equals types[1].Extension gives 2. An unknown
    // extension falls back to 1, the first type.
    for (int i = 0; i < types.size(); ++i) {
        if (types.at(i).Extension == extension)
            return i + 1;
    }
    return 1;
}

} // namespace

// Marks a command as running for its whole length, dialogs and pumped messages included.
struct TDocumentCommands::RunGuard {
    // Guards may nest, for example AskSave run inside OpenDocumentFile raises the count to two,
    // and only the end of the outermost guard brings it back to where it started.
    explicit RunGuard(TDocumentCommands &c) : c(c) { ++c.running; }
    ~RunGuard() { --c.running; }
    TDocumentCommands &c;
};

TDocumentCommands::TDocumentCommands(TDocumentCommandsContext context) : context(std::move(context)) {
    if (TSWDocument *document = this->context.Document) {
        document->OnShowMessage = [this](const QString &text) { showMessage(text); };
        // Long steps the document runs go through the same pumping path that writeFile uses.
        document->RunLongStep = RunWhilePumping;
    }
}

TDocumentCommands::~TDocumentCommands() {
    if (context.Document) {
        context.Document->OnShowMessage = nullptr;
        context.Document->RunLongStep = nullptr;
    }
}

bool TDocumentCommands::HasUnsavedWork() const {
    if (!context.Document)
        return false;
    // Unsaved work is either a modified document or drawing that the current page has not taken
    // yet. The second check is skipped when there is no binding.
    return context.Document->Modified() || (context.Binding && context.Binding->HasUnstoredWork());
}

void TDocumentCommands::showMessage(const QString &text) {
    // While an open is in progress, messages are collected and shown only after the busy window is
    // gone.
    if (deferMessages)
        deferredMessages << text;
    else
        showError(text);
}

void TDocumentCommands::showError(const QString &text) {
    if (context.Dialogs)
        context.Dialogs->Message(text, QMessageBox::Critical, QMessageBox::Ok);
}

bool TDocumentCommands::confirmOverwrite(const QString &fileName) {
    // A save may target several files. The question is asked only about the first one that already
    // exists; when none exists, no question is needed and the result is true.
    for (const QString &file : DocumentFileTypes::TargetFiles(*context.Document, fileName)) {
        if (!QFileInfo::exists(file))
            continue;
        // Asked once, about the first file that would be replaced.
        return context.Dialogs->Message(QStringLiteral("File '%1' exists. Overwrite?").arg(file),
                                        QMessageBox::Warning,
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    return true;
}

bool TDocumentCommands::writeFile(const QString &fileName) {
    // Cleared first so that an error left from an earlier write never explains this one.
    lastError.clear();
    bool ok = false;
    // Writing a large lesson takes seconds (most of it compressing): it runs off the
    // user-interface thread so that the busy window keeps moving. Meanwhile only timers and
    // painting run (no input), and the page was stored just before, so nothing changes the
    // document while it is written.
    RunWhilePumping([&] {
        // A .pdf name exports the pages. Any other name is saved by the document, and its own
        // error text is kept when that fails.
        if (TSWDocument::fileExtension(fileName) == QLatin1String(".pdf")) {
            ok = ExportPagesPdf(*context.Document, fileName, &lastError);
        } else {
            ok = context.Document->SaveToFile(fileName);
            if (!ok)
                lastError = context.Document->lastError();
        }
    });
    // A failure that left no text still gets a message naming the file.
    if (!ok && lastError.isEmpty())
        lastError = QStringLiteral("Cannot write \"%1\".").arg(fileName);
    return ok;
}

bool TDocumentCommands::askSaveIfChanged() {
    // Going on is allowed when nothing is unsaved, or when the answer was No, or Yes with a save
    // that worked. Only Cancel stops the caller.
    return !HasUnsavedWork() || AskSave() != QMessageBox::Cancel;
}

// --- Open

void TDocumentCommands::btnLoadClick() {
    if (Running() || IsBusy())
        return;
    QString path;
    int type = 1;
    {
        RunGuard guard(*this);
        // The guard covers only the dialog, so it has already ended when OpenDocumentFile makes
        // its own Running() check.
        if (!context.Dialogs->RunFileDialog(TDocumentDialogs::OpenDocument, kOpenTitle,
                                            DocumentFileTypes::OpenTypes(), path, type))
            return;
    }
    OpenDocumentFile(path);
}

void TDocumentCommands::loadOldObjects(const QString &path) {
    // Read aside first: a damaged file must not cost the open lesson.
    QFile file(path);
    VectorLayer objects;
    // The file is refused if it cannot be opened, is larger than the document's XML size limit, or
    // does not parse as objects. In all three cases the open lesson stays untouched.
    if (!file.open(QIODevice::ReadOnly) || file.size() > context.Document->xmlSizeLimit() ||
        !objects.loadObjects(file.readAll())) {
        showMessage(formatMessage(path));
        return;
    }
    // The lesson is cleared only after the objects have loaded, and they then become the cleared
    // document's current page.
    context.Document->Clear(true);
    pumpMessages();
    context.Document->CurrentPage()->StoreObjects(&objects);
}

void TDocumentCommands::OpenDocumentFile(const QString &Path) {
    if (Running() || IsBusy()) {
        // A lesson handed over while another command works opens once that is done.
        pendingOpen = Path;
        // The timer belongs to the application, not to this object. The weak pointer to aliveToken
        // lets a timer that outlives this object return without touching it.
        QTimer::singleShot(100, QCoreApplication::instance(), [this, alive = std::weak_ptr<int>(aliveToken)] {
            if (alive.expired() || pendingOpen.isEmpty())
                return;
            const QString path = pendingOpen;
            pendingOpen.clear();
            OpenDocumentFile(path);
        });
        return;
    }
    RunGuard guard(*this);
    TSWDocument *document = context.Document;
    TkxDrawPanel *panel = context.GetDrawPanel();
    const auto hideLayer = [panel] { panel->IEVect->hide(); };
    const auto showLayer = [panel] { panel->IEVect->show(); };
    // For a path that is not a file, only the busy scope is entered and left; nothing is loaded,
    // asked or reported.
    if (!QFileInfo(Path).isFile()) {
        BusyScope busy(BusyMessage(SPreparing), bkLoading, hideLayer, showLayer);
        SetBusyText(BusyMessage(SUpdatingToolbarSettings));
        return;
    }
    // Cancel on the save question leaves the current lesson open.
    if (!askSaveIfChanged())
        return;
    deferredMessages.clear();
    {
        // Defer turns deferral on for this block and off again on every way out of it. The
        // collected messages are then shown without being collected again.
        struct Defer {
            bool &flag;
            explicit Defer(bool &f) : flag(f) { flag = true; }
            ~Defer() { flag = false; }
        } defer(deferMessages);
        BusyScope busy(BusyMessage(SPreparing), bkLoading, hideLayer, showLayer);
        SetBusyText(BusyMessage(SUpdatingToolbarSettings));
        // The interactive page and Mouse mode are switched on before loading. Events are pumped
        // after each press so that the press is handled before the next step.
        if (!context.btnInteractivePage->isChecked()) {
            context.PressButton(context.btnInteractivePage);
            pumpMessages();
        }
        if (panel->OperationMode() != dpomMouse) {
            context.PressButton(context.btnMouse);
            pumpMessages();
        }
        SetBusyText(BusyMessage(SLoadingFile));
        // A .old-swtb file holds only objects and goes through loadOldObjects. Any other extension
        // is a full lesson loaded by the document.
        if (TSWDocument::fileExtension(Path) == QLatin1String(".old-swtb"))
            loadOldObjects(Path);
        else
            document->LoadFromFile(Path);
        pumpMessages();
        SetBusyText(BusyMessage(SFinishing));
        // pageAll puts the loaded page's background and objects on the panel and shows the page in
        // the pages panel.
        context.Binding->DocumentChanged(document, pageAll);
        context.PressButton(context.btnPenEraser);
        context.PressButton(context.btnQuickMove);
        pumpMessages();
        if (context.BringToolbarToFront)
            context.BringToolbarToFront();
        waitMs(100);
        panel->FocusVect();
    }
    // Shown once the busy window is gone, above the lesson as it now stands.
    const QStringList messages = deferredMessages;
    deferredMessages.clear();
    for (const QString &text : messages)
        showError(text);
}

// --- Save

void TDocumentCommands::btnSaveClick() {
    if (Running() || IsBusy())
        return;
    RunGuard guard(*this);
    TkxDrawPanel *panel = context.GetDrawPanel();
    const QVector<TDocumentFileType> types = DocumentFileTypes::SaveTypes();
    QString name = context.Document->FileName();
    int type = 0;
    if (!context.Dialogs->RunFileDialog(TDocumentDialogs::SaveDocument, kSaveTitle, types, name, type)) {
        panel->FocusVect();
        return;
    }
    // The name gets the chosen type's extension before the overwrite check, so the check sees the
    // file that will really be written.
    name = DocumentFileTypes::ForceExtension(name, type, types);
    if (!confirmOverwrite(name)) {
        panel->FocusVect();
        return;
    }
    bool ok;
    {
        BusyScope busy(
            BusyMessage(SPreparing), bkSaving, [panel] { panel->IEVect->hide(); },
            [panel] { panel->IEVect->show(); });
        SetBusyText(BusyMessage(SUpdatingToolbarSettings));
        // In Draw mode painting ends so that strokes are saved as objects. It resumes afterwards
        // whether or not the save worked.
        if (panel->OperationMode() == dpomDraw) {
            panel->EndPainting();
            ok = SaveDocumentAs(name);
            panel->BeginPainting();
        } else {
            ok = SaveDocumentAs(name);
        }
    }
    // The error is shown only after the busy scope has ended.
    if (!ok)
        showError(lastError);
    panel->FocusVect();
}

// The file is written from the document, so the current page must take the panel's objects first.
bool TDocumentCommands::SaveDocumentAs(const QString &FileName) {
    TkxDrawPanel *panel = context.GetDrawPanel();
    VectorLayer *layer = panel->layer();
    TSWPage *page = context.Document->CurrentPage();
    page->StoreObjects(layer);
    if (!panel->InteractivePage && !layer->pageImage().isNull()) {
        // The page keeps the desktop it was drawn on.
        page->SetBackgroundStyle(TSWPage::StylePicture);
        page->SetBackgroundImage(layer->pageImage());
        page->SetBackgroundImageStyle(TSWPage::ImageNormal);
    }
    SetBusyText(BusyMessage(SSavingFile));
    return writeFile(FileName);
}

// --- New

void TDocumentCommands::btnRemoveAllObjectsClick() {
    if (Running() || IsBusy())
        return;
    RunGuard guard(*this);
    TkxDrawPanel *panel = context.GetDrawPanel();
    TSWDocument *document = context.Document;
    if (!askSaveIfChanged()) {
        panel->FocusVect();
        return;
    }
    // Outside Draw mode the lesson is cleared and shown at once, and Design mode also resets its
    // mode bars and properties. In Draw mode painting ends before the clear and starts again on
    // the cleared page.
    if (panel->OperationMode() != dpomDraw) {
        document->Clear(true);
        context.Binding->DocumentChanged(document, pageAll);
        if (panel->OperationMode() == dpomDesign) {
            context.UpdateModeBars(false);
            context.ShowPropertiesFor(false, 0);
        }
    } else {
        panel->EndPainting();
        document->Clear(true);
        context.Binding->DocumentChanged(document, pageAll);
        panel->BeginPainting();
    }
}

// --- the save question and closing

QMessageBox::StandardButton TDocumentCommands::AskSave() {
    // The guard keeps Running() true for the whole question, so a close request made meanwhile is
    // refused.
    RunGuard guard(*this);
    const QMessageBox::StandardButton answer =
        context.Dialogs->Message(QStringLiteral("Document changed. Save document?"), QMessageBox::Question,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Any answer other than Yes or No counts as Cancel.
    if (answer != QMessageBox::Yes)
        return answer == QMessageBox::No ? QMessageBox::No : QMessageBox::Cancel;
    const QVector<TDocumentFileType> types = DocumentFileTypes::SavePromptTypes();
    QString name = context.Document->FileName();
    // The dialog proposes the type that matches the current file name's extension.
    int type = typeIndexOf(name, types);
    if (!context.Dialogs->RunFileDialog(TDocumentDialogs::SavePrompt, kSavePromptTitle, types, name, type))
        return QMessageBox::Cancel;
    name = DocumentFileTypes::ForceExtension(name, type, types);
    if (!confirmOverwrite(name))
        return QMessageBox::Cancel;
    // The file gets what is on the screen: painting ends and the page takes the objects.
    TkxDrawPanel *panel = context.GetDrawPanel();
    const bool painting = panel->OperationMode() == dpomDraw;
    context.Binding->StoreCurrentPage();
    const bool ok = writeFile(name);
    // Painting resumes only if it was on before and the mode is still Draw after storing.
    if (painting && panel->OperationMode() == dpomDraw)
        panel->BeginPainting();
    // A failed write counts as Cancel, so the caller does not go on to replace or close the
    // lesson.
    if (!ok) {
        showError(lastError);
        return QMessageBox::Cancel;
    }
    return QMessageBox::Yes;
}

void TDocumentCommands::FormCloseQuery(bool &CanClose) {
    // A command still at work (a dialog of its own, an open in progress) finishes first.
    if (Running()) {
        // While a command is at work, the window stays open without asking anything.
        CanClose = false;
        return;
    }
    // With no unsaved work the window closes at once. Otherwise it closes on No, or on Yes when
    // the save works.
    CanClose = !HasUnsavedWork() || AskSave() != QMessageBox::Cancel;
}
