/*
 * Runs the built lumetra-cerca as a child process and records what it did. The main overload
 * writes the given input to its standard input, closes that pipe, waits up to sixty seconds, then
 * collects the exit code, output and errors. The folder overload adds --dati before the arguments.
 */
#include "cerca/cerca_run.h"

#include <QProcess>

namespace lumetra::test {

std::vector<QStringList> CercaRun::rows() const {
    std::vector<QStringList> lines;
    // Empty lines are skipped, so a trailing newline adds no empty row.
    for (const QString& line : QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts))
        lines.push_back(line.split('\t'));
    return lines;
}

CercaRun cerca(const QStringList& arguments, const CercaStreams& streams) {
    QProcess process;
    if (!streams.outputFile.isEmpty())
        process.setStandardOutputFile(streams.outputFile);
    process.start(LUMETRA_PROGRAM_DIR "/lumetra-cerca", arguments);
    process.waitForStarted();
    process.write(streams.input);
    // Closing the pipe is what gives the program the end of its input.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    CercaRun run;
    // After a crash the status keeps its default of -1.
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

CercaRun cerca(const std::filesystem::path& dir, const QStringList& arguments) {
    return cerca(QStringList{"--dati", QString::fromStdString(dir.string())} + arguments);
}

} // namespace lumetra::test
