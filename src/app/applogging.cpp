/*
 * Defines both categories; by default only warnings and worse are shown.
 */
#include "applogging.h"

Q_LOGGING_CATEGORY(lcStartup, "slatewise.startup", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDocuments, "slatewise.documents", QtWarningMsg)
