#pragma once

#include "swdocument.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A document whose page folders live in a folder of the test's own, with every event it
// raises recorded as text ("before 0" with the current index, "changed 7 1" with the kind
// and the current index) and every message it shows.
struct RecordedDocument {
    QTemporaryDir temp;
    std::unique_ptr<TSWDocument> doc;
    QStringList events;
    QStringList messages;

    RecordedDocument() : doc(std::make_unique<TSWDocument>(temp.path() + QLatin1Char('/'))) {
        doc->OnBeforeCurrentPageChange = [this](TSWDocument *d) {
            events << QStringLiteral("before %1").arg(d->CurrentPageIndex());
        };
        doc->OnDocumentChanged = [this](TSWDocument *d, TSWChangeType t) {
            events << QStringLiteral("changed %1 %2").arg(int(t)).arg(d->CurrentPageIndex());
        };
        doc->OnShowMessage = [this](const QString &text) { messages << text; };
    }
    TSWDocument *operator->() { return doc.get(); }
};
