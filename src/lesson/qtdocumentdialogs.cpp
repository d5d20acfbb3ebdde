/*
 * Implements the document dialogs with Qt file dialogs and message boxes. The Open and Save
 * dialogs are made on first use and kept, so a later run starts from the folder, name and filter
 * the user left. The save question gets a fresh dialog that dies with the call. RunFileDialog
 * proposes a name, runs the dialog modally and maps the chosen name filter back to a 1-based index
 * into the given types.
 */
#include "qtdocumentdialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <memory>

TQtDocumentDialogs::TQtDocumentDialogs(QWidget *parent) : parent(parent) {}

TQtDocumentDialogs::~TQtDocumentDialogs() {
    // The kept dialogs are children of `parent`; if the parent has already deleted them, the
    // QPointer reads null and the delete does nothing.
    delete openDialog;
    delete saveDialog;
}

QString TQtDocumentDialogs::NameFilter(const TDocumentFileType &type) {
    return type.Description + QStringLiteral(" (") + type.Patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QFileDialog *TQtDocumentDialogs::makeDialog(Dialog dialog, const QString &title,
                                            const QVector<TDocumentFileType> &types) {
    auto *d = new QFileDialog(parent, title);
    d->setObjectName(dialog == OpenDocument ? QStringLiteral("dlgOpen") : QStringLiteral("dlgSave"));
    d->setAcceptMode(dialog == OpenDocument ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    d->setFileMode(dialog == OpenDocument ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The description is what the user sees; the patterns only filter. Save asks about
    // overwriting itself, about the files it really writes.
    d->setOption(QFileDialog::HideNameFilterDetails, true);
    d->setOption(QFileDialog::DontConfirmOverwrite, true);
    d->setSizeGripEnabled(true);
    QStringList filters;
    for (const TDocumentFileType &type : types)
        filters << NameFilter(type);
    d->setNameFilters(filters);
    return d;
}

bool TQtDocumentDialogs::RunFileDialog(Dialog dialog, const QString &title,
                                       const QVector<TDocumentFileType> &types, QString &fileName,
                                       int &typeIndex) {
    std::unique_ptr<QFileDialog> once;
    QFileDialog *d = nullptr;
    if (dialog == OpenDocument) {
        if (!openDialog)
            openDialog = makeDialog(dialog, title, types);
        d = openDialog;
    } else if (dialog == SaveDocument) {
        if (!saveDialog)
            saveDialog = makeDialog(dialog, title, types);
        d = saveDialog;
    } else {
        once.reset(makeDialog(dialog, title, types));
        d = once.get();
    }
    // The title is set on every run because a kept dialog is reused across calls.
    d->setWindowTitle(title);
    if (!fileName.isEmpty()) {
        const QFileInfo proposed(fileName);
        // A bare name keeps the folder the dialog is in.
        if (fileName.contains(QLatin1Char('/')))
            d->setDirectory(proposed.absolutePath());
        d->selectFile(proposed.fileName());
    }
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return false;
    fileName = d->selectedFiles().first();
    QStringList filters;
    for (const TDocumentFileType &type : types)
        filters << NameFilter(type);
    // Depending on the dialog, the chosen filter comes back whole or as its description,
    // with its spaces simplified.
    const QString chosen = d->selectedNameFilter().simplified();
    // 0 stays when no filter matches, and ForceExtension then leaves the name unchanged. Example:
    // a chosen "PNG - Portable network Graphics (*.png)" matches the fourth filter of SaveTypes,
    // giving 4.
    typeIndex = 0;
    for (int i = 0; i < types.size() && typeIndex == 0; ++i) {
        if (filters.at(i).simplified() == chosen || types.at(i).Description.simplified() == chosen)
            typeIndex = i + 1;
    }
    return true;
}

QMessageBox::StandardButton TQtDocumentDialogs::Message(const QString &text, QMessageBox::Icon icon,
                                                        QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QCoreApplication::applicationName(), text, buttons, parent);
    box.setObjectName(QStringLiteral("msgDocument"));
    // exec() returns the pressed button as an int, which is turned back into its StandardButton.
    return QMessageBox::StandardButton(box.exec());
}
