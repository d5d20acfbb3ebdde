// The toolbar's document: made with the window, bound to the draw panel (and later the pages
// panel) by TDocumentBinding, driven by TDocumentCommands. The routines here only forward.
#include "frmslatewisemain.h"

#include "applogging.h"
#include "documentbinding.h"
#include "documentcommands.h"
#include "kxdrawpanel.h"
#include "qtdocumentdialogs.h"
#include "slatewiseconfiguration.h"
#include "swdocument.h"

#include <QAction>

// The page takes the draw panel's current width and height, so the panel that GetDrawPanel returns
// must already have its final size. Without a Configuration the document gets an empty temp folder
// path.
void TfrmSlatewiseMain::CreateDocument() {
    Document = new TSWDocument(Configuration ? Configuration->TempFolder() : QString());
    TkxDrawPanel *panel = GetDrawPanel();
    Document->SetPageWidth(panel->width());
    Document->SetPageHeight(panel->height());

    TDocumentBindingContext binding;
    binding.Document = Document;
    // The lambda reads pnlDraw each time it is called instead of copying the pointer now, so the
    // binding always sees the panel the window holds at that moment.
    binding.DrawPanel = [this] { return pnlDraw; };
    // True only in pen-and-eraser mode with Pen or Highlighter down. With btnPenEraser checked and
    // Eraser down instead, it gives false.
    binding.PaintingToolDown = [this] {
        return btnPenEraser->isChecked() && (btnPen->isChecked() || btnHighlighter->isChecked());
    };
    // The binding takes the whole context by move, and only Attach connects it to the document and
    // panel.
    DocumentBinding = new TDocumentBinding(std::move(binding));
    DocumentBinding->Attach();

    DocumentDialogs = new TQtDocumentDialogs(this);
    // The commands reach back into the window through these callbacks and button pointers.
    // BuildButtons must therefore have run first, or the copied button pointers are null.
    TDocumentCommandsContext commands;
    commands.Document = Document;
    commands.Binding = DocumentBinding;
    commands.Dialogs = DocumentDialogs;
    commands.GetDrawPanel = [this] { return GetDrawPanel(); };
    commands.PressButton = [this](QAction *button) { PressButton(button); };
    commands.btnMouse = btnMouse;
    commands.btnPenEraser = btnPenEraser;
    commands.btnQuickMove = btnQuickMove;
    commands.btnInteractivePage = btnInteractivePage;
    commands.UpdateModeBars = [this](bool hasSelection) { UpdateModeBars(hasSelection); };
    commands.ShowPropertiesFor = [this](bool hasSelection, quint8 kind) {
        ShowPropertiesFor(hasSelection, kind);
    };
    commands.BringToolbarToFront = [this] { BringToolbarToFront(); };
    DocumentCommands = new TDocumentCommands(std::move(commands));
}

// The objects are freed in the reverse order of their making: the commands hold the binding, the
// dialogs and the document, and the binding holds the document. Setting each pointer to null lets
// FormCloseQuery see that there is no document.
void TfrmSlatewiseMain::FreeDocument() {
    delete DocumentCommands;
    DocumentCommands = nullptr;
    delete DocumentDialogs;
    DocumentDialogs = nullptr;
    delete DocumentBinding;
    DocumentBinding = nullptr;
    delete Document;
    Document = nullptr;
}

// The signal goes out before the open, so listeners hear of the request even if opening the file
// fails.
void TfrmSlatewiseMain::OpenDocumentFile(const QString &fileName) {
    qCInfo(lcDocuments).noquote() << "open document:" << fileName;
    emit openDocumentRequested(fileName);
    DocumentCommands->OpenDocumentFile(fileName);
}

// Before CreateDocument or after FreeDocument there are no commands to object, so closing is
// allowed.
void TfrmSlatewiseMain::FormCloseQuery(bool &CanClose) {
    CanClose = true;
    if (DocumentCommands)
        DocumentCommands->FormCloseQuery(CanClose);
}

// The forwarders from here on dereference DocumentCommands or DocumentBinding directly, so
// CreateDocument must have run first.
void TfrmSlatewiseMain::btnLoadClick() {
    DocumentCommands->btnLoadClick();
}
void TfrmSlatewiseMain::btnSaveClick() {
    DocumentCommands->btnSaveClick();
}
void TfrmSlatewiseMain::btnRemoveAllObjectsClick() {
    DocumentCommands->btnRemoveAllObjectsClick();
}
bool TfrmSlatewiseMain::SaveDocumentAs(const QString &FileName) {
    return DocumentCommands->SaveDocumentAs(FileName);
}
QMessageBox::StandardButton TfrmSlatewiseMain::AskSave() {
    return DocumentCommands->AskSave();
}
void TfrmSlatewiseMain::StoreCurrentPage() {
    DocumentBinding->StoreCurrentPage();
}
void TfrmSlatewiseMain::DocumentChanged(TSWDocument *Sender, TSWChangeType ChangeType) {
    DocumentBinding->DocumentChanged(Sender, ChangeType);
}
void TfrmSlatewiseMain::ApplyPageBackground() {
    DocumentBinding->ApplyPageBackground();
}
void TfrmSlatewiseMain::ApplyPage() {
    DocumentBinding->ApplyPage();
}
void TfrmSlatewiseMain::PagesPanelPageChanged(TSWPage *Page) {
    DocumentBinding->PagesPanelPageChanged(Page);
}
void TfrmSlatewiseMain::PagesPanelRefresh() {
    DocumentBinding->PagesPanelRefresh();
}
