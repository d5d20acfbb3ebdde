#pragma once

#include <QByteArray>

// The storage resource holding the busy window's clips, packed when the program is built.
QByteArray busyClipsResource();
