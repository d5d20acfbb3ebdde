/*
 * Carries out the panel's save and load layout commands. The constructor connects them to the
 * panel's two designer actions and sets up default file choosers and a warning box. Saving writes
 * the layout control's arrangement with a width from which the current kind's corrections are
 * taken away, so a binding that adds them again on read gets the same toolbar. Loading reads an
 * arrangement file straight into the layout control.
 */
#include "layoutcommands.h"

#include "kxdrawpanel.h"
#include "kxlayoutcontrol.h"
#include "kxpropertypanel.h"
#include "kxvectpropbase.h"
#include "propertybindingset.h"
#include "propertydispatch.h"
#include "propertypanelhost.h"
#include "storedlayout.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
// Both dialogs use this filter; the open dialog adds an all-files choice after it.
const QString kFilter = QStringLiteral("Slatewise layout (*.swlay)");
}

TLayoutCommands::TLayoutCommands(TPropertyPanelHost *panelHost, TPropertyDispatch *propertyDispatch,
                                 QWidget *parent)
    : QObject(parent), host(panelHost), dispatch(propertyDispatch), dialogParent(parent) {
    ChooseSaveFile = [this] { return RunSaveDialog(); };
    ChooseOpenFile = [this] { return RunOpenDialog(); };
    ShowError = [this](const QString &message) {
        QMessageBox::warning(dialogParent, QStringLiteral("Slatewise"), message);
    };
    TkxPropertyPanel *panel = host->Panel();
    connect(panel->btnDesignerLayoutSave, &QAction::triggered, this,
            &TLayoutCommands::btnDesignerLayoutSaveClick);
    connect(panel->btnDesignerLayoutOpen, &QAction::triggered, this,
            &TLayoutCommands::btnDesignerLayoutOpenClick);
}

QString TLayoutCommands::RunSaveDialog() {
    QFileDialog dialog(dialogParent, tr("Slatewise - Enter file name"), TStoredLayout::DefaultFolder(),
                       kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("swlay"));
    // Returns an empty name when the dialog is cancelled or no file was chosen, and the save
    // handler treats that as a cancel.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
}

QString TLayoutCommands::RunOpenDialog() {
    return QFileDialog::getOpenFileName(dialogParent, tr("Slatewise - Open file"),
                                        TStoredLayout::DefaultFolder(),
                                        kFilter + QStringLiteral(";;") + tr("All files (*)"));
}

// Finds the binding whose layout name is the current one and removes its delta. With a toolbar
// width of 500 and a delta of -40 it returns 540; with no matching binding the width is returned
// unchanged.
int TLayoutCommands::UncorrectedWidth() const {
    const int width = host->ToolbarSize().width();
    const QString current = host->CurrentLayoutName();
    TPropertyBindingSet *set = dispatch->Bindings();
    for (int s = 0; s < TPropertyBindingSet::SlotCount; ++s) {
        auto *binding = dynamic_cast<TkxVectPropBase *>(set->Get(TPropertyBindingSet::Slot(s)));
        if (binding && binding->LayoutName() == current) {
            int delta = 0;
            // For the filled kinds this call also sets the fill group's visibility on the host, as
            // the sizing in ApplyLayout does.
            binding->AdjustFormWidth(host, delta);
            return width - delta;
        }
    }
    return width;
}

void TLayoutCommands::btnDesignerLayoutSaveClick() {
    QString fileName = ChooseSaveFile ? ChooseSaveFile() : QString();
    if (fileName.isEmpty())
        return;
    // A name typed without extension gets the layouts' own.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".swlay");
    const QByteArray stream = host->Panel()->layProperties->SaveToStream();
    QString error;
    if (!TStoredLayout::Write(fileName, stream, UncorrectedWidth(), host->ToolbarSize().height(), &error)) {
        if (ShowError)
            ShowError(tr("The layout cannot be saved as \"%1\": %2").arg(fileName, error));
    }
    // The drawing takes the focus again whether or not the write succeeded.
    host->DrawPanel()->FocusVect();
}

void TLayoutCommands::btnDesignerLayoutOpenClick() {
    const QString fileName = ChooseOpenFile ? ChooseOpenFile() : QString();
    if (fileName.isEmpty())
        return;
    QString error;
    if (!host->Panel()->layProperties->LoadFromFile(fileName, &error)) {
        if (ShowError)
            ShowError(tr("\"%1\" is not a layout of this panel: %2").arg(fileName, error));
    }
}
