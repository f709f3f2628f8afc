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

// Runs the built lumetra-cerca with these arguments.
CercaRun cerca(const QStringList& arguments);
// Runs it on the data folder dir: --dati dir, then the arguments.
CercaRun cerca(const std::filesystem::path& dir, const QStringList& arguments);

} // namespace lumetra::test
