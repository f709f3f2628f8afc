#pragma once

#include "text/print_ops.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class QWidget;

namespace lumetra {

// A printer that failed: it could not start or finish the job.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The printer chosen in a print dialog, with its settings as the dialog left
// them.
class Printer {
public:
    virtual ~Printer() = default;
    virtual PrinterPage page() const = 0;
    // Draws ops as one job of one page with the given title. Throws PrintError
    // when the printer fails.
    virtual void print(const QString& title, const DrawOps& ops) = 0;
};

// A window's print dialog, with the platform's default options.
class PrintDialog {
public:
    explicit PrintDialog(QWidget* parent) : parent_(parent) {}
    // Shows the dialog modally; the printer chosen in it, or nullptr when the
    // user cancelled.
    std::unique_ptr<Printer> execute() const;

private:
    QWidget* parent_;
};

// Replaces the print dialog, for example by a recorder in tests and in the
// scenario driver: the handler answers in its place. Returns the handler it
// replaces; an empty handler brings back the dialog.
using PrintDialogHandler = std::function<std::unique_ptr<Printer>()>;
PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler);

// A printer that writes its jobs to a PDF file, as the dialog's "print to
// file" does.
std::unique_ptr<Printer> pdfPrinter(const QString& file);

} // namespace lumetra
