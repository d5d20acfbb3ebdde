#pragma once

#include <QString>

class QIODevice;
class TSWDocument;

// Writes every page of `document` as one page of a PDF file, at the document's page size
// (one page pixel is one 96th of an inch): the page background as a picture, then each
// object drawn by the same code that renders the page, so shapes and text stay vectors
// while pictures and ink go in as images. The document itself (FileName, Modified) is not
// touched. False, with `error` saying why, when the file cannot be written; an earlier file
// of that name is then left as it was.
bool ExportPagesPdf(TSWDocument &document, const QString &fileName, QString *error = nullptr);
// The same into an open device.
bool ExportPagesPdf(TSWDocument &document, QIODevice &device, QString *error = nullptr);
