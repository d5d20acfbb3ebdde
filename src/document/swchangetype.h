#pragma once

// The kind of change a document reports after it happened. The numbers are part of the
// contract with the main window, which also defines docPageCount for its own use.
enum TSWChangeType {
    pageAll = 0,
    pageBackgroundStyle = 1,
    pageBackgroundColor = 2,
    pageBackgroundImage = 3,
    pageBackgroundImageStyle = 4,
    pageIEV = 5,
    docPageCount = 6,
    docCurrentPage = 7,
};
