#pragma once

#include "toolkit/printing.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace lumetra {

// How the driver answers the next print dialog: cancelled; confirmed with a
// printer of the given page that records what it is asked to draw, or that
// fails when the job begins; or confirmed with a real printer writing a PDF
// file.
struct PrintAnswer {
    enum Kind { Cancel, Record, Fail, Pdf };
    Kind kind = Cancel;
    PrinterPage page;
    QString file;
};

// The answer from what follows the "print" action: "W H DPI
// portrait|landscape", "cancel", "fail" or "pdf FILE"; none when it is not
// one of those.
std::optional<PrintAnswer> parsePrintAnswer(const QString& text);

// The printer the dialog gives with this answer, or nullptr when it is
// cancelled. Each outcome is reported as a {"print": …} line: a recorded job
// with its title, pages and draw operations, a PDF file written, or the
// cancelling.
std::unique_ptr<Printer> answerPrintDialog(const PrintAnswer& answer,
                                           std::function<void(const QJsonObject&)> report);

} // namespace lumetra
