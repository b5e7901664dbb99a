// The link annotations of a PDF as the server's reports write them: each page's URI links with
// the rectangle they cover. Only what the reports use is read (a classic cross-reference table,
// objects not packed into streams); anything else reads as a PDF without links, never as an error.
#pragma once

#include <QRectF>

#include <string>
#include <string_view>
#include <vector>

struct LinkPdf {
    // In points, from the page's top-left corner (as a reader sees the page).
    QRectF retangulo;
    // The URI as written in the PDF.
    std::string uri;
};

// The links of each page, pages in document order.
std::vector<std::vector<LinkPdf>> LeLinksPdf(std::string_view pdf);
