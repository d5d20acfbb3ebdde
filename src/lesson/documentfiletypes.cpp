/*
 * Builds the type lists that the Open, Save and save-question dialogs show, and turns a chosen
 * type and name into what a save writes. SavePromptTypes is a slice of SaveTypes. ForceExtension
 * and TargetFiles both split names with TSWDocument::fileExtension.
 */
#include "documentfiletypes.h"

#include "swdocument.h"

namespace DocumentFileTypes {

QVector<TDocumentFileType> OpenTypes() {
    return {{QStringLiteral("Slatewise file (*.slate;*.xslate)"),
             {QStringLiteral("*.slate"), QStringLiteral("*.xslate")},
             QString()},
            {QStringLiteral("All files (*.*)"), {QStringLiteral("*")}, QString()}};
}

QVector<TDocumentFileType> SaveTypes() {
    return {
        {QStringLiteral("SLATE  - Slatewise file"), {QStringLiteral("*.slate")}, QStringLiteral(".slate")},
        {QStringLiteral("XSLATE - Slatewise XML file"),
         {QStringLiteral("*.xslate")},
         QStringLiteral(".xslate")},
        {QStringLiteral("BMP - Windows Bitmap"), {QStringLiteral("*.bmp")}, QStringLiteral(".bmp")},
        {QStringLiteral("PNG - Portable network Graphics"),
         {QStringLiteral("*.png")},
         QStringLiteral(".png")},
        {QStringLiteral("PDF - Portable Document Format"),
         {QStringLiteral("*.pdf")},
         QStringLiteral(".pdf")}};
}

QVector<TDocumentFileType> SavePromptTypes() {
    // mid(0, 4) keeps SLATE, XSLATE, BMP and PNG and leaves PDF out.
    return SaveTypes().mid(0, 4);
}

QString ForceExtension(const QString &fileName, int index, const QVector<TDocumentFileType> &types) {
    // Index 0, which RunFileDialog reports when the chosen filter matched no type, and types with
    // an empty extension, such as the Open types, leave the name as chosen.
    if (index < 1 || index > types.size() || types.at(index - 1).Extension.isEmpty())
        return fileName;
    const QString extension = TSWDocument::fileExtension(fileName);
    // Example: "lesson.png" with index 1 of SaveTypes loses ".png" and becomes "lesson.slate".
    return fileName.left(fileName.size() - extension.size()) + types.at(index - 1).Extension;
}

QStringList TargetFiles(const TSWDocument &document, const QString &fileName) {
    const QString extension = TSWDocument::fileExtension(fileName);
    if (extension != QLatin1String(".bmp") && extension != QLatin1String(".png"))
        return {fileName};
    QStringList files;
    for (int page = 1; page <= document.PageCount(); ++page)
        files << TSWDocument::exportPageFileName(fileName, extension, page);
    return files;
}

} // namespace DocumentFileTypes
