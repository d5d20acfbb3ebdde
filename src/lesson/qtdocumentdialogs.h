#pragma once

#include "documentdialogs.h"

#include <QPointer>

class QFileDialog;
class QWidget;

// The document dialogs as the user meets them: Qt's file dialogs and message boxes, owned by
// `parent` (the toolbar), titled with the application's name.
class TQtDocumentDialogs : public TDocumentDialogs {
  public:
    explicit TQtDocumentDialogs(QWidget *parent = nullptr);
    ~TQtDocumentDialogs() override;

    bool RunFileDialog(Dialog dialog, const QString &title, const QVector<TDocumentFileType> &types,
                       QString &fileName, int &typeIndex) override;
    QMessageBox::StandardButton Message(const QString &text, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons) override;

    // The name filter a dialog shows for `type`: the description, with the patterns behind it
    // for the dialog's matching (hidden from view).
    static QString NameFilter(const TDocumentFileType &type);

  private:
    QFileDialog *makeDialog(Dialog dialog, const QString &title, const QVector<TDocumentFileType> &types);

    QPointer<QWidget> parent;
    QPointer<QFileDialog> openDialog;
    QPointer<QFileDialog> saveDialog;
};
