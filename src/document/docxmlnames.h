#pragma once

// Element and attribute names of the document files. The reader compares them without
// regard to letter case; the writer uses them exactly as spelled here.
namespace DocXml {
constexpr char Declaration[] = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
constexpr char Root[] = "Root";
constexpr char Header[] = "Header";
constexpr char Id[] = "ID";
constexpr char VersionMajor[] = "VersionMajor";
constexpr char VersionMinor[] = "VersionMinor";
constexpr char Pages[] = "Pages";
constexpr char PageCount[] = "PageCount";
constexpr char PagePrefix[] = "Page"; // followed by the 0-based page index
constexpr char BackgroundStyle[] = "BackgroundStyle";
constexpr char BackgroundColor[] = "BackgroundColor";
constexpr char BackgroundImageStyle[] = "BackgroundImageStyle";
constexpr char BackgroundImage[] = "BackgroundImage";
constexpr char IEVData[] = "IEVData";
constexpr char CustomImagesCount[] = "CustomImagesCount";
constexpr char CustomImagePrefix[] = "CustomImage_"; // followed by the 0-based image index
// File name a custom image gets in its page's folder when read back, whatever its format.
constexpr char CustomImageFileFormat[] = "CustomImage_%1.png";
} // namespace DocXml
