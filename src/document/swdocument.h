#pragma once

#include "swchangetype.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TSWPage;

// The lesson: an ordered list of pages, one of them current. The owner stores the draw
// panel into the current page when told the page is about to change
// (OnBeforeCurrentPageChange) and shows the page again after every change
// (OnDocumentChanged). While Updating is true neither event is raised.
//
// Reading and writing: ".slate" (zlib-compressed XML), ".xslate" (plain XML), any file
// beginning with "IEV" (the objects of one page); pages export to ".bmp" and ".png".
// A failed read leaves the document exactly as it was; a failed save leaves the previous
// file untouched.
class TSWDocument {
  public:
    using TNotifyEvent = std::function<void(TSWDocument *sender)>;
    using TSWDocumentChangedEvent = std::function<void(TSWDocument *sender, TSWChangeType aChangeType)>;
    using MessageHook = std::function<void(const QString &text)>;

    static constexpr quint8 CurrentVersionMajor = 1;
    static constexpr quint8 CurrentVersionMinor = 0;
    // A lesson has at most this many pages; no real one comes near it, and a file that
    // claims more is refused before any page is made.
    static constexpr qint32 MaxPageCount = 10000;

    // `tempFolder` (with a trailing separator) holds the pages' image folders; empty means
    // this process's folder in the program's private temporary root.
    explicit TSWDocument(const QString &tempFolder = QString());
    ~TSWDocument();
    TSWDocument(const TSWDocument &) = delete;
    TSWDocument &operator=(const TSWDocument &) = delete;

    TNotifyEvent OnBeforeCurrentPageChange;
    TSWDocumentChangedEvent OnDocumentChanged;
    // Shows the reader's messages ("not found", "not valid format"); without it they go to
    // the warning log.
    MessageHook OnShowMessage;
    // Runs the longest step of a read (inflating and parsing the file, which touches nothing
    // of the document); without it the step runs in place. The program runs it off the
    // user-interface thread so that the busy window keeps moving.
    std::function<void(const std::function<void()> &step)> RunLongStep;

    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    int CurrentPageIndex() const { return m_currentPageIndex; }
    const QString &ID() const { return m_id; }
    quint8 VersionMajor() const { return m_versionMajor; }
    quint8 VersionMinor() const { return m_versionMinor; }
    bool Updating() const { return m_updating; }
    void SetUpdating(bool updating) { m_updating = updating; }
    bool Modified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    void SetPageWidth(int width) { m_pageWidth = width; }
    void SetPageHeight(int height) { m_pageHeight = height; }
    const QString &TempFolder() const { return m_tempFolder; }

    void Clear(bool addFirstPage);
    // Throw std::out_of_range outside the list.
    TSWPage *CurrentPage() const;
    TSWPage *GetPage(int index) const;
    int PageCount() const { return int(m_pages.size()); }
    TSWPage *AddPage();
    // As AddPage, but the new page takes position `index` (clamped to the list) and the
    // pages from there on move one place down.
    TSWPage *InsertPage(int index);
    // Callers pass the current page's index; the last page is never deleted, and an index
    // outside the list is ignored.
    void DeletePage(int index);
    void SetCurrentPageIndex(int index);
    void DoBeforeCurrentPageChange();
    void DoDocumentChanged(TSWChangeType changeType);

    bool LoadFromFile(const QString &fileName);
    bool LoadFromStream(QIODevice &stream, bool compressed);
    // By exact extension: ".slate" and ".xslate" save the document and make the name its
    // FileName; ".bmp" and ".png" export every page. Any other name is refused and writes
    // nothing. False on failure, with lastError() saying why.
    bool SaveToFile(const QString &fileName);
    bool SaveToStream(QIODevice &stream, bool compressed);
    bool ExportPagesBmp(const QString &fileName);
    bool ExportPagesPng(const QString &fileName);

    // Why the last save or export failed.
    const QString &lastError() const { return m_lastError; }
    // What a document may cost when read, relative to what the screen shows: the XML text
    // at most 64 full-page pictures' worth of bytes (between 256 MB and 1 GB), a picture at
    // most four pages' worth of pixels (and at least 4096 x 4096). Beyond either the file is
    // refused with the format message. setXmlSizeLimit() overrides the first; 0 goes back
    // to the page-relative bound.
    qint64 xmlSizeLimit() const;
    void setXmlSizeLimit(qint64 bytes) { m_xmlSizeLimit = bytes; }
    qint64 picturePixelLimit() const;

    // The export file of 1-based page `page` for a chosen name ending in `extension`
    // (".bmp" or ".png"): lesson.png gives lesson_Page_1.png.
    static QString exportPageFileName(const QString &fileName, const QString &extension, int page);
    // From the last dot of the file name on, ".slate" for "a/lesson.slate"; empty without one.
    static QString fileExtension(const QString &fileName);

  private:
    bool exportPages(const QString &fileName, const QString &extension);
    void showMessage(const QString &text) const;

    QString m_fileName;
    int m_currentPageIndex = 0;
    QString m_id;
    quint8 m_versionMajor = CurrentVersionMajor;
    quint8 m_versionMinor = CurrentVersionMinor;
    bool m_updating = false;
    bool m_modified = false;
    std::vector<std::unique_ptr<TSWPage>> m_pages;
    int m_pageWidth = 1920;
    int m_pageHeight = 1080;
    QString m_tempFolder;
    QString m_lastError;
    qint64 m_xmlSizeLimit = 0;
};
