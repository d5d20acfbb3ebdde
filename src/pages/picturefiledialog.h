#pragma once

#include <QImage>
#include <QString>

class QWidget;

// The picture-file open dialog shared by the Image tool and the pages panel's background.
namespace PictureFileDialog {

// File types: every picture format the program reads first, then all files, then one
// entry per format.
QString Filter();
// Runs the dialog; empty when cancelled.
QString Run(QWidget *parent, const QString &title, const QString &folder);
// Reads a picture file as a page background: any format the picture loader reads, turned
// upright, see-through parts laid on white (the page keeps a plain bitmap). Null when the
// file is not a readable picture.
QImage ReadAsBackground(const QString &fileName);

} // namespace PictureFileDialog
