#pragma once

#include <QByteArray>
#include <QImage>

class TSWDocument;

// The large lesson the document and lesson benchmarks open and save: pages with a
// desktop-like picture background, 100 shapes and 20 ink pictures each, and two 500 KB page
// images of random bytes.

// A desktop-like screenshot: a gradient, flat windows, text and one photo-like area.
QImage makeDesktop(int seed);
// An object stream of `shapes` mixed shapes and `inks` ink pictures.
QByteArray makeObjects(int seed, int shapes, int inks);
// Fills `doc` (one fresh page) up to `pages` such pages.
void BuildBenchLesson(TSWDocument &doc, int pages);
