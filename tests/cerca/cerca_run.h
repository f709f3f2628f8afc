#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <filesystem>

namespace lumetra::test {

// What one run of lumetra-cerca did.
struct CercaRun {
    int status = -1; // -1 when it crashed
    QByteArray out;
    QByteArray err;

    // Standard output's lines, each split at its tabs.
    std::vector<QStringList> rows() const;
};

// What a run of lumetra-cerca gets on its standard input, and where its
// standard output goes.
struct CercaStreams {
    QByteArray input;   // on a pipe, closed after it
    QString outputFile; // empty: into CercaRun::out
};

// Runs the built lumetra-cerca with these arguments.
CercaRun cerca(const QStringList& arguments, const CercaStreams& streams = {});
// Runs it on the data folder dir: --dati dir, then the arguments.
CercaRun cerca(const std::filesystem::path& dir, const QStringList& arguments);

} // namespace lumetra::test
