/*
 * Checks that VectObjectStream and VectorLayer::saveObjects/loadObjects keep every object
 * property, keep extreme values loadable, refuse damaged blocks, skip fields appended by a later
 * minor version and share decoded pictures between readers. Damaged blocks come from
 * smallValidBlock, altered by patched and withPng, which overwrite little-endian 32-bit fields at
 * fixed offsets. expectRefused then checks that a failed load leaves the layer with no objects, no
 * selection and no old handles. The offsets follow the block layout these tests rely on: "IEV", a
 * major byte at 3, a minor byte at 4, a 32-bit object count at 5, the first record's 32-bit length
 * at 9, and records from 13.
 */
#include "vectorlayer.h"
#include "vectstream.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Each channel is a different function of the coordinates, so a moved, dropped or swapped pixel
// changes the result; for example pixel (1, 2) gets red 37, green 106, blue 3 and alpha 9. Alpha
// varies as well, so premultiplied and straight formats really differ.
QImage testPicture(int w, int h, QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    // The pattern is drawn in straight ARGB32 so setPixel takes the values as given, and only then
    // converted to the requested format.
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba((x * 37) & 0xFF, (y * 53) & 0xFF, (x + y) & 0xFF, (x * 7 + y) % 256));
    return img.convertToFormat(format);
}

// Compares field by field so a failure names the lost property, and the trace label ties it to its
// case. bitmapEncoded is left out on purpose, since only saving fills it.
void expectSameObject(const VectObject &a, const VectObject &b, const std::string &what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.penColor, b.penColor);
    EXPECT_EQ(a.penStyle, b.penStyle);
    EXPECT_EQ(a.penWidth, b.penWidth);
    EXPECT_EQ(a.brushColor, b.brushColor);
    EXPECT_EQ(a.brushStyle, b.brushStyle);
    EXPECT_EQ(a.transparency, b.transparency);
    EXPECT_EQ(a.beginShape, b.beginShape);
    EXPECT_EQ(a.endShape, b.endShape);
    EXPECT_EQ(a.shapeWidth, b.shapeWidth);
    EXPECT_EQ(a.shapeHeight, b.shapeHeight);
    EXPECT_EQ(a.labelPosition, b.labelPosition);
    EXPECT_EQ(a.labelBrushColor, b.labelBrushColor);
    EXPECT_EQ(a.labelBrushStyle, b.labelBrushStyle);
    EXPECT_EQ(a.boxHighlight, b.boxHighlight);
    EXPECT_EQ(a.bitmapBorder, b.bitmapBorder);
    EXPECT_EQ(a.fontName, b.fontName);
    EXPECT_EQ(a.fontHeight, b.fontHeight);
    EXPECT_EQ(a.fontAngle, b.fontAngle);
    EXPECT_EQ(a.fontStyles, b.fontStyles);
    EXPECT_EQ(a.fontLocked, b.fontLocked);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.aspectRatio, b.aspectRatio);
    EXPECT_EQ(a.polylineClosed, b.polylineClosed);
    EXPECT_EQ(a.points, b.points);
    EXPECT_TRUE(a.softShadow == b.softShadow);
    EXPECT_EQ(a.style, b.style);
    // Nullness and format are checked on their own, so a picture that comes back in another format
    // fails here and not only as a pixel mismatch.
    EXPECT_EQ(a.bitmap.isNull(), b.bitmap.isNull());
    EXPECT_EQ(a.bitmap.format(), b.bitmap.format());
    EXPECT_TRUE(a.bitmap == b.bitmap) << "picture pixels differ";
}

// A label for failure traces and a setter that changes exactly one property of an otherwise
// default object.
struct PropertyCase {
    const char *name;
    std::function<void(VectObject &)> set;
};

// One case per property, each with a value that differs from the default, so a field
// that is lost, swapped or truncated shows up under its own name.
const std::vector<PropertyCase> &propertyCases() {
    // Static, so EveryPropertyRoundTrips can look up a case's name by the same index it used to
    // add the object.
    static const std::vector<PropertyCase> cases = {
        {"Kind", [](VectObject &o) { o.kind = vkLineLabel; }},
        {"Left", [](VectObject &o) { o.left = -1034567; }},
        {"Top", [](VectObject &o) { o.top = 765432; }},
        {"Width", [](VectObject &o) { o.width = -40; }},
        {"Height", [](VectObject &o) { o.height = 99999; }},
        {"PenColor", [](VectObject &o) { o.penColor = 0x00C0FFEE; }},
        {"PenStyle", [](VectObject &o) { o.penStyle = psDashDotDot; }},
        {"PenWidth", [](VectObject &o) { o.penWidth = 77; }},
        {"BrushColor", [](VectObject &o) { o.brushColor = 0x00123456; }},
        {"BrushStyle", [](VectObject &o) { o.brushStyle = bsDiagCross; }},
        {"Transparency", [](VectObject &o) { o.transparency = 0; }},
        {"BeginShape", [](VectObject &o) { o.beginShape = esArrowOut; }},
        {"EndShape", [](VectObject &o) { o.endShape = esArrowIn; }},
        {"ShapeWidth", [](VectObject &o) { o.shapeWidth = 3; }},
        {"ShapeHeight", [](VectObject &o) { o.shapeHeight = 4; }},
        {"LabelPosition", [](VectObject &o) { o.labelPosition = 1; }},
        {"LabelBrushColor", [](VectObject &o) { o.labelBrushColor = 0x00ABCDEF; }},
        {"LabelBrushStyle", [](VectObject &o) { o.labelBrushStyle = bsCross; }},
        {"BoxHighlight", [](VectObject &o) { o.boxHighlight = true; }},
        {"BitmapBorder", [](VectObject &o) { o.bitmapBorder = true; }},
        {"FontName", [](VectObject &o) { o.fontName = QStringLiteral("DejaVu Sans Mono \u00C9crit"); }},
        {"FontName31", [](VectObject &o) { o.fontName = QString(31, QChar(u'\u4E2D')); }},
        {"FontHeight", [](VectObject &o) { o.fontHeight = -13; }},
        {"FontAngle", [](VectObject &o) { o.setFontAngleDegrees(-45.25); }},
        {"FontStyles", [](VectObject &o) { o.fontStyles = fsBold | fsUnderline | fsStrikeout; }},
        {"FontLocked", [](VectObject &o) { o.fontLocked = true; }},
        {"Text",
         [](VectObject &o) { o.text = QStringLiteral("two\r\nlines \"quoted\" \u00FC\u20AC\U0001F600"); }},
        {"TextLoneSurrogate", [](VectObject &o) { o.text = QString(QChar(0xD800)) + QLatin1String("x"); }},
        {"AspectRatio", [](VectObject &o) { o.aspectRatio = true; }},
        {"PolylineClosed", [](VectObject &o) { o.polylineClosed = true; }},
        {"Points",
         [](VectObject &o) {
             // The value 1/3 and the subnormal 2e-310 only survive if doubles are stored with full
             // precision and not flushed to zero. -0.0 compares equal to 0.0, so for it only a
             // successful load is checked.
             o.points = {{0.0, 1.0}, {1.0 / 3.0, 0.1}, {1.0, 0.5}, {-0.0, 2e-310}};
         }},
        {"ShadowEnabled", [](VectObject &o) { o.softShadow.enabled = true; }},
        {"ShadowRadius", [](VectObject &o) { o.softShadow.radius = 12.375; }},
        {"ShadowOffsetX", [](VectObject &o) { o.softShadow.offsetX = -99; }},
        {"ShadowOffsetY", [](VectObject &o) { o.softShadow.offsetY = 98; }},
        {"Style", [](VectObject &o) { o.style = vsVisible | vsSizeable; }},
        {"BitmapPremultiplied", [](VectObject &o) { o.bitmap = testPicture(30, 20); }},
        {"BitmapRGB32", [](VectObject &o) { o.bitmap = testPicture(17, 9, QImage::Format_RGB32); }},
        {"BitmapARGB32", [](VectObject &o) { o.bitmap = testPicture(5, 40, QImage::Format_ARGB32); }},
        {"BitmapGrayscale", [](VectObject &o) { o.bitmap = testPicture(9, 9, QImage::Format_Grayscale8); }},
        {"BitmapMono", [](VectObject &o) { o.bitmap = testPicture(33, 7, QImage::Format_Mono); }},
        {"BitmapTwoColourIndexed",
         [](VectObject &o) {
             // A two-entry colour table, filled with index 0 and a single pixel set to index 1 at
             // (3, 5), so a lost palette or a dropped lone pixel shows.
             o.bitmap = QImage(64, 64, QImage::Format_Indexed8);
             o.bitmap.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 128)});
             o.bitmap.fill(0);
             o.bitmap.setPixel(3, 5, 1);
         }},
    };
    return cases;
}

// All cases go into one layer as boxes, in order, so handleAt(i) on the loaded layer matches case
// i.
TEST(VectObjectStream, EveryPropertyRoundTrips) {
    VectorLayer layer;
    std::vector<VectObject> expected;
    for (const PropertyCase &c : propertyCases()) {
        VectObject o;
        o.kind = vkBox;
        c.set(o);
        expected.push_back(o);
        layer.addObject(o);
    }
    // A saved block always begins with the "IEV" magic, even when it holds objects.
    const QByteArray saved = layer.saveObjects();
    ASSERT_TRUE(saved.startsWith("IEV"));

    VectorLayer loaded;
    ASSERT_TRUE(loaded.loadObjects(saved));
    // Neither extra nor lost records: one object per case.
    ASSERT_EQ(loaded.objectCount(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        expectSameObject(loaded.object(loaded.handleAt(int(i))), expected[i], propertyCases()[i].name);

    // Saving what was loaded gives the same bytes: nothing drifts and pictures are not
    // encoded a second time.
    EXPECT_EQ(loaded.saveObjects(), saved);
}

// The empty layer's block still carries the header. Loading it into a layer that already has one
// object must replace that object and leave zero, not keep it.
TEST(VectObjectStream, EmptyLayerWritesHeaderAndLoads) {
    VectorLayer layer;
    const QByteArray saved = layer.saveObjects();
    EXPECT_TRUE(saved.startsWith("IEV"));
    VectorLayer other;
    other.addObject();
    EXPECT_TRUE(other.loadObjects(saved));
    EXPECT_EQ(other.objectCount(), 0);
}

// Changing the defaults object makes the argument-less addObject() create an ellipse. That object
// goes through the QIODevice overloads instead of a QByteArray.
TEST(VectObjectStream, DeviceRoundTrip) {
    VectorLayer layer;
    layer.updateObject(VectorLayer::DefaultsHandle, [](VectObject &o) { o.kind = vkEllipse; });
    layer.addObject();
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    ASSERT_TRUE(layer.saveObjects(buf));
    // Writing left the buffer positioned at its end; reading must start from the first byte.
    buf.seek(0);
    VectorLayer loaded;
    ASSERT_TRUE(loaded.loadObjects(buf));
    ASSERT_EQ(loaded.objectCount(), 1);
    EXPECT_EQ(loaded.object(loaded.handleAt(0)).kind, vkEllipse);
}

// The first save stores the PNG bytes in bitmapEncoded. Any change to the picture through
// updateObject must clear that cache, or a later save would write the old picture.
TEST(VectObjectStream, ChangedPictureIsEncodedAgain) {
    VectorLayer layer;
    VectObject o;
    o.kind = vkPicture;
    o.bitmap = testPicture(8, 8);
    const int h = layer.addObject(o);
    layer.saveObjects(); // caches the encoding
    ASSERT_FALSE(layer.object(h).bitmapEncoded.isEmpty());

    const QImage replacement = testPicture(12, 3);
    layer.updateObject(h, [&](VectObject &obj) { obj.bitmap = replacement; });
    EXPECT_TRUE(layer.object(h).bitmapEncoded.isEmpty());
    VectorLayer loaded;
    ASSERT_TRUE(loaded.loadObjects(layer.saveObjects()));
    EXPECT_TRUE(loaded.object(loaded.handleAt(0)).bitmap == replacement);

    // Painting into the picture in place counts as a change too.
    layer.saveObjects();
    // The QImage member stays the same object and is only painted into, yet the cache must still
    // be dropped.
    layer.updateObject(h, [](VectObject &obj) { obj.bitmap.setPixel(0, 0, qRgba(1, 2, 3, 255)); });
    ASSERT_TRUE(loaded.loadObjects(layer.saveObjects()));
    EXPECT_EQ(loaded.object(loaded.handleAt(0)).bitmap.pixel(0, 0), qRgba(1, 2, 3, 255));
}

// Extreme values written directly by VectObjectStream::write must read back, and addObject must
// limit the same values at once. Both the direct read and the layer's load are compared with
// layer.object(h), so the stream's own limiting has to agree with the layer's.
TEST(VectObjectStream, ValuesBeyondTheLimitsStayReadable) {
    // Whatever a caller puts into an object must save into a block that loads again.
    const std::vector<PropertyCase> extremes = {
        {"far left", [](VectObject &o) { o.left = std::numeric_limits<int>::min(); }},
        {"huge width", [](VectObject &o) { o.width = std::numeric_limits<int>::max(); }},
        {"huge pen", [](VectObject &o) { o.penWidth = 1 << 30; }},
        {"negative transparency", [](VectObject &o) { o.transparency = -5; }},
        {"infinite shadow",
         [](VectObject &o) { o.softShadow.radius = std::numeric_limits<double>::infinity(); }},
        {"NaN point",
         [](VectObject &o) {
             o.points = {{std::numeric_limits<double>::quiet_NaN(), 0.5}};
         }},
        {"long font name", [](VectObject &o) { o.fontName = QString(100, QLatin1Char('x')); }},
    };
    for (const PropertyCase &c : extremes) {
        SCOPED_TRACE(c.name);
        VectObject o;
        o.kind = vkBox;
        c.set(o);
        // Written directly, not through a layer.
        std::vector<VectObject> read;
        // write takes a list of object pointers and returns the block. read fills the vector and
        // reports success.
        ASSERT_TRUE(VectObjectStream::read(VectObjectStream::write({&o}), &read));
        ASSERT_EQ(read.size(), 1u);
        // Through a layer, the object itself is limited at once, so it matches what loads.
        VectorLayer layer;
        const int h = layer.addObject(o);
        VectorLayer loaded;
        ASSERT_TRUE(loaded.loadObjects(layer.saveObjects()));
        expectSameObject(loaded.object(loaded.handleAt(0)), layer.object(h), c.name);
        expectSameObject(read[0], layer.object(h), c.name);
    }
}

// --- damaged blocks --------------------------------------------------------------------

// Field offsets inside the first record of a block whose first object has an empty font
// name, no text and no points.
constexpr int RecordStart = 13; // "IEV", major, minor, count, record length
// Offsets are counted from RecordStart, which is 3 magic bytes + major + minor + 4-byte count +
// 4-byte record length = 13. They are only right while the first object has an empty font name, no
// text and no points, because those variable-length fields come before the later offsets.
constexpr int OffTransparency = RecordStart + 31;
constexpr int OffShadowRadius = RecordStart + 61;
constexpr int OffFontNameCount = RecordStart + 78;
constexpr int OffPointCount = RecordStart + 86;
constexpr int OffPictureFormat = RecordStart + 90;
constexpr int OffPngLength = RecordStart + 94;
constexpr int OffPng = RecordStart + 98;

// The first object is a picture with an empty font name, so the fixed offsets point into it. The
// second, a polyline with text and points, makes truncations and a wrong count also hit a record
// that has variable-length fields.
QByteArray smallValidBlock() {
    VectorLayer layer;
    VectObject o;
    o.kind = vkPicture;
    o.fontName.clear();
    o.bitmap = testPicture(4, 3);
    layer.addObject(o);
    VectObject line;
    line.kind = vkPolyline;
    line.text = QStringLiteral("t");
    line.points = {{0, 0}, {1, 1}};
    layer.addObject(line);
    return layer.saveObjects();
}

// Takes the block by value and overwrites four bytes at `at` in little-endian order, so the
// caller's block is left as it was.
QByteArray patched(QByteArray b, int at, quint32 value) {
    qToLittleEndian(value, b.data() + at);
    return b;
}

// Bitwise reflected CRC-32 with polynomial 0xEDB88320, the checksum PNG puts on every chunk. (0u -
// (c & 1u)) is all ones when the low bit is set and zero otherwise, so the polynomial is XORed in
// only for odd values.
quint32 crc32(const char *p, int n) {
    quint32 c = 0xFFFFFFFFu;
    for (int i = 0; i < n; ++i) {
        c ^= quint8(p[i]);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Encodes a real 1x1 PNG and then rewrites the size in its IHDR chunk. After the 8-byte signature
// and the 4-byte length, the type sits at 12 and the 13 data bytes at 16, so the CRC over type
// plus data (17 bytes) is at 29. Recomputing it keeps the header well formed.
QByteArray pngClaimingSize(quint32 w, quint32 h) {
    QImage img(1, 1, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    QImageWriter(&buf, "png").write(img);
    // IHDR: type at 12, width and height at 16 and 20 (big-endian), CRC at 29. The header
    // stays valid, so only the size check stands between it and a huge allocation.
    qToBigEndian(w, png.data() + 16);
    qToBigEndian(h, png.data() + 20);
    qToBigEndian(crc32(png.constData() + 12, 17), png.data() + 29);
    return png;
}

// Puts `png` in place of the first record's picture bytes, then fixes both lengths that cover it.
// The picture length field gets the new size. The record length at 9 changes by the difference;
// for example, a record of 200 whose old picture took 150 bytes becomes 80 with a 30-byte picture.
QByteArray withPng(const QByteArray &block, const QByteArray &png) {
    const quint32 oldLen = qFromLittleEndian<quint32>(block.constData() + OffPngLength);
    QByteArray b = block;
    b.replace(OffPng, int(oldLen), png);
    b = patched(b, OffPngLength, quint32(png.size()));
    const quint32 recLen = qFromLittleEndian<quint32>(block.constData() + 9);
    return patched(b, 9, recLen - oldLen + quint32(png.size()));
}

// Starts from a layer with two objects, one of them selected, so a refused load is seen to clear
// everything: objects, selection and the old handle.
void expectRefused(const QByteArray &block, const std::string &what) {
    SCOPED_TRACE(what);
    VectorLayer layer;
    layer.addObject();
    const int before = layer.addObject();
    layer.addSelected(before);
    EXPECT_FALSE(layer.loadObjects(block));
    EXPECT_EQ(layer.objectCount(), 0);
    EXPECT_EQ(layer.selectedCount(), 0);
    EXPECT_FALSE(layer.isValidHandle(before));
}

// Every proper prefix, from the empty block up to one byte short, must fail. The full block is
// loaded first so that each refusal is due to the cut alone.
TEST(VectObjectStream, EveryTruncationIsRefused) {
    const QByteArray block = smallValidBlock();
    {
        VectorLayer layer;
        ASSERT_TRUE(layer.loadObjects(block));
        ASSERT_EQ(layer.objectCount(), 2);
    }
    for (int n = 0; n < block.size(); ++n)
        expectRefused(block.left(n), "truncated to " + std::to_string(n));
}

TEST(VectObjectStream, CorruptBlocksAreRefused) {
    const QByteArray block = smallValidBlock();
    const quint32 recLen = qFromLittleEndian<quint32>(block.constData() + 9);
    QByteArray badPng = block;
    // Byte 20 of the PNG falls in the IHDR chunk's height field, so the chunk no longer matches
    // its CRC.
    badPng[OffPng + 20] = char(badPng[OffPng + 20] ^ 0x5A);
    QByteArray wrongMagic = block;
    wrongMagic[2] = 'X';
    QByteArray wrongMajor = block;
    wrongMajor[3] = char(VectObjectStream::FormatMajor + 1);
    // A small, honest two-colour PNG whose record claims a 32-bit format: the conversion
    // would need 32 times the picture's own memory.
    QImage mono(3000, 3000, QImage::Format_Mono);
    mono.fill(0);
    QByteArray monoPng;
    {
        QBuffer buf(&monoPng);
        buf.open(QIODevice::WriteOnly);
        QImageWriter(&buf, "png").write(mono);
    }
    const QByteArray widened = patched(withPng(block, monoPng), OffPictureFormat, QImage::Format_ARGB32);
    // The same block with the format set back to Mono loads. So the refusal of `widened` comes
    // from the format alone, not from the spliced PNG or the lengths.
    ASSERT_TRUE(VectorLayer().loadObjects(patched(widened, OffPictureFormat, QImage::Format_Mono)));
    QByteArray nanRadius = block;
    // Eight 0xFF bytes form a NaN double.
    std::memset(nanRadius.data() + OffShadowRadius, 0xFF, 8);
    // Kind codes outside the ten kinds (4 is not used).
    const auto withKind = [&block](quint8 kind) {
        QByteArray b = block;
        b[RecordStart] = char(kind);
        return b;
    };

    // Each block differs from the valid one in a single respect. The count of 3 claims one more
    // object than the two the block holds, and recLen - 1 cuts the record one byte short of its
    // own fields.
    const std::vector<std::pair<std::string, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"wrong magic", wrongMagic},
        {"another major version", wrongMajor},
        {"huge object count", patched(block, 5, 0xFFFFFFFFu)},
        {"count one too many", patched(block, 5, 3)},
        {"record longer than the block", patched(block, 9, 0x7FFFFFFFu)},
        {"record shorter than its fields", patched(block, 9, recLen - 1)},
        {"huge font name length", patched(block, OffFontNameCount, 0x80000000u)},
        {"huge point count", patched(block, OffPointCount, 0x10000000u)},
        {"huge picture length", patched(block, OffPngLength, 0xFFFFFFF0u)},
        {"invalid picture format", patched(block, OffPictureFormat, 0)},
        {"picture format out of range", patched(block, OffPictureFormat, 0xFFFF)},
        {"transparency out of range", patched(block, OffTransparency, 256)},
        {"kind code 0", withKind(0)},
        {"kind code 4", withKind(4)},
        {"kind code 12", withKind(12)},
        {"kind code 255", withKind(255)},
        {"non-finite shadow radius", nanRadius},
        {"damaged picture bytes", badPng},
        {"picture widened 32 times", widened},
        {"not a picture at all", withPng(block, QByteArray("not a png, just some text"))},
        {"picture claiming 30000 x 30000", withPng(block, pngClaimingSize(30000, 30000))},
        {"picture claiming 7000 x 7000", withPng(block, pngClaimingSize(7000, 7000))},
        {"picture claiming 2^31 wide", withPng(block, pngClaimingSize(0x80000000u, 1))},
    };
    for (const auto &c : cases)
        expectRefused(c.second, c.first);
}

// Five bytes appended to the first record, with its length raised to match, must be skipped. The
// reader must find the second record from the record length, not from the fields it knows.
TEST(VectObjectStream, LaterMinorVersionWithExtraFieldsLoads) {
    // A later minor version may append fields to each record; they are skipped.
    QByteArray block = smallValidBlock();
    const quint32 recLen = qFromLittleEndian<quint32>(block.constData() + 9);
    block[4] = char(VectObjectStream::FormatMinor + 1);
    // RecordStart + recLen is the first byte after the first record.
    block.insert(int(RecordStart + recLen), QByteArray("\x01\x02\x03\x04\x05", 5));
    block = patched(block, 9, recLen + 5);
    VectorLayer layer;
    ASSERT_TRUE(layer.loadObjects(block));
    ASSERT_EQ(layer.objectCount(), 2);
    EXPECT_EQ(layer.object(layer.handleAt(0)).bitmap.size(), QSize(4, 3));
    EXPECT_EQ(layer.object(layer.handleAt(1)).text, QStringLiteral("t"));
}

} // namespace

// Both layers load the same bytes and must end up with the same QImage, as shown by an equal
// cacheKey, in the picture's saved format (RGB32 and Grayscale8 here). Painting into one of them
// must detach it and leave the other unchanged.
TEST(VectObjectStream, PictureReadAgainIsTheSamePictureInItsOwnFormat) {
    VectorLayer layer;
    VectObject o;
    o.kind = vkPicture;
    o.bitmap = testPicture(12, 10, QImage::Format_RGB32);
    layer.addObject(o);
    o.bitmap = testPicture(12, 10, QImage::Format_Grayscale8);
    layer.addObject(o);
    const QByteArray bytes = layer.saveObjects();
    VectorLayer first, second;
    ASSERT_TRUE(first.loadObjects(bytes));
    ASSERT_TRUE(second.loadObjects(bytes));
    for (int i = 0; i < 2; ++i) {
        const QImage &a = first.object(first.handleAt(i)).bitmap;
        const QImage &b = second.object(second.handleAt(i)).bitmap;
        // Not decoded twice: the same picture, which the renderer recognises.
        EXPECT_EQ(a.cacheKey(), b.cacheKey());
        EXPECT_TRUE(a == layer.object(layer.handleAt(i)).bitmap);
    }
    EXPECT_EQ(first.object(first.handleAt(1)).bitmap.format(), QImage::Format_Grayscale8);
    // Changing a picture read this way leaves the other reader's alone.
    first.updateObject(first.handleAt(0), [](VectObject &obj) { obj.bitmap.setPixel(0, 0, qRgb(1, 2, 3)); });
    EXPECT_NE(second.object(second.handleAt(0)).bitmap.pixel(0, 0), qRgb(1, 2, 3));
}

// A stored angle is reduced by the remainder modulo 3600, which in C++ keeps the sign of the
// stored value. INT_MIN gives -848, INT_MAX gives 847, 7250 gives 50, 3600 gives 0 and -3599 is
// kept. The corpus file holds a text object turned by INT_MIN.
TEST(VectObjectStream, FontAnglesAreReadWithinOneTurn) {
    // Found by the fuzzer: a text box turned by INT_MIN tenths of a degree.
    QFile file(QStringLiteral(SW_TEST_DATA_DIR "/../fuzz/corpus/vectstream/font-angle-int-min.iev"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<VectObject> read;
    ASSERT_TRUE(VectObjectStream::read(file.readAll(), &read));
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read[0].kind, vkText);
    EXPECT_EQ(read[0].fontAngle, INT_MIN % 3600);
    VectorLayer layer;
    for (const VectObject &o : read)
        layer.addObject(o);
    // Hit-testing makes the layer measure each text with the angle that was read, so an angle left
    // out of range would show up here.
    layer.findObjectAt(QPointF(10, 10)); // measures the turned text

    // Pairs of a stored angle and the angle expected back after one write and read.
    const struct {
        int stored;
        int read;
    } angles[] = {{0, 0}, {450, 450}, {-900, -900}, {3600, 0}, {7250, 50}, {-3599, -3599}, {INT_MAX, INT_MAX % 3600}};
    for (const auto &a : angles) {
        VectObject o;
        o.kind = vkText;
        o.fontAngle = a.stored;
        std::vector<VectObject> back;
        ASSERT_TRUE(VectObjectStream::read(VectObjectStream::write({&o}), &back));
        EXPECT_EQ(back[0].fontAngle, a.read) << a.stored;
    }
}
