#pragma once

#include "vectobject.h"

#include <QImage>
#include <QVector>

// A teacher's page with one of every kind of object, laid out to be looked at.
QVector<VectObject> demoScene();

// `count` objects of every kind spread over `size`; every tenth has a soft shadow and
// `pictures` of them are `pictureSize` pictures.
QVector<VectObject> mixedScene(int count, const QSize &size, int pictures, const QSize &pictureSize);

// A colourful picture to stand in for a photograph.
QImage samplePicture(const QSize &size);
