#pragma once

#include <QString>
#include <QStringList>

namespace lumetra {

// What the command line asks of the program: to run, or to print its help or
// its version and end. Read before the application object exists, so that
// neither needs a display or the single-instance lock.
enum class CommandLineRequest { Run, Help, Version };

// arguments: the program's name, then its arguments. --help (-h) and
// --version (-v) are the only options, the first one given counts; every other
// argument is ignored, and so is everything after "--".
CommandLineRequest readCommandLine(const QStringList& arguments);

QString helpText();
// "lumetra 4.1 (dati al 21 agosto 2026)": the version of the program and the
// date of the data it comes with.
QString versionText();

} // namespace lumetra
