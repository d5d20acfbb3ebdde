#pragma once

#include "swchangetype.h"
#include "swcolor.h"
#include "swpagerenderinput.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;
class TSWDocument;
class VectorLayer;
class XmlWriter;
namespace pugi {
class xml_node;
}

// One page of a document: its background (a colour or a picture), its vector objects in
// the vector layer's serialised form, and a private folder of custom page images that lives
// exactly as long as the page.
//
// Every setter reports through Changed(), which marks the owning document modified and
// raises its change event; values read from a file are assigned directly and raise nothing.
class TSWPage {
  public:
    static constexpr quint8 StyleColor = 0;
    static constexpr quint8 StyleTemplate = 1;
    static constexpr quint8 StylePicture = 2;

    static constexpr quint8 ImageNormal = 0;
    static constexpr quint8 ImageStretch = 1;
    static constexpr quint8 ImageTile = 2;

    explicit TSWPage(TSWDocument *document);
    ~TSWPage();
    TSWPage(const TSWPage &) = delete;
    TSWPage &operator=(const TSWPage &) = delete;

    TSWDocument *Document() const { return m_document; }
    const QByteArray &IEVData() const { return m_IEVData; }
    SwColor BackgroundColor() const { return m_backgroundColor; }
    const QImage &BackgroundImage() const { return m_backgroundImage; }
    quint8 BackgroundImageStyle() const { return m_backgroundImageStyle; }
    quint8 BackgroundStyle() const { return m_backgroundStyle; }
    // With a trailing separator. The folder is made on the first call, so that only pages
    // that really get custom images have one; whoever puts an image there asks here.
    const QString &PageImagesFolder() const;
    // The last picture made by Render().
    const QImage &RenderBitmap() const { return m_renderBitmap; }

    // These raise their change only when the value really changes.
    void SetBackgroundStyle(quint8 style);
    void SetBackgroundColor(SwColor color);
    void SetBackgroundImageStyle(quint8 style);
    // Always raises pageBackgroundImage.
    void SetBackgroundImage(const QImage &image);

    void Changed(TSWChangeType changeType);

    // Takes the layer's objects (nothing without a layer); raises pageIEV.
    void StoreObjects(const VectorLayer *layer);
    // Takes the whole content of the stream from its first byte; raises pageIEV.
    void LoadObjectsFromStream(QIODevice *stream);
    // Replaces the layer's objects by the page's (nothing without a layer).
    void RestoreObjects(VectorLayer *layer) const;

    // Files (not folders) of the page folder, listed anew on every call in the order the
    // file system gives them.
    int CustomImageCount() const;
    // Empty when the index is outside the listing.
    QString GetCustomImageFile(int index) const;

    // The page as a picture of the document's page size: the background with every object
    // drawn on it. Style 1, which has no background of its own, renders on white. A page
    // unchanged since its last rendering gives that picture again without drawing.
    const QImage &Render();
    // What Render draws from; only what the style uses is filled in, so inputs that give the
    // same picture compare equal.
    TSWPageRenderInput RenderInput() const;
    // Draws a page picture from an input alone; safe on any thread. Null when the picture
    // cannot be made.
    static QImage RenderPicture(const TSWPageRenderInput &input);
    // The same picture drawn straight at a small size (a thumbnail of `size`): the objects are
    // drawn scaled instead of the whole page being drawn and then shrunk. Safe on any thread.
    static QImage RenderSmall(const TSWPageRenderInput &input, const QSize &size);

    // Makes the page's folder now; returns its path.
    QString MakePageImagesFolder();
    void DeletePageImagesFolder();

    // Renders the page into a ".bmp" or ".png" file (exact extension); false for any other
    // name, which writes nothing, and when the file cannot be written.
    bool ExportToFile(const QString &fileName);

    // Reads a page element. Reading stops at the first bad value (a colour that is not a
    // number, bad Base64, a picture that does not load, an image file that cannot be
    // written): what was read stays, the rest keeps its default, and the result is false.
    bool LoadFromXml(const pugi::xml_node &node);
    // The last LoadFromXml() met a value beyond what any lesson holds (a picture far larger
    // than the screen); the document then refuses the whole file.
    bool ExceededLimits() const { return m_exceededLimits; }
    // Writes the page's elements into the open page element. False (and `error` set) when a
    // custom image cannot be read.
    bool SaveToXml(XmlWriter &writer, QString *error) const;

  private:
    TSWDocument *m_document;
    QByteArray m_IEVData;
    SwColor m_backgroundColor = 0x00FFFFFF;
    QImage m_backgroundImage;
    quint8 m_backgroundImageStyle = ImageStretch;
    quint8 m_backgroundStyle = StyleColor;
    QString m_pageImagesFolder;
    mutable bool m_folderMade = false;
    bool m_exceededLimits = false;
    QImage m_renderBitmap;
    // What the last rendering was made of.
    TSWPageRenderInput m_renderInput;
};
