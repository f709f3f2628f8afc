/*
 * Runs the lumetra-drive scenario driver as a child process, feeds it actions on standard input
 * and parses its standard output, one JSON object per line, into a DriveRun. drive() sends a whole
 * script at once. DriveSession sends it in steps, adding a "state" action to each step and reading
 * until that state's line appears; finish() closes the input and parses everything gathered from
 * the start. DriveRun's accessors only filter those lines by key, and ScreenAt writes the
 * offscreen platform's config file that the driver's environment points to.
 */
#include "support/drive.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace lumetra::test {

std::vector<QString> DriveRun::messages() const {
    std::vector<QString> out;
    for (const auto& line : lines) {
        // Missing fields become empty strings, so a box without an icon reads "caption||text".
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
    // A state line is told apart only by its StringGrid1 key.
    for (const auto& line : lines)
        if (line.contains("StringGrid1"))
            out.push_back(line);
    return out;
}

std::vector<QJsonObject> DriveRun::prints() const {
    std::vector<QJsonObject> out;
    for (const auto& line : lines)
        if (line.contains("print"))
            out.push_back(line["print"].toObject());
    return out;
}

std::vector<QJsonObject> DriveRun::accessibleTrees() const {
    std::vector<QJsonObject> out;
    for (const auto& line : lines)
        if (line.contains("accessible"))
            out.push_back(line["accessible"].toObject());
    return out;
}

QJsonObject DriveRun::state() const {
    auto all = states();
    if (all.empty())
        throw std::runtime_error("the driver printed no state");
    return all.back();
}

ScreenAt::ScreenAt(int ppi) {
    QFile json(config_.filePath("screen.json"));
    if (!json.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the screen's settings");
    // %1 takes ppi: ScreenAt(192) writes logicalDpi 192 against a base of 96.
    json.write(QString(R"({"screens":[{"name":"s","x":0,"y":0,"width":1600,"height":1200,)"
                       R"("logicalDpi":%1,"logicalBaseDpi":96,"dpr":1}]})")
                   .arg(ppi)
                   .toUtf8());
}

QStringList ScreenAt::environment() const {
    return {"QT_ENABLE_HIGHDPI_SCALING=0",
            "QT_QPA_PLATFORM=offscreen:configfile=" + config_.filePath("screen.json")};
}

namespace {

void start(QProcess& process, const std::filesystem::path& dir, const QStringList& environment) {
    process.setProgram(LUMETRA_TOOLS_DIR "/lumetra-drive");
    process.setArguments({QString::fromStdString(dir.string())});
    auto env = QProcessEnvironment::systemEnvironment();
    // Offscreen is only the default: the caller's variables are inserted after it and win, as with
    // a Desktop's QT_QPA_PLATFORM=xcb.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& variable : environment)
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    process.setProcessEnvironment(env);
    process.start();
    if (!process.waitForStarted())
        throw std::runtime_error("lumetra-drive did not start");
}

void write(QProcess& process, const QString& actions) {
    process.write(actions.toUtf8());
    // Every write ends a line, so the next write starts a new action instead of running on into
    // this one.
    if (!actions.endsWith('\n'))
        process.write("\n");
}

// Ends the script and reads what the driver printed after `output`.
DriveRun finish(QProcess& process, QByteArray output) {
    // Closing the driver's input ends the script so it can exit.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        throw std::runtime_error("lumetra-drive did not finish");
    output += process.readAllStandardOutput();
    DriveRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errorOutput = process.readAllStandardError();
    // Passed on to the test's own standard error.
    std::fwrite(run.errorOutput.constData(), 1, static_cast<std::size_t>(run.errorOutput.size()),
                stderr);
    // Blank lines are skipped; any other line that is not JSON throws.
    for (const QByteArray& line : output.split('\n')) {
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

} // namespace

DriveRun drive(const std::filesystem::path& dir, const QString& script,
               const QStringList& environment) {
    QProcess process;
    start(process, dir, environment);
    write(process, script);
    return finish(process, {});
}

DriveRun drive(const std::filesystem::path& dir, const QString& first,
               const std::function<void()>& meanwhile, const QString& then) {
    DriveSession session(dir);
    // step() returns only once first's state is printed, so meanwhile runs after those actions are
    // done.
    session.step(first);
    meanwhile();
    return session.finish(then);
}

DriveSession::DriveSession(const std::filesystem::path& dir, const QStringList& environment) {
    start(process_, dir, environment);
}

DriveSession::~DriveSession() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

QJsonObject DriveSession::step(const QString& actions) {
    write(process_, actions);
    write(process_, "state");
    // The state is printed once every action before it has been done, after
    // those the actions ask for.
    for (const QString& action : actions.split('\n'))
        states_ += action.trimmed() == "state" ? 1 : 0;
    ++states_;
    for (;;) {
        // output_ is never trimmed, so states are counted from the driver's start each pass.
        const QList<QByteArray> lines = output_.split('\n');
        int states = 0;
        // The last piece is a line not yet ended.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            // Earlier state lines, already returned or asked for within the actions, are skipped.
            if (!lines[i].contains("\"StringGrid1\"") || ++states < states_)
                continue;
            return QJsonDocument::fromJson(lines[i]).object();
        }
        // Sixty seconds with no new output ends the wait with an error.
        if (!process_.waitForReadyRead(60000))
            throw std::runtime_error("lumetra-drive printed no state");
        output_ += process_.readAllStandardOutput();
    }
}

DriveRun DriveSession::finish(const QString& actions) {
    write(process_, actions);
    // std::exchange hands all output so far to finish and leaves output_ empty; the run still
    // holds the states step() already returned.
    return lumetra::test::finish(process_, std::exchange(output_, {}));
}

std::vector<QString> rows(const QJsonObject& grid) {
    std::vector<QString> out;
    for (const auto& row : grid["cells"].toArray()) {
        QStringList cells;
        for (const auto& cell : row.toArray())
            cells << cell.toString();
        // A row ["A","B","C"] becomes "A|B|C".
        out.push_back(cells.join('|'));
    }
    return out;
}

} // namespace lumetra::test
