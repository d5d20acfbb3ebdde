/*
 * Keeps a lesson's pages in order as owned objects, with an index naming the current one, and
 * reports page changes to its owner through two callbacks that stay silent while m_updating is
 * set. Inserting, deleting and selecting pages raise the before-change event while the index still
 * names the page being left, so the owner can store into it, and raise the changed event after.
 * Read limits scale with the page size.
 */
#include "swdocument.h"

#include "pagefolders.h"
#include "privateroot.h"
#include "swpage.h"

#include <QDir>
#include <QMutex>
#include <QSet>
#include <QtDebug>

#include <stdexcept>

namespace {

// Restores Updating on every way out, errors included.
class UpdatingGuard {
  public:
    // Keeping the earlier value lets guards nest: Clear called from the constructor, where the
    // flag is already true, leaves it true.
    explicit UpdatingGuard(TSWDocument &doc) : m_doc(doc), m_old(doc.Updating()) { doc.SetUpdating(true); }
    ~UpdatingGuard() { m_doc.SetUpdating(m_old); }

  private:
    TSWDocument &m_doc;
    bool m_old;
};

} // namespace

TSWDocument::TSWDocument(const QString &tempFolder)
    : m_fileName(QStringLiteral("Document1.slate")), m_id(QStringLiteral("SLATW")),
      m_tempFolder(tempFolder.isEmpty() ? PrivateRoot::processFolder() : tempFolder) {
    if (!m_tempFolder.isEmpty() && !m_tempFolder.endsWith(QLatin1Char('/')))
        m_tempFolder += QLatin1Char('/');
    m_updating = true;
    Clear(true);
    m_modified = false;
    m_updating = false;
}

TSWDocument::~TSWDocument() = default;

void TSWDocument::Clear(bool addFirstPage) {
    UpdatingGuard guard(*this);
    m_pages.clear();
    if (addFirstPage)
        AddPage();
    // AddPage marked the document modified; a cleared document starts unmodified.
    m_modified = false;
}

TSWPage *TSWDocument::CurrentPage() const {
    return GetPage(m_currentPageIndex);
}

TSWPage *TSWDocument::GetPage(int index) const {
    if (index < 0 || index >= PageCount())
        throw std::out_of_range("page index out of range");
    return m_pages[size_t(index)].get();
}

TSWPage *TSWDocument::AddPage() {
    return InsertPage(PageCount());
}

TSWPage *TSWDocument::InsertPage(int index) {
    index = qBound(0, index, PageCount());
    DoBeforeCurrentPageChange();
    // The current index still names the page shown; moving it along keeps the store of the
    // second before-change event on that page.
    if (index <= m_currentPageIndex && index < PageCount())
        ++m_currentPageIndex;
    // Three pages, current 1, insert at 0: current becomes 2, the new page goes to 0 and is then
    // made current. On an empty list the index < PageCount test keeps current at 0.
    TSWPage *page = m_pages.insert(m_pages.begin() + index, std::make_unique<TSWPage>(this))->get();
    SetCurrentPageIndex(index);
    SetModified();
    return page;
}

void TSWDocument::DeletePage(int index) {
    const int count = PageCount();
    if (count <= 1 || index < 0 || index >= count)
        return;
    if (index == count - 1) {
        // The doomed page is still current while the owner stores into it.
        SetCurrentPageIndex(count - 2);
        SetModified();
        m_pages.erase(m_pages.begin() + index);
        return;
    }
    // With the current index passed in, the unchanged index now names the page that followed; no
    // before-change event is raised, as the page to store into is gone.
    m_pages.erase(m_pages.begin() + index);
    DoDocumentChanged(docCurrentPage);
    SetModified();
}

void TSWDocument::SetCurrentPageIndex(int index) {
    DoBeforeCurrentPageChange();
    m_currentPageIndex = index;
    DoDocumentChanged(docCurrentPage);
}

void TSWDocument::DoBeforeCurrentPageChange() {
    if (!m_updating && OnBeforeCurrentPageChange)
        OnBeforeCurrentPageChange(this);
}

void TSWDocument::DoDocumentChanged(TSWChangeType changeType) {
    if (!m_updating && OnDocumentChanged)
        OnDocumentChanged(this, changeType);
}

void TSWDocument::showMessage(const QString &text) const {
    if (OnShowMessage)
        OnShowMessage(text);
    else
        qWarning().noquote() << text;
}

qint64 TSWDocument::xmlSizeLimit() const {
    if (m_xmlSizeLimit > 0)
        return m_xmlSizeLimit;
    // Default 1920 x 1080: 8,294,400 bytes a picture, times 64 is about 506 MB, inside the band;
    // qMax keeps a zero or negative size from giving a zero bound.
    const qint64 pageBytes = qint64(qMax(m_pageWidth, 1)) * qMax(m_pageHeight, 1) * 4;
    return qBound(qint64(256) << 20, 64 * pageBytes, qint64(1) << 30);
}

qint64 TSWDocument::picturePixelLimit() const {
    const qint64 pagePixels = qint64(qMax(m_pageWidth, 1)) * qMax(m_pageHeight, 1);
    // Default page: 2,073,600 pixels, four times that is 8,294,400, below 4096 x 4096 =
    // 16,777,216, so the floor applies.
    return qMax(qint64(4096) * 4096, 4 * pagePixels);
}

QString TSWDocument::fileExtension(const QString &fileName) {
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash is in a folder name: "a.b/name" gives an empty extension,
    // "lesson.slate" gives ".slate".
    return dot > slash ? fileName.mid(dot) : QString();
}

QString TSWDocument::exportPageFileName(const QString &fileName, const QString &extension, int page) {
    // Only the file's own name is searched, so that a folder named like "x.png" keeps its place.
    const int nameStart = fileName.lastIndexOf(QLatin1Char('/')) + 1;
    // First match in any case: "lesson.PNG" with ".png" and page 2 gives "lesson_Page_2.png"; a
    // name without the extension is kept whole, so "lesson" gives the same.
    const int at = fileName.indexOf(extension, nameStart, Qt::CaseInsensitive);
    const QString base = at >= 0 ? fileName.left(at) : fileName;
    return base + QStringLiteral("_Page_%1").arg(page) + extension;
}
