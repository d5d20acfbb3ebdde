#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class TSWDocument;

// One entry of a file dialog's type list.
struct TDocumentFileType {
    QString Description;
    QStringList Patterns;
    // What Save gives the chosen name; empty where the name stays as chosen.
    QString Extension;
};

namespace DocumentFileTypes {

// "Slatewise file" and "All files".
QVector<TDocumentFileType> OpenTypes();
// The Save dialog's types; the dialog reports them as indices 1 to 5 in this order:
// SLATE, XSLATE, BMP, PNG, PDF.
QVector<TDocumentFileType> SaveTypes();
// The save question's types: the first four of SaveTypes().
QVector<TDocumentFileType> SavePromptTypes();

// `fileName` with its extension replaced by (or, without one, extended by) the extension of
// the 1-based type `index` of `types`; unchanged for an index outside the list.
QString ForceExtension(const QString &fileName, int index, const QVector<TDocumentFileType> &types);

// The files a save to `fileName` really writes: for ".bmp" and ".png" one per page
// (lesson_Page_1.png ...), else the name itself.
QStringList TargetFiles(const TSWDocument &document, const QString &fileName);

} // namespace DocumentFileTypes
