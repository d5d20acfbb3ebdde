/*
 * Tests the document file format end to end: the exact XML text the writer produces, plain and
 * zlib-compressed; the Base64 and BMP helpers it uses; what the reader accepts and refuses; the
 * size and page bounds that guard loading; saving rules for names, links and special files; and
 * export of pages as pictures. The helpers build documents from XML fragments, call zlib directly,
 * and move documents through in-memory QBuffers. Every failed load is checked to leave the
 * previous document, its events and its messages unchanged.
 */
#include "base64.h"
#include "bmpcodec.h"
#include "documenttestutil.h"
#include "swpage.h"
#include "xmlwriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

namespace {

// These are the exact bytes a new one-page white document saves to: CRLF line ends, two-space
// indents and a windows-1252 declaration; several tests compare against it byte for byte.
const QByteArray NewDocumentXml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
                                  "<Root>\r\n"
                                  "  <Header ID=\"SLATW\" VersionMajor=\"1\" VersionMinor=\"0\"/>\r\n"
                                  "  <Pages PageCount=\"1\">\r\n"
                                  "    <Page0>\r\n"
                                  "      <BackgroundStyle>0</BackgroundStyle>\r\n"
                                  "      <BackgroundColor>$00FFFFFF</BackgroundColor>\r\n"
                                  "      <IEVData/>\r\n"
                                  "      <CustomImagesCount>0</CustomImagesCount>\r\n"
                                  "    </Page0>\r\n"
                                  "  </Pages>\r\n"
                                  "</Root>\r\n";

QByteArray zlibCompress(const QByteArray &data, int level = 9) {
    // compressBound gives the largest possible output for this input, so one compress2 call fits;
    // the buffer is then cut to the size actually written.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
              uLong(data.size()), level);
    out.resize(int(size));
    return out;
}

// Inflates a single zlib stream in 64 KiB chunks and reads nothing past its end; a stream that
// never reaches Z_STREAM_END, such as a truncated one, gives an empty array.
QByteArray zlibInflate(const QByteArray &data) {
    z_stream z{};
    inflateInit(&z);
    QByteArray out;
    char chunk[65536];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    int rc;
    do {
        z.next_out = reinterpret_cast<Bytef *>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        // Only the filled part of the chunk is appended: its size minus what is left in avail_out.
        out.append(chunk, int(sizeof chunk - z.avail_out));
    } while (rc == Z_OK);
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : QByteArray();
}

QByteArray saveToBytes(TSWDocument &doc, bool compressed) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
    EXPECT_TRUE(doc.SaveToStream(buffer, compressed));
    return bytes;
}

// QBuffer needs a pointer to a non-const QByteArray, so the bytes are taken by value and the copy
// is wrapped.
bool loadFromBytes(TSWDocument &doc, QByteArray bytes, bool compressed) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return doc.LoadFromStream(buffer, compressed);
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // ASSERT in a helper returns only from the helper, and the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A document of the given pages, each "<PageN>...</PageN>" body given whole.
QByteArray documentXml(const QByteArray &header, const QByteArray &pagesAttr, const QByteArray &pages) {
    // For example, documentXml(Header10, "PageCount=\"1\"", page(0, "")) gives <Root>, the header,
    // then <Pages PageCount="1"><Page0></Page0></Pages></Root>.
    return "<?xml version=\"1.0\"?>\n<Root>" + header + "<Pages " + pagesAttr + ">" + pages +
           "</Pages></Root>";
}

// For example, page(3, "<x/>") gives <Page3><x/></Page3>.
QByteArray page(int index, const QByteArray &body) {
    const QByteArray name = "Page" + QByteArray::number(index);
    return "<" + name + ">" + body + "</" + name + ">";
}

const QByteArray Header10 = "<Header ID=\"SLATW\" VersionMajor=\"1\" VersionMinor=\"0\"/>";

// A document with pages the test can recognise afterwards, unmodified.
void makeKnownDocument(TSWDocument &doc) {
    doc.Clear(true);
    // After Clear(true) and AddPage there are two pages, which expectKnownDocument checks.
    doc.AddPage();
    doc.GetPage(0)->SetBackgroundColor(0x00123456);
    doc.GetPage(1)->SetBackgroundColor(0x00654321);
    doc.SetFileName("known.slate");
    doc.SetCurrentPageIndex(1);
    QBuffer none;
    none.open(QIODevice::WriteOnly);
    // Saving to a throwaway buffer leaves the file name as known.slate, which expectKnownDocument
    // checks.
    doc.SaveToStream(none, false); // marks it unmodified
}

void expectKnownDocument(TSWDocument &doc) {
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.GetPage(0)->BackgroundColor(), 0x00123456u);
    EXPECT_EQ(doc.GetPage(1)->BackgroundColor(), 0x00654321u);
    EXPECT_EQ(doc.FileName(), QStringLiteral("known.slate"));
    EXPECT_EQ(doc.CurrentPageIndex(), 1);
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.Updating());
    // The page images folder must still exist after a failed load.
    EXPECT_TRUE(QDir(doc.GetPage(0)->PageImagesFolder()).exists());
}

} // namespace

TEST(DocumentWriter, NewDocumentIsTheTwelveLines) {
    RecordedDocument d;
    // Modified is set on purpose so the save can be seen to clear it.
    d->CurrentPage()->SetBackgroundColor(0x00FFFFFF);
    d->SetModified();
    EXPECT_EQ(saveToBytes(*d.doc, false), NewDocumentXml);
    EXPECT_FALSE(d->Modified());

    const QByteArray compressed = saveToBytes(*d.doc, true);
    ASSERT_GE(compressed.size(), 2);
    // 0x78 0xDA is the zlib header of a stream compressed at the best-compression level.
    EXPECT_EQ(quint8(compressed[0]), 0x78);
    EXPECT_EQ(quint8(compressed[1]), 0xDA);
    // Inflating gives back the plain text exactly, so the compressed file holds the same XML.
    EXPECT_EQ(zlibInflate(compressed), NewDocumentXml);
    // Exactly one zlib stream: nothing of our own before or after it.
    EXPECT_EQ(compressed, zlibCompress(NewDocumentXml, 9));
}

TEST(DocumentWriter, PictureObjectsAndImagesInTheTextLayout) {
    RecordedDocument d;
    TSWPage *p = d->CurrentPage();
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    // Style 2 is the picture background; with it the writer leaves out BackgroundColor, which the
    // last check confirms.
    p->SetBackgroundStyle(2);
    p->SetBackgroundImageStyle(2);
    p->SetBackgroundImage(picture);
    p->LoadObjectsFromStream(nullptr);
    QByteArray iev = "IEV" + QByteArray(100, 'x');
    QBuffer ievBuffer(&iev);
    ievBuffer.open(QIODevice::ReadOnly);
    p->LoadObjectsFromStream(&ievBuffer);
    // The name holds an ampersand, yet the file is written as CustomImage_0, and its ten bytes
    // appear Base64-encoded below.
    writeFile(p->PageImagesFolder() + "a&b.png", QByteArray(10, 'a'));
    const QString text = QString::fromLatin1(saveToBytes(*d.doc, false));
    const QStringList lines = text.split("\r\n");
    EXPECT_TRUE(lines.last().isEmpty()); // the last line ends with CR LF too
    // No bare LF appears anywhere: every newline is preceded by CR.
    EXPECT_FALSE(text.contains(QRegularExpression("[^\\r]\\n")));

    const int image = int(lines.indexOf("      <BackgroundImage>"));
    ASSERT_GT(image, 0);
    EXPECT_EQ(lines[image - 2], "      <BackgroundStyle>2</BackgroundStyle>");
    EXPECT_EQ(lines[image - 1], "      <BackgroundImageStyle>2</BackgroundImageStyle>");
    int i = image + 1;
    QString base64;
    // Each Base64 line carries the element's six-space indent and holds exactly 76 characters,
    // except the last, which holds at most 76.
    for (; lines[i] != "      </BackgroundImage>"; ++i) {
        ASSERT_TRUE(lines[i].startsWith("      ")) << i;
        const QString group = lines[i].mid(6);
        base64 += group;
        if (lines[i + 1] != "      </BackgroundImage>")
            EXPECT_EQ(group.size(), 76);
        else
            EXPECT_LE(group.size(), 76);
    }
    // The background is stored as a BMP inside Base64; decoding it back checks the size and the
    // far corner pixel.
    const QImage back = decodeBmp(QByteArray::fromBase64(base64.toLatin1()));
    EXPECT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.pixelColor(29, 19), QColor(10, 20, 30));
    EXPECT_EQ(lines[i + 1], "      <IEVData>");
    EXPECT_TRUE(text.contains("      <CustomImagesCount>1</CustomImagesCount>\r\n"
                              "      <CustomImage_0>\r\n"
                              "      YWFhYWFhYWFhYQ==\r\n"
                              "      </CustomImage_0>\r\n"
                              "    </Page0>\r\n"));
    EXPECT_FALSE(text.contains("BackgroundColor"));
}

TEST(DocumentWriter, XmlWriterEscapesAndNests) {
    std::string out;
    // The sink receives each block of output and returns whether it accepted it.
    XmlWriter w([&out](const char *data, size_t size) {
        out.append(data, size);
        return true;
    });
    w.startElement("A");
    w.attribute("k", "<&\"'>");
    w.startElement("B");
    w.endElement();
    w.textElement("C", "x<y & 'z' \"w\">");
    w.textElement("D", "");
    w.base64Element("E", QByteArray());
    w.endElement();
    ASSERT_TRUE(w.flush());
    // Empty text, an element with no children and empty Base64 all become self-closing tags; all
    // five of < & " ' > are escaped in attributes and in text alike.
    EXPECT_EQ(out, "<A k=\"&lt;&amp;&quot;&apos;&gt;\">\r\n"
                   "  <B/>\r\n"
                   "  <C>x&lt;y &amp; &apos;z&apos; &quot;w&quot;&gt;</C>\r\n"
                   "  <D/>\r\n"
                   "  <E/>\r\n"
                   "</A>\r\n");

    // A sink that refuses ends the writing for good.
    int calls = 0;
    XmlWriter failing([&calls](const char *, size_t) {
        ++calls;
        return false;
    });
    failing.textElement("A", "x");
    EXPECT_FALSE(failing.flush());
    failing.textElement("B", "y");
    EXPECT_FALSE(failing.flush());
    // The sink is called once: after the first refusal nothing more reaches it, and flush keeps
    // reporting failure.
    EXPECT_EQ(calls, 1);
}

TEST(DocumentRoundTrip, EveryFieldComesBack) {
    RecordedDocument d;
    d->AddPage();
    d->AddPage();
    TSWPage *a = d->GetPage(0);
    TSWPage *b = d->GetPage(1);
    TSWPage *c = d->GetPage(2);
    a->SetBackgroundColor(0x00ABCDEF);
    QImage picture(17, 9, QImage::Format_ARGB32);
    picture.fill(QColor(200, 100, 50));
    picture.setPixelColor(3, 4, QColor(0, 0, 0, 0)); // transparent: laid on white
    b->SetBackgroundStyle(2);
    b->SetBackgroundImageStyle(0);
    b->SetBackgroundImage(picture);
    // The length is given so the embedded zero byte is kept; the 0x00 and 0xFF bytes check that
    // binary objects survive Base64.
    QByteArray iev("IEV\x01\x02\x00\xFF", 7);
    QBuffer buf(&iev);
    buf.open(QIODevice::ReadOnly);
    b->LoadObjectsFromStream(&buf);
    writeFile(b->PageImagesFolder() + "photo.jpg", "not really a jpeg");
    // An empty image file still counts, so both files come back as custom images.
    writeFile(b->PageImagesFolder() + "empty.png", "");
    c->SetBackgroundStyle(1);

    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        // The unsorted listing gives the order in which the writer numbers the images, which the
        // loop below relies on.
        const QStringList listing = QDir(b->PageImagesFolder()).entryList(QDir::Files, QDir::Unsorted);
        RecordedDocument e;
        // A fresh document per round, so the plain and compressed loads do not share state.
        ASSERT_TRUE(loadFromBytes(*e.doc, saveToBytes(*d.doc, compressed), compressed));
        // A load raises exactly one change event, of kind 0, with page 0 current.
        EXPECT_EQ(e.events, QStringList{"changed 0 0"});
        EXPECT_FALSE(e->Modified());
        ASSERT_EQ(e->PageCount(), 3);
        EXPECT_EQ(e->CurrentPageIndex(), 0);
        EXPECT_EQ(e->GetPage(0)->BackgroundColor(), 0x00ABCDEFu);
        const TSWPage *b2 = e->GetPage(1);
        EXPECT_EQ(b2->BackgroundStyle(), 2);
        EXPECT_EQ(b2->BackgroundImageStyle(), 0);
        ASSERT_EQ(b2->BackgroundImage().size(), picture.size());
        EXPECT_EQ(b2->BackgroundImage().pixelColor(0, 0), QColor(200, 100, 50));
        EXPECT_EQ(b2->BackgroundImage().pixelColor(3, 4), QColor(Qt::white));
        // The objects data, including the zero and 0xFF bytes, comes back unchanged.
        EXPECT_EQ(b2->IEVData(), iev);
        // Images come back by listing order as CustomImage_<i>.png, whatever they were.
        ASSERT_EQ(listing.size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(readFile(b2->PageImagesFolder() + QStringLiteral("CustomImage_%1.png").arg(i)),
                      readFile(b->PageImagesFolder() + listing[i]));
        EXPECT_EQ(b2->CustomImageCount(), 2);
        EXPECT_EQ(e->GetPage(2)->BackgroundStyle(), 1);
        EXPECT_TRUE(e->GetPage(2)->IEVData().isEmpty());
    }
}

TEST(DocumentReader, LookupAndValueRules) {
    struct Case {
        const char *name;
        QByteArray xml;
        bool accepted;
        std::function<void(TSWDocument &)> check;
    };
    // Builds a check that page pageIndex has background style s.
    const auto style = [](int pageIndex, int s) {
        return [=](TSWDocument &doc) { EXPECT_EQ(doc.GetPage(pageIndex)->BackgroundStyle(), s); };
    };
    const QByteArray whitePage = page(0, "<BackgroundStyle>0</BackgroundStyle>");
    // Each case is loaded plain and zlib-compressed; accepted says whether the load must succeed,
    // and check runs only when it does.
    const Case cases[] = {
        {"version 1.1 refused",
         documentXml("<Header VersionMajor=\"1\" VersionMinor=\"1\"/>", "PageCount=\"1\"", whitePage),
         false,
         {}},
        {"version 2.0 refused",
         documentXml("<Header VersionMajor=\"2\" VersionMinor=\"0\"/>", "PageCount=\"1\"", whitePage),
         false,
         {}},
        {"version 0.7 accepted",
         documentXml("<Header VersionMajor=\"0\" VersionMinor=\"7\"/>", "PageCount=\"1\"", whitePage),
         true,
         {}},
        {"no version accepted", documentXml("<Header/>", "PageCount=\"1\"", whitePage), true, {}},
        {"any identifier accepted",
         documentXml("<Header ID=\"OTHER\" VERSIONMAJOR=\"1\"/>", "PageCount=\"1\"", whitePage),
         true,
         {}},
        {"header nested and lower case",
         "<r><meta><deeper><header versionmajor='1'/></deeper></meta><PAGES "
         "pagecount='1'><page0/></PAGES></r>",
         true,
         {}},
        {"no header", documentXml("", "PageCount=\"1\"", whitePage), false, {}},
        {"root named Header is not the header",
         "<Header><Pages PageCount='1'><Page0/></Pages></Header>",
         false,
         {}},
        {"no pages", "<Root>" + Header10 + "</Root>", false, {}},
        {"page count 0", documentXml(Header10, "PageCount=\"0\"", whitePage), false, {}},
        {"no page count", documentXml(Header10, "", whitePage), false, {}},
        {"huge page count", documentXml(Header10, "PageCount=\"2147483647\"", whitePage), false, {}},
        {"page 1 of 3 missing",
         documentXml(Header10, "PageCount=\"3\"", page(0, "") + page(2, "")),
         false,
         {}},
        {"page name with leading zero is another name",
         documentXml(Header10, "PageCount=\"2\"", page(0, "") + "<Page01/>"),
         false,
         {}},
        {"pages nested and in any order",
         documentXml(Header10, "PageCount=\"2\"",
                     "<group>" + page(1, "<BackgroundStyle>1</BackgroundStyle>") + "</group>" + page(0, "")),
         true, style(1, 1)},
        {"extra pages beyond the count are ignored",
         documentXml(Header10, "PageCount=\"1\"", whitePage + page(1, "")), true,
         [](TSWDocument &doc) { EXPECT_EQ(doc.PageCount(), 1); }},
        {"missing colour reads black",
         documentXml(Header10, "PageCount=\"1\"", page(0, "<BackgroundStyle>0</BackgroundStyle>")), true,
         [](TSWDocument &doc) { EXPECT_EQ(doc.GetPage(0)->BackgroundColor(), 0u); }},
        {"decimal colour",
         documentXml(Header10, "PageCount=\"1\"", page(0, "<backgroundcolor> 255 </backgroundcolor>")), true,
         [](TSWDocument &doc) { EXPECT_EQ(doc.GetPage(0)->BackgroundColor(), 255u); }},
        {"colour ignored for picture style",
         documentXml(
             Header10, "PageCount=\"1\"",
             page(0, "<BackgroundStyle>2</BackgroundStyle><BackgroundColor>$000000FF</BackgroundColor>")),
         true, [](TSWDocument &doc) { EXPECT_EQ(doc.GetPage(0)->BackgroundColor(), 0x00FFFFFFu); }},
        {"missing image style reads normal",
         documentXml(Header10, "PageCount=\"1\"", page(0, "<BackgroundStyle>2</BackgroundStyle>")), true,
         [](TSWDocument &doc) { EXPECT_EQ(doc.GetPage(0)->BackgroundImageStyle(), 0); }},
        {"style that is not a number reads 0",
         documentXml(Header10, "PageCount=\"1\"", page(0, "<BackgroundStyle>two</BackgroundStyle>")), true,
         style(0, 0)},
        {"style keeps its low 8 bits",
         documentXml(Header10, "PageCount=\"1\"", page(0, "<BackgroundStyle>258</BackgroundStyle>")), true,
         style(0, 2)},
        {"integer elements only as direct children",
         documentXml(Header10, "PageCount=\"1\"", page(0, "<x><BackgroundStyle>2</BackgroundStyle></x>")),
         true, style(0, 0)},
        {"objects found at any depth, Base64 with any whitespace",
         documentXml(Header10, "PageCount=\"1\"",
                     page(0, "<a><b><ievdata>\n\t SU V\r\nW\tAA== </ievdata></b></a>")),
         true, [](TSWDocument &doc) { EXPECT_EQ(doc.GetPage(0)->IEVData(), QByteArray("IEV\0", 4)); }},
        {"bad colour ends the page, the next page is read",
         documentXml(Header10, "PageCount=\"2\"",
                     page(0, "<BackgroundStyle>0</BackgroundStyle><BackgroundColor>red</"
                             "BackgroundColor><IEVData>SUVW</IEVData>") +
                         page(1, "<BackgroundColor>$000000FF</BackgroundColor><IEVData>SUVW</IEVData>")),
         true,
         [](TSWDocument &doc) {
             // Reading page 0 ended at the bad colour, so it keeps white and no objects; page 1 is
             // read whole.
             EXPECT_EQ(doc.GetPage(0)->BackgroundColor(), 0x00FFFFFFu);
             EXPECT_TRUE(doc.GetPage(0)->IEVData().isEmpty());
             EXPECT_EQ(doc.GetPage(1)->BackgroundColor(), 0x000000FFu);
             EXPECT_EQ(doc.GetPage(1)->IEVData(), QByteArray("IEV"));
         }},
        {"bad Base64 ends the page",
         documentXml(Header10, "PageCount=\"1\"",
                     page(0, "<IEVData>SUV</IEVData><CustomImagesCount>1</"
                             "CustomImagesCount><CustomImage_0>SUVW</CustomImage_0>")),
         true,
         [](TSWDocument &doc) {
             // Three Base64 characters cannot form a group, so the objects and the custom image
             // after them are both dropped.
             EXPECT_TRUE(doc.GetPage(0)->IEVData().isEmpty());
             EXPECT_EQ(doc.GetPage(0)->CustomImageCount(), 0);
         }},
        {"picture that is not a BMP ends the page",
         documentXml(Header10, "PageCount=\"1\"",
                     page(0,
                          "<BackgroundStyle>2</BackgroundStyle><BackgroundImageStyle>1</BackgroundImageStyle>"
                          "<BackgroundImage>SUVW</BackgroundImage><IEVData>SUVW</IEVData>")),
         true,
         [](TSWDocument &doc) {
             // The image style read before the picture is kept; the picture and everything after
             // it are dropped.
             EXPECT_EQ(doc.GetPage(0)->BackgroundImageStyle(), 1);
             EXPECT_TRUE(doc.GetPage(0)->BackgroundImage().isNull());
             EXPECT_TRUE(doc.GetPage(0)->IEVData().isEmpty());
         }},
        {"custom images by index below the count, missing ones skipped",
         documentXml(Header10, "PageCount=\"1\"",
                     page(0,
                          "<CustomImagesCount>3</CustomImagesCount><CustomImage_2>Mg==</CustomImage_2>"
                          "<x><customimage_0>MA==</customimage_0></x><CustomImage_3>Mw==</CustomImage_3>")),
         true,
         [](TSWDocument &doc) {
             const QString folder = doc.GetPage(0)->PageImagesFolder();
             // A count of 3 allows indexes 0 to 2: index 2 at top level and index 0 nested are
             // kept, index 1 is absent, and index 3 reaches the count and is ignored; each file
             // keeps its index in its name.
             EXPECT_EQ(doc.GetPage(0)->CustomImageCount(), 2);
             EXPECT_EQ(readFile(folder + "CustomImage_0.png"), "0");
             EXPECT_EQ(readFile(folder + "CustomImage_2.png"), "2");
         }},
        {"comments and CDATA",
         documentXml("<!-- x -->" + Header10, "PageCount=\"1\"",
                     page(0, "<IEVData><![CDATA[SUVW]]></IEVData>")),
         true, [](TSWDocument &doc) { EXPECT_EQ(doc.GetPage(0)->IEVData(), QByteArray("IEV")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (bool compressed : {false, true}) {
            RecordedDocument d;
            // The compressed run uses level 9, the helper's default.
            const QByteArray bytes = compressed ? zlibCompress(c.xml) : c.xml;
            EXPECT_EQ(loadFromBytes(*d.doc, bytes, compressed), c.accepted);
            if (c.accepted && c.check)
                c.check(*d.doc);
            // Updating must be off after every load, whether or not it was accepted.
            EXPECT_FALSE(d->Updating());
        }
    }
}

TEST(DocumentReader, MalformedFilesKeepThePreviousDocument) {
    QByteArray random(4000, '\0');
    // The fixed seed makes the random file the same on every run.
    QRandomGenerator gen(42);
    for (char &ch : random)
        ch = char(gen.bounded(256));
    random[0] = 'x'; // not "IEV"
    const QByteArray good = zlibCompress(NewDocumentXml);
    // About 3 MiB of spaces compresses to little but inflates past the 1 MiB limit set below.
    const QByteArray bomb = zlibCompress(
        documentXml(Header10, "PageCount=\"1\"", page(0, "<x>" + QByteArray(3 << 20, ' ') + "</x>")));
    // More pages than any lesson has, every one of them present.
    QByteArray manyPages;
    // The <= bound makes MaxPageCount + 1 pages, Page0 through Page<MaxPageCount>, matching the
    // count declared in the case.
    for (int i = 0; i <= TSWDocument::MaxPageCount; ++i)
        manyPages += "<Page" + QByteArray::number(i) + "/>";
    // A background whose header promises 5000 x 5000 pixels, far beyond a 1920 x 1080 page.
    QByteArray hugeBmp(54, '\0');
    hugeBmp[0] = 'B';
    hugeBmp[1] = 'M';
    const auto put32 = [&hugeBmp](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            hugeBmp[at + i] = char(v >> (8 * i));
    };
    // These offsets follow the BMP header layout: pixel data offset at 10, info header size 40 at
    // 14, width and height at 18 and 22, planes at 26, bits per pixel at 28.
    put32(10, 54);
    put32(14, 40);
    put32(18, 5000);
    put32(22, 5000);
    hugeBmp[26] = 1;
    hugeBmp[28] = 24;
    const QByteArray hugePicture = page(0, "<BackgroundStyle>2</BackgroundStyle><BackgroundImage>" +
                                               hugeBmp.toBase64() + "</BackgroundImage>");
    struct Case {
        const char *name;
        const char *fileName;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"random bytes", "random.slate", random},
        {"random bytes plain", "random.xslate", random},
        {"empty", "empty.slate", QByteArray()},
        {"empty plain", "empty.xslate", QByteArray()},
        {"truncated zlib", "cut.slate", good.left(good.size() - 6)},
        {"plain XML named .slate", "plain.slate", NewDocumentXml},
        {"bad XML", "bad.xslate", "<Root><Header/><Pages PageCount=\"1\"><Page0></Pages>"},
        {"bad XML compressed", "bad.slate", zlibCompress("<Root><Header/><Pages")},
        {"huge page count", "huge.xslate", documentXml(Header10, "PageCount=\"99999999\"", page(0, ""))},
        {"newer version", "new.xslate",
         documentXml("<Header VersionMajor=\"1\" VersionMinor=\"1\"/>", "PageCount=\"1\"", page(0, ""))},
        {"inflates beyond the limit", "bomb.slate", bomb},
        {"plain beyond the limit", "big.xslate", zlibInflate(bomb)},
        {"more pages than any lesson", "pages.xslate",
         documentXml(Header10, "PageCount=\"" + QByteArray::number(TSWDocument::MaxPageCount + 1) + "\"",
                     manyPages)},
        {"picture far beyond the screen", "picture.xslate",
         documentXml(Header10, "PageCount=\"1\"", hugePicture)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordedDocument d;
        // A 1 MiB limit lets the bomb and the plain oversized file exceed it without a large test
        // file.
        d->setXmlSizeLimit(1 << 20);
        makeKnownDocument(*d.doc);
        const QString path = d.temp.filePath(c.fileName);
        writeFile(path, c.bytes);
        // Events are cleared after makeKnownDocument, so only events raised by the failed load
        // would remain.
        d.events.clear();
        EXPECT_FALSE(d->LoadFromFile(path));
        // Every malformed case gives the same single message, naming the path.
        EXPECT_EQ(
            d.messages,
            QStringList{QStringLiteral("File \"%1\" has not valid Slatewise format\n\ror is saved in newer "
                                       "version of Slatewise.")
                            .arg(path)});
        EXPECT_TRUE(d.events.isEmpty());
        expectKnownDocument(*d.doc);
    }
}

TEST(DocumentReader, ManyPagesWithoutImagesMakeNoFolders) {
    RecordedDocument d;
    QByteArray pages;
    // 2000 pages without images come first, then page 2000 with one image.
    for (int i = 0; i < 2000; ++i)
        pages += "<Page" + QByteArray::number(i) + "><BackgroundStyle>0</BackgroundStyle></Page" +
                 QByteArray::number(i) + ">";
    // The last page holds an image.
    const QByteArray withImage =
        page(2000, "<CustomImagesCount>1</CustomImagesCount><CustomImage_0>aGk=</CustomImage_0>");
    ASSERT_TRUE(loadFromBytes(*d.doc, documentXml(Header10, "PageCount=\"2001\"", pages + withImage), false));
    EXPECT_EQ(d->PageCount(), 2001);
    // One folder: the page that holds an image.
    EXPECT_EQ(QDir(d->TempFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_EQ(readFile(d->GetPage(2000)->PageImagesFolder() + "CustomImage_0.png"), "hi");
}

TEST(DocumentReader, BoundsFollowThePageSize) {
    TSWDocument doc(QDir::tempPath() + "/");
    doc.SetPageWidth(1920);
    doc.SetPageHeight(1080);
    // At 1920x1080 the XML limit is 64 pages of 4-byte pixels, 64 * 1920 * 1080 * 4 = 530,841,600
    // bytes, which lies between 256 MiB and 1 GiB; the picture limit is 4096x4096, larger than
    // four times the page area here.
    EXPECT_EQ(doc.xmlSizeLimit(), 64 * qint64(1920 * 1080 * 4));
    EXPECT_EQ(doc.picturePixelLimit(), qint64(4096) * 4096);
    doc.SetPageWidth(3840);
    doc.SetPageHeight(2160);
    // 64 * 3840 * 2160 * 4 is about 2.1 GB, so the limit is capped at 1 GiB; the picture limit is
    // now four page areas, which exceeds 4096x4096.
    EXPECT_EQ(doc.xmlSizeLimit(), qint64(1) << 30) << "never more than 1 GB";
    EXPECT_EQ(doc.picturePixelLimit(), 4 * qint64(3840 * 2160));
    doc.SetPageWidth(320);
    doc.SetPageHeight(200);
    // 64 * 320 * 200 * 4 = 16,384,000 bytes, so the limit is raised to 256 MiB.
    EXPECT_EQ(doc.xmlSizeLimit(), qint64(256) << 20) << "never less than 256 MB";
    doc.setXmlSizeLimit(1000);
    // An explicitly set limit replaces the computed one.
    EXPECT_EQ(doc.xmlSizeLimit(), 1000);
}

TEST(DocumentReader, FileNameRules) {
    RecordedDocument d;
    makeKnownDocument(*d.doc);
    const QString missing = d.temp.filePath("missing.slate");
    EXPECT_FALSE(d->LoadFromFile(missing));
    EXPECT_EQ(d.messages, QStringList{QStringLiteral("File \"%1\" not found.").arg(missing)});
    d.messages.clear();
    EXPECT_FALSE(d->LoadFromFile(QString()));
    EXPECT_FALSE(d->LoadFromFile(d.temp.path())); // a folder is no file
    // Between them, the empty name and the folder give one message.
    EXPECT_EQ(d.messages.size(), 1);
    d.messages.clear();

    // Extensions compare exactly: these are not documents, nothing is read or said.
    for (const char *name : {"upper.SLATE", "other.xml", "noextension"}) {
        // Valid compressed content under a name that is not a document is still refused.
        writeFile(d.temp.filePath(name), zlibCompress(NewDocumentXml));
        EXPECT_FALSE(d->LoadFromFile(d.temp.filePath(name)));
    }
    EXPECT_TRUE(d.messages.isEmpty());
    expectKnownDocument(*d.doc);

    // Bytes after the zlib stream are ignored.
    const QString trailing = d.temp.filePath("trailing.slate");
    // The stream is complete, so the trailing bytes do not stop the load.
    writeFile(trailing, zlibCompress(NewDocumentXml) + "garbage");
    ASSERT_TRUE(d->LoadFromFile(trailing));
    EXPECT_EQ(d->FileName(), trailing);
    EXPECT_EQ(d->PageCount(), 1);
    EXPECT_TRUE(d.messages.isEmpty());
}

TEST(DocumentReader, FileStartingWithIEVIsOnePageOfObjects) {
    RecordedDocument d;
    makeKnownDocument(*d.doc);
    // The length is given so the zero byte is kept.
    const QByteArray objects("IEV\x05\x00rest", 9);
    for (const char *name : {"objects.slate", "objects.OLD-SWTB", "objects"}) {
        SCOPED_TRACE(name);
        const QString path = d.temp.filePath(name);
        writeFile(path, objects);
        d.events.clear();
        ASSERT_TRUE(d->LoadFromFile(path));
        EXPECT_EQ(d->PageCount(), 1);
        EXPECT_EQ(d->CurrentPage()->IEVData(), objects);
        EXPECT_EQ(d->FileName(), path);
        // Objects loaded this way leave the document modified and raise change kind 5 with page 0
        // current, unlike a document load.
        EXPECT_TRUE(d->Modified());
        EXPECT_EQ(d.events, QStringList{"changed 5 0"});
    }
}

TEST(DocumentSave, ByExtensionAndNeverDestroyingTheOldFile) {
    RecordedDocument d;
    const QString target = d.temp.filePath("lesson.slate");
    // The .slate extension makes the new document save compressed.
    ASSERT_TRUE(d->SaveToFile(target));
    EXPECT_EQ(d->FileName(), target);
    const QByteArray first = readFile(target);
    EXPECT_EQ(zlibInflate(first), NewDocumentXml);

    // A custom image that cannot be read fails the save; the file keeps its content.
    d->CurrentPage()->SetBackgroundColor(0x00000000);
    // A symbolic link to a file that does not exist, inside the images folder, is a custom image
    // that cannot be read.
    ASSERT_TRUE(
        QFile::link(d.temp.filePath("nowhere.png"), d->CurrentPage()->PageImagesFolder() + "broken.png"));
    EXPECT_FALSE(d->SaveToFile(target));
    EXPECT_FALSE(d->lastError().isEmpty());
    EXPECT_TRUE(d->Modified());
    EXPECT_EQ(readFile(target), first);
    // Hidden files are included, so no leftover file beside the lesson goes unseen.
    const QStringList left = QDir(d.temp.path()).entryList({"lesson*"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"lesson.slate"});
    QFile::remove(d->CurrentPage()->PageImagesFolder() + "broken.png");

    // Names that are no document are refused and write nothing.
    for (const char *name : {"lesson.txt", "lesson.SLATE", "missing-folder/lesson.xslate"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(d->SaveToFile(d.temp.filePath(name)));
        EXPECT_FALSE(QFile::exists(d.temp.filePath(name)));
        EXPECT_EQ(d->FileName(), target);
    }

    const QString plain = d.temp.filePath("lesson.xslate");
    ASSERT_TRUE(d->SaveToFile(plain));
    EXPECT_FALSE(d->Modified());
    // The plain form shows the black background set earlier.
    EXPECT_TRUE(readFile(plain).contains("<BackgroundColor>$00000000</BackgroundColor>"));
    EXPECT_EQ(d->FileName(), plain);
}

TEST(DocumentSave, ThroughALinkAndNeverOverAPipeOrDevice) {
    RecordedDocument d;
    // A link to the lesson: the lesson is saved, the link stays a link.
    const QString real = d.temp.filePath("real.slate");
    writeFile(real, "old");
    const QString link = d.temp.filePath("link.slate");
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(d->SaveToFile(link)) << d->lastError().toStdString();
    // The save went to the file the link points at; the link itself is left in place.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(zlibInflate(readFile(real)), NewDocumentXml);
    EXPECT_EQ(d->FileName(), link);
    // A link whose lesson does not exist yet makes it.
    const QString dangling = d.temp.filePath("dangling.xslate");
    // The link points at new.xslate, which does not exist yet; saving through it creates that
    // file.
    ASSERT_TRUE(QFile::link(d.temp.filePath("new.xslate"), dangling));
    ASSERT_TRUE(d->SaveToFile(dangling));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(readFile(d.temp.filePath("new.xslate")), NewDocumentXml);

    // A pipe or a folder of a document's name is refused with a reason, and stays.
    const QString fifo = d.temp.filePath("pipe.slate");
    // Opening a named pipe for writing blocks until a reader appears, so this test would hang if
    // the save opened it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = d.temp.filePath("folder.xslate");
    QDir().mkdir(folder);
    for (const QString &name : {fifo, folder}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(d->SaveToFile(name));
        EXPECT_TRUE(d->lastError().contains(QStringLiteral("not a regular file")))
            << d->lastError().toStdString();
    }
    struct stat st {};
    // lstat examines the path itself without following links, so the check sees that the pipe is
    // still a pipe.
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Through a link to something that is no regular file (a pipe here, a device such as
    // /dev/full on a real system): refused, and the link and the pipe stay.
    const QString toPipe = d.temp.filePath("through.slate");
    ASSERT_TRUE(QFile::link(fifo, toPipe));
    EXPECT_FALSE(d->SaveToFile(toPipe));
    EXPECT_TRUE(QFileInfo(toPipe).isSymLink());
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(DocumentSave, AFailedWriteGivesTheSystemsReason) {
    RecordedDocument d;
    // A background picture makes the document large; a file size limit stands for a disk
    // that fills up while the document is written.
    QImage picture(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    d->CurrentPage()->SetBackgroundStyle(TSWPage::StylePicture);
    d->CurrentPage()->SetBackgroundImage(picture);
    const QString target = d.temp.filePath("full.xslate");
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, writing past the size limit fails with EFBIG instead of ending the
    // process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // The limit is 64 KiB, while the 800x600 picture alone is 1,440,000 bytes as a 24-bit BMP,
    // before Base64, so the write must go past the limit.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = d->SaveToFile(target);
    // The limit and the signal handler are restored right after the save, so the rest of the run
    // writes without them.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(d->lastError().contains(QStringLiteral("Unknown error"))) << d->lastError().toStdString();
    EXPECT_TRUE(d->lastError().contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << d->lastError().toStdString();
    EXPECT_TRUE(d->Modified());
    // The failed save leaves no partial file under the target name.
    EXPECT_FALSE(QFile::exists(target));
}

TEST(DocumentExport, OnePictureFilePerPage) {
    RecordedDocument d;
    d->SetPageWidth(40);
    d->SetPageHeight(30);
    d->AddPage();
    d->AddPage();
    d->GetPage(1)->SetBackgroundColor(swRgb(255, 0, 0));
    d->SetFileName("lesson.slate");
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    // Saving to a stream clears Modified first, so the export can be seen not to change it.
    d->SaveToStream(sink, false);
    ASSERT_FALSE(d->Modified());

    for (const char *ext : {"png", "bmp"}) {
        SCOPED_TRACE(ext);
        ASSERT_TRUE(d->SaveToFile(d.temp.filePath(QStringLiteral("a.%1").arg(ext))));
        // A picture name writes one file per page, a_Page_1 to a_Page_3, and none under the chosen
        // name itself.
        EXPECT_FALSE(QFile::exists(d.temp.filePath(QStringLiteral("a.%1").arg(ext))));
        for (int i = 1; i <= 3; ++i) {
            const QString name = d.temp.filePath(QStringLiteral("a_Page_%1.%2").arg(i).arg(ext));
            QImageReader reader(name);
            EXPECT_EQ(reader.format(), QByteArray(ext));
            const QImage image = reader.read();
            ASSERT_EQ(image.size(), QSize(40, 30)) << name.toStdString();
            // Only page 2, index 1, was made red; the others keep their white background.
            EXPECT_EQ(image.pixelColor(5, 5), i == 2 ? QColor(255, 0, 0) : QColor(Qt::white));
        }
        // Export leaves the document's name and Modified flag as they were.
        EXPECT_EQ(d->FileName(), QStringLiteral("lesson.slate"));
        EXPECT_FALSE(d->Modified());
    }
    // An upper-case extension is refused for a single page too, and nothing is written.
    EXPECT_FALSE(d->CurrentPage()->ExportToFile(d.temp.filePath("page.PNG")));
    EXPECT_FALSE(QFile::exists(d.temp.filePath("page.PNG")));
}

TEST(DocumentExport, PageFileNames) {
    const struct {
        const char *chosen;
        const char *extension;
        int page;
        const char *expected;
    } cases[] = {
        {"lesson.bmp", ".bmp", 1, "lesson_Page_1.bmp"},
        {"/out/a.png", ".png", 3, "/out/a_Page_3.png"},
        {"/out/a.PNG", ".png", 2, "/out/a_Page_2.png"},
        {"/out/a.png.png", ".png", 12, "/out/a_Page_12.png"},
        {"/out/x.png.d/a.png", ".png", 1, "/out/x.png.d/a_Page_1.png"},
    };
    // _Page_<n> is inserted before the extension of the last path part; an upper-case chosen
    // extension is replaced by the given one, only the last .png counts as the extension, and a
    // folder whose name contains .png is left alone.
    for (const auto &c : cases)
        EXPECT_EQ(TSWDocument::exportPageFileName(c.chosen, c.extension, c.page), QString(c.expected))
            << c.chosen;
}

TEST(Base64, DecodingRules) {
    const struct {
        const char *text;
        bool ok;
        QByteArray bytes;
    } cases[] = {
        {"", true, ""},
        {"QQ==", true, "A"},
        {"QUI=", true, "AB"},
        {"QUJD", true, "ABC"},
        {" Q U\tJ\r\nD \n", true, "ABC"},
        {"QUJDRA==\r\n", true, "ABCD"},
        {"QUJ", false, ""},
        {"Q===", false, ""},
        {"====", false, ""},
        {"QQ==QQ==", false, ""},
        {"QU=D", false, ""},
        {"QUJ*", false, ""},
        {"QUJ\x01", false, ""},
    };
    // Whitespace anywhere is skipped; padding is allowed only at the end of the last group of
    // four; and text whose length, once whitespace is removed, is not a multiple of four fails.
    for (const auto &c : cases) {
        QByteArray out;
        EXPECT_EQ(decodeBase64(c.text, strlen(c.text), out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.bytes) << c.text;
        }
    }
}

TEST(Base64, LinesOf76AndRoundTrip) {
    for (int size : {1, 2, 3, 56, 57, 58, 114, 1000}) {
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i)
            data[i] = char(i * 7 + 3);
        std::string out;
        // Each line of up to 76 characters is preceded by CRLF and the indent, and one more CRLF
        // and indent end the output; sizes 56, 57, 58 and 114 sit around 57 bytes, which make
        // exactly 76 Base64 characters.
        appendBase64Lines(out, data.constData(), size_t(size), "  ");
        QByteArray expected;
        const QByteArray plain = data.toBase64();
        for (int at = 0; at < plain.size(); at += 76)
            expected += "\r\n  " + plain.mid(at, 76);
        expected += "\r\n  ";
        EXPECT_EQ(QByteArray::fromStdString(out), expected) << size;
        QByteArray back;
        // The decoder reads the writer's own layout back, whitespace included.
        ASSERT_TRUE(decodeBase64(out.data(), out.size(), back));
        EXPECT_EQ(back, data);
    }
}

TEST(Bmp, WrittenAsTwentyFourBitAndReadBack) {
    QImage image(5, 3, QImage::Format_RGB32); // odd width: rows are padded
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgb(x * 40, y * 80, 7));
    const QByteArray bmp = encodeBmp(image);
    // Five 3-byte pixels make 15 bytes, padded to 16 per row: a 14-byte file header, a 40-byte
    // info header and 3 rows of 16.
    ASSERT_EQ(bmp.size(), 14 + 40 + 16 * 3);
    EXPECT_TRUE(bmp.startsWith("BM"));
    // Byte 28 holds the bits per pixel.
    EXPECT_EQ(quint8(bmp[28]), 24);
    EXPECT_EQ(decodeBmp(bmp), image);
    QImage viaQt;
    ASSERT_TRUE(viaQt.loadFromData(bmp, "BMP"));
    EXPECT_EQ(viaQt.convertToFormat(QImage::Format_RGB32), image);

    // Other BMP variants go through Qt's reader.
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
    QByteArray eightBit;
    QBuffer buffer(&eightBit);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(indexed.save(&buffer, "BMP"));
    EXPECT_EQ(decodeBmp(eightBit).convertToFormat(QImage::Format_RGB32),
              indexed.convertToFormat(QImage::Format_RGB32));

    // A 32-bit top-down file.
    QByteArray top = bmp.left(54);
    // 32 bits per pixel, and the negative height written at offset 22 makes the rows run top to
    // bottom.
    top[28] = 32;
    const qint32 negative = -3;
    memcpy(top.data() + 22, &negative, 4);
    // 32-bit rows need no padding: 4 bytes per pixel, in blue, green, red, unused order.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const QRgb c = image.pixel(x, y);
            top += char(qBlue(c));
            top += char(qGreen(c));
            top += char(qRed(c));
            top += char(0);
        }
    EXPECT_EQ(decodeBmp(top), image);

    // A file one byte short, a bare signature and no data all give a null image.
    EXPECT_TRUE(decodeBmp(bmp.left(bmp.size() - 1)).isNull());
    EXPECT_TRUE(decodeBmp("BM").isNull());
    EXPECT_TRUE(decodeBmp(QByteArray()).isNull());
}

TEST(SampleFiles, LoadSaveLoadRoundTrips) {
    const QString data = QStringLiteral(SW_TEST_DATA_DIR "/document/");
    const QByteArray lesson = readFile(data + "lesson.xslate");
    ASSERT_FALSE(lesson.isEmpty());
    // lesson.slate is exactly the compressed form of lesson.xslate.
    EXPECT_EQ(zlibInflate(readFile(data + "lesson.slate")), lesson);
    for (const char *name : {"lesson.xslate", "lesson.slate", "handwritten.xslate"}) {
        SCOPED_TRACE(name);
        RecordedDocument first;
        ASSERT_TRUE(first->LoadFromFile(data + name));
        EXPECT_TRUE(first.messages.isEmpty());
        const QByteArray saved = saveToBytes(*first.doc, false);
        RecordedDocument second;
        ASSERT_TRUE(loadFromBytes(*second.doc, saved, false));
        // Saving what was loaded and loading it again gives the same bytes for every sample.
        EXPECT_EQ(saveToBytes(*second.doc, false), saved);
        if (QByteArray(name).startsWith("lesson")) {
            EXPECT_EQ(saved, lesson); // written by this program: read and written back unchanged
        }
    }

    RecordedDocument hand;
    ASSERT_TRUE(hand->LoadFromFile(data + "handwritten.xslate"));
    ASSERT_EQ(hand->PageCount(), 2);
    EXPECT_EQ(hand->GetPage(0)->BackgroundColor(), 255u);
    EXPECT_TRUE(hand->GetPage(0)->IEVData().startsWith("IEV"));
    EXPECT_EQ(readFile(hand->GetPage(0)->PageImagesFolder() + "CustomImage_0.png"), "hello");
    EXPECT_EQ(hand->GetPage(1)->BackgroundStyle(), 2);
    EXPECT_EQ(hand->GetPage(1)->BackgroundImageStyle(), 0);

    for (const char *name : {"newer-version.xslate", "missing-page.xslate", "truncated.slate"}) {
        SCOPED_TRACE(name);
        RecordedDocument d;
        EXPECT_FALSE(d->LoadFromFile(data + name));
        ASSERT_EQ(d.messages.size(), 1);
        EXPECT_TRUE(d.messages[0].contains("has not valid Slatewise format"));
        // A failed load into a new document leaves its single page and its default name.
        EXPECT_EQ(d->PageCount(), 1);
        EXPECT_EQ(d->FileName(), QStringLiteral("Document1.slate"));
    }
}
