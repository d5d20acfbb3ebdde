#pragma once

#include "documentfiletypes.h"

#include <QMessageBox>
#include <QString>
#include <QVector>

// The dialogs and message boxes of the document commands, behind one seam so that tests can
// answer them. The program's implementation is TQtDocumentDialogs.
class TDocumentDialogs {
  public:
    enum Dialog {
        OpenDocument, // kept for the program's lifetime
        SaveDocument, // kept for the program's lifetime: remembers the last file type
        SavePrompt,   // made for each save question
    };

    virtual ~TDocumentDialogs() = default;

    // Runs a file dialog with `title`, `types` and `fileName` proposed. True when the user
    // chose a file: `fileName` is then the chosen path and `typeIndex` the 1-based index of
    // the chosen type.
    virtual bool RunFileDialog(Dialog dialog, const QString &title, const QVector<TDocumentFileType> &types,
                               QString &fileName, int &typeIndex) = 0;

    // A modal message box; returns the button pressed.
    virtual QMessageBox::StandardButton Message(const QString &text, QMessageBox::Icon icon,
                                                QMessageBox::StandardButtons buttons) = 0;
};
