#pragma once

#include <QLoggingCategory>

// Off unless enabled with QT_LOGGING_RULES, e.g. "slatewise.*.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
Q_DECLARE_LOGGING_CATEGORY(lcDocuments)
