#include "support/drive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <stdexcept>

namespace lumetra::test {

std::vector<QString> DriveRun::messages() const {
    std::vector<QString> out;
    for (const auto& line : lines) {
        if (!line.contains("message"))
            continue;
        QJsonObject m = line["message"].toObject();
        out.push_back(m["caption"].toString() + "|" + m["icon"].toString() + "|" +
                      m["text"].toString());
    }
    return out;
}

std::vector<QJsonObject> DriveRun::states() const {
    std::vector<QJsonObject> out;
    for (const auto& line : lines)
        if (line.contains("StringGrid1"))
            out.push_back(line);
    return out;
}

QJsonObject DriveRun::state() const {
    auto all = states();
    if (all.empty())
        throw std::runtime_error("the driver printed no state");
    return all.back();
}

DriveRun drive(const std::filesystem::path& dir, const QString& script,
               const QStringList& environment) {
    QProcess process;
    process.setProgram(LUMETRA_TOOLS_DIR "/lumetra-drive");
    process.setArguments({QString::fromStdString(dir.string())});
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& variable : environment)
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    process.setProcessEnvironment(env);
    process.start();
    if (!process.waitForStarted())
        throw std::runtime_error("lumetra-drive did not start");
    process.write(script.toUtf8());
    if (!script.endsWith('\n'))
        process.write("\n");
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        throw std::runtime_error("lumetra-drive did not finish");
    DriveRun run;
    run.exitCode = process.exitCode();
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError error{};
        auto doc = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError)
            throw std::runtime_error("not JSON: " + line.toStdString());
        run.lines.push_back(doc.object());
    }
    return run;
}

std::vector<QString> rows(const QJsonObject& grid) {
    std::vector<QString> out;
    for (const auto& row : grid["cells"].toArray()) {
        QStringList cells;
        for (const auto& cell : row.toArray())
            cells << cell.toString();
        out.push_back(cells.join('|'));
    }
    return out;
}

} // namespace lumetra::test
